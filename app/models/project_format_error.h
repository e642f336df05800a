#pragma once

#include <QString>

#include <stdexcept>

namespace tamsorel {

// A project document that cannot be read. The text names where the problem
// is and what it is ("project.smartObjects[12].x: expected a number, found
// text"), so an installer can fix the file without a debugger.
class ProjectFormatError : public std::runtime_error {
public:
    // `path` may be empty when the problem concerns the document as a whole.
    ProjectFormatError(const QString &path, const QString &problem);

    // "path: problem", or the problem alone when there is no path.
    QString message() const;
    QString path() const { return m_path; }
    QString problem() const { return m_problem; }

private:
    QString m_path;
    QString m_problem;
};

} // namespace tamsorel
