#include "cli_command.h"
#include "dpt_command.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tamsorel-cli"));

    // Each capability adds its command here.
    const QList<tamsorel::cli::Command> commands = {
        tamsorel::cli::dptCommand(),
    };

    QTextStream out(stdout);
    QTextStream err(stderr);
    return tamsorel::cli::dispatch(commands, QCoreApplication::arguments().mid(1), out, err);
}
