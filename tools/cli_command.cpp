/*
 * Prints the tool's usage text and routes a command line to one of the registered sub-commands.
 * dispatch looks only at the first argument. Help and version flags are answered directly, and a
 * matching command gets the remaining arguments and decides the exit code. Anything else prints
 * the usage to the error stream with exit code 2.
 */
#include "cli_command.h"

#include "client_build.h"

namespace tamsorel::cli {

namespace {

void printUsage(const QList<Command> &commands, QTextStream &stream)
{
    stream << "Usage: tamsorel-cli COMMAND [ARGUMENTS]\n"
              "       tamsorel-cli --help | --version\n\n"
              "The installer's tool for Tamsorel panels.\n\n"
              "Commands:\n";
    // Width comes from the longest untrimmed "name arguments" text. For example, if the longest is
    // 15 characters, every head is padded to 17, so all summaries start in one column two spaces
    // past it.
    int width = 0;
    for (const auto &command : commands)
        width = std::max(width, int((command.name + QLatin1Char(' ') + command.arguments).size()));
    for (const auto &command : commands) {
        const QString head = (command.name + QLatin1Char(' ') + command.arguments).trimmed();
        stream << "  " << head.leftJustified(width + 2) << command.summary << '\n';
    }
    if (commands.isEmpty())
        stream << "  (none in this build)\n";
    stream.flush();
}

} // namespace

int dispatch(const QList<Command> &commands, const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    if (arguments.isEmpty()) {
        printUsage(commands, err);
        return 2;
    }
    const QString &first = arguments.first();
    if (first == QLatin1String("--help") || first == QLatin1String("-h") || first == QLatin1String("help")) {
        printUsage(commands, out);
        return 0;
    }
    if (first == QLatin1String("--version")) {
        out << "tamsorel-cli " << clientBuildLabel() << '\n';
        out.flush();
        return 0;
    }
    for (const auto &command : commands) {
        if (command.name == first) {
            // The first command whose name matches runs, and both streams are flushed so its
            // output is written before dispatch returns.
            const int code = command.run(arguments.mid(1), out, err);
            out.flush();
            err.flush();
            return code;
        }
    }
    err << "tamsorel-cli: unknown command \"" << first << "\"\n\n";
    printUsage(commands, err);
    return 2;
}

} // namespace tamsorel::cli
