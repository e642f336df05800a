/*
 * Formats a project read error as "path: problem" for the exception text, and keeps the path and
 * the problem so each can be asked for later.
 */
#include "models/project_format_error.h"

namespace tamsorel {

namespace {

QString joined(const QString &path, const QString &problem)
{
    // Example: path "a.b" with problem "bad" gives "a.b: bad"; an empty path gives "bad".
    return path.isEmpty() ? problem : path + QStringLiteral(": ") + problem;
}

} // namespace

ProjectFormatError::ProjectFormatError(const QString &path, const QString &problem)
    : std::runtime_error(joined(path, problem).toStdString())
    , m_path(path)
    , m_problem(problem)
{
}

QString ProjectFormatError::message() const
{
    return joined(m_path, m_problem);
}

} // namespace tamsorel
