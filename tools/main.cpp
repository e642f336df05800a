#include "cli_command.h"
#include "dpt_command.h"
#include "render_command.h"
#include "sysvalues_command.h"
#include "validate_command.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // A widget application, so "render" can draw; it draws off-screen, so the
    // tool needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tamsorel-cli"));

    // Each capability adds its command here.
    const QList<tamsorel::cli::Command> commands = {
        tamsorel::cli::dptCommand(),
        tamsorel::cli::validateCommand(),
        tamsorel::cli::renderCommand(),
        tamsorel::cli::sysvaluesCommand(),
    };

    QTextStream out(stdout);
    QTextStream err(stderr);
    return tamsorel::cli::dispatch(commands, QCoreApplication::arguments().mid(1), out, err);
}
