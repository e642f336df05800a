#include "app_entry.h"

#include "app_resources.h"

#include "screens/pin_dialog.h"
#include "screens/root_navigator.h"
#include "screenshot.h"
#include "services/device/audio_volume.h"
#include "services/device/bezel_led.h"
#include "services/device/display_light.h"
#include "services/gateway/http_client.h"
#include "services/gateway/network_http_client.h"
#include "services/gateway/pin_retry_client.h"
#include "services/platform/media_player_library.h"
#include "services/platform/platform_channels.h"
#include "services/platform/startup_timeline.h"
#include "tamsorel_client_app.h"

#include <QApplication>
#include <QDebug>
#include <QIcon>
#include <QMainWindow>
#include <QTimer>

namespace tamsorel {
namespace {

// Started without being awaited: a panel whose LED or dimmer cannot be
// restored still starts.
QCoro::Task<> restoreDeviceState()
{
    try {
        co_await BezelLed::instance().applySaved();
    } catch (...) {
    }
    try {
        co_await DisplayLight::instance().applySaved();
    } catch (...) {
    }
}

// Asked once, so the settings screen knows at once whether the panel has a
// sound server to offer levels for; a few seconds after start, so the two
// pactl processes do not compete with the first frame.
QCoro::Task<> probeSoundServer()
{
    co_await AudioVolume::instance().isAvailable(AudioEndpoint::Output);
    co_await AudioVolume::instance().isAvailable(AudioEndpoint::Input);
}

void boot(ChannelRegistry &channels, QMainWindow &window)
{
    markStartupStep("app entry");
    installHostChannels(&channels);

    // Every HTTP client of the application comes from here, so a control
    // protected by a PIN asks for it over whatever screen is showing.
    HttpClientFactory::install([] {
        return std::make_unique<PinRetryClient>(
            std::make_unique<NetworkHttpClient>(),
            [](const QString &prompt) { return PinDialog::ask(RootNavigator::current(), prompt); },
            [](const QString &message) {
                if (RootNavigator *navigator = RootNavigator::current())
                    navigator->showMessage(message);
            });
    });

    MediaPlayerLibrary::initialize();
    restoreDeviceState();
    QTimer::singleShot(std::chrono::seconds(3), qApp, [] { probeSoundServer(); });

    const AppTheme theme = AppTheme::dark();
    TamsorelClientApp::applyApplicationStyle(theme);
    window.setWindowTitle(QString::fromLatin1(TamsorelClientApp::kTitle));
    initAppResources();
    const QIcon icon(QStringLiteral(":/assets/images/tamsorel-icon.png"));
    QApplication::setWindowIcon(icon);
    window.setWindowIcon(icon);

    // The first screen starts reading the project on a worker thread at
    // once, so on two cores that overlaps registering the fonts.
    auto *app = new TamsorelClientApp;
    markStartupStep("first screen built");
    TamsorelClientApp::applyApplicationFont();
    markStartupStep("fonts");
    if (const auto shot = ShotSpec::fromEnvironment())
        window.setCentralWidget(new ScreenshotHarness(*shot, app));
    else
        window.setCentralWidget(app);
}

} // namespace
} // namespace tamsorel

bool tamsorelAppMain(const QStringList &arguments, tamsorel::ChannelRegistry &channels, QMainWindow &window)
{
    // Nothing reads the arguments yet.
    Q_UNUSED(arguments);
    try {
        tamsorel::boot(channels, window);
        return true;
    } catch (const std::exception &failure) {
        qWarning().noquote() << "Start-up failed:" << failure.what();
        return false;
    }
}
