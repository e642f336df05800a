/*
 * Starts the GUI: sets scaling and application identity, reads the command-line options and
 * registers the host plug-ins on a channel registry. It then hands the registry and main window to
 * the app library before showing the window and running the event loop.
 */
#include "app_entry.h"
#include "plugin_registrant.h"
#include "services/platform/platform_channels.h"
#include "title_bar_theme.h"

#include <QApplication>
#include <QMainWindow>
#include <QScreen>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Exact fractional scaling: on a 150 % display the 1920 x 1080 window is
    // 2880 x 1620 physical pixels, not a rounded 200 %.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tamsorel_client"));
    QApplication::setOrganizationName(QStringLiteral("Tamsorel"));
    QApplication::setApplicationVersion(QStringLiteral(TAMSOREL_VERSION));
    // Lets the desktop match the window to tamsorel-client.desktop and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("tamsorel-client"));

    QStringList arguments = QApplication::arguments();
    // Drops the program path, so only the options reach the app and the --fullscreen check.
    arguments.removeFirst();
    const bool fullScreen = arguments.contains(QStringLiteral("--fullscreen"));

    if (!QGuiApplication::primaryScreen()) {
        std::fprintf(stderr, "tamsorel_client: no screen to open the window on\n");
        return 1;
    }

    // The plug-ins are registered before tamsorelAppMain runs, so the app finds their channels
    // already in place.
    tamsorel::ChannelRegistry channels;
    tamsorel::registerHostPlugins(channels);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tamsorel"));
    window.setGeometry(10, 10, 1920, 1080);
    if (!tamsorelAppMain(arguments, channels, window))
        return 1;

    // Applied before the window is shown; on Windows it reads winId, which creates the native
    // window.
    tamsorel::followSystemTitleBarTheme(window);
    if (fullScreen)
        window.showFullScreen();
    else
        window.show();
    return QApplication::exec();
}
