/*
 * Implements the "validate" command, which reads a project file, parses it with ProjectConfig and
 * prints a short summary of it. readDocument turns the file into JSON bytes, decompressing gzip
 * when present, and reports read failures as FileError. printSummary then prints the project name,
 * its pages, objects, users and clipart count in that order. The command exits with 0 on success,
 * 1 when the file cannot be read or parsed, and 2 on wrong usage.
 */
#include "validate_command.h"

#include "models/project_config.h"
#include "services/platform/gzip.h"

#include <QFile>
#include <QMap>

namespace tamsorel::cli {

namespace {

// A failure to read the file itself, before any JSON is looked at.
struct FileError {
    QString message;
};

// Returns the file's bytes unchanged unless they start as gzip, in which case it returns the
// decompressed bytes. Any open, read or decompression failure becomes a FileError.
QByteArray readDocument(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError{QStringLiteral("cannot open the file: %1").arg(file.errorString())};
    // Checked before reading, so a huge file is refused without loading it.
    if (file.size() > ProjectConfig::maxDocumentBytes) {
        throw FileError{QStringLiteral("the file is too large (%1 MB; the limit is %2 MB)")
                            .arg(file.size() / (1024 * 1024))
                            .arg(ProjectConfig::maxDocumentBytes / (1024 * 1024))};
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileError{QStringLiteral("cannot read the file: %1").arg(file.errorString())};
    if (!isGzip(bytes))
        return bytes;
    try {
        // The decompressed output has the same limit as the file, so a small compressed file
        // cannot expand past the size a plain file may have.
        return gunzip(bytes, ProjectConfig::maxDocumentBytes);
    } catch (const GzipError &error) {
        throw FileError{QStringLiteral("cannot decompress the file: %1").arg(QString::fromUtf8(error.what()))};
    }
}

QString pageLine(const NavigationPage &page)
{
    const QString name = page.name().isEmpty() ? QStringLiteral("(no name)") : page.name();
    const qsizetype count = page.objects().size();
    // For example, a page named "Home" with id "p1" and one object gives "Home [p1], 1 object".
    return QStringLiteral("%1 [%2], %3 %4").arg(name, page.id()).arg(count).arg(count == 1 ? "object" : "objects");
}

void printPages(const ProjectConfig &project, QTextStream &out)
{
    QList<NavigationPage> topLevel;
    QList<NavigationPage> popups;
    QMap<QString, QList<NavigationPage>> subPagesByParent;
    // Popups are checked first, so a page that is both a popup and a sub-page is listed only as a
    // popup.
    for (const NavigationPage &page : project.navigationPages()) {
        if (page.isPopup())
            popups.append(page);
        else if (page.isSubPage())
            subPagesByParent[*page.parentPageId()].append(page);
        else
            topLevel.append(page);
    }

    // Only popups are left out of this count, so it includes sub-pages, even those whose parent is
    // missing.
    out << "Pages: " << (project.navigationPages().size() - popups.size()) << '\n';
    for (const NavigationPage &page : topLevel) {
        out << "  " << pageLine(page) << '\n';
        // take() removes each parent's group once it is printed, so whatever remains in the map
        // afterwards has no top-level parent.
        for (const NavigationPage &subPage : subPagesByParent.take(page.id()))
            out << "    " << pageLine(subPage) << '\n';
    }
    // Sub-pages whose parent is not a top-level page never get a tab.
    for (auto it = subPagesByParent.cbegin(); it != subPagesByParent.cend(); ++it) {
        for (const NavigationPage &subPage : it.value())
            out << "  " << pageLine(subPage) << " (sub-page of \"" << it.key() << "\", which is no top-level page)\n";
    }
    out << "Popups: " << popups.size() << '\n';
    for (const NavigationPage &popup : popups)
        out << "  " << pageLine(popup) << '\n';
}

void printObjects(const ProjectConfig &project, QTextStream &out)
{
    QMap<QString, int> countByType;
    for (const SmartObject &object : project.smartObjects())
        ++countByType[object.type().isEmpty() ? QStringLiteral("(no type)") : object.type()];
    out << "Objects: " << project.smartObjects().size() << '\n';
    for (auto it = countByType.cbegin(); it != countByType.cend(); ++it)
        out << "  " << it.key() << ": " << it.value() << '\n';
}

void printSummary(const ProjectConfig &project, QTextStream &out)
{
    out << "Project: " << project.name() << '\n';
    printPages(project, out);
    printObjects(project, out);
    QStringList users;
    for (const ProjectUserRef &user : project.users())
        users.append(user.username().isEmpty() ? user.id() : user.username());
    out << "Users: " << users.size();
    if (!users.isEmpty())
        out << " (" << users.join(QStringLiteral(", ")) << ')';
    out << '\n';
    out << "Clipart: " << project.clipartLibrary().size() << '\n';
}

} // namespace

Command validateCommand()
{
    return {
        QStringLiteral("validate"),
        QStringLiteral("FILE"),
        QStringLiteral("check a project file (JSON or .json.gz) and summarise it"),
        [](const QStringList &arguments, QTextStream &out, QTextStream &err) {
            if (arguments.size() != 1) {
                err << "Usage: tamsorel-cli validate FILE\n";
                // Exit code 2 means wrong usage, which is kept separate from code 1 for file or
                // format errors.
                return 2;
            }
            const QString &path = arguments.first();
            try {
                printSummary(ProjectConfig::fromJsonBytes(readDocument(path)), out);
                return 0;
            } catch (const FileError &error) {
                err << path << ": " << error.message << '\n';
            } catch (const ProjectFormatError &error) {
                err << path << ": " << error.message() << '\n';
            }
            return 1;
        },
    };
}

} // namespace tamsorel::cli
