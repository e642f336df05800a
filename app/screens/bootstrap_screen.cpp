/*
 * Shows a spinner as the first screen and decides, once the event loop runs, whether the run
 * starts in the demo, on the dashboard with a resumed session, or on the sign-in screen, then
 * replaces itself through the RootNavigator. Every path ends in moveTo or openConnection, and
 * isStillDeciding lets only the first of them count, since the resume time-out, a late resume and
 * a failed demo can all reach for the same screen. Each coroutine keeps a QPointer to the screen
 * and checks it after a co_await, because the screen can be gone by the time an awaited step
 * finishes.
 */
#include "bootstrap_screen.h"

#include "screens/connection_screen.h"
#include "screens/dashboard/dashboard_screen.h"
#include "screens/root_navigator.h"
#include "screens/widgets/first_paint_watch.h"
#include "screens/widgets/progress_ring.h"
#include "services/demo/demo_gateway_client.h"
#include "services/gateway/error_message.h"
#include "services/gateway/gateway_client.h"
#include "services/gateway/gateway_errors.h"
#include "services/platform/startup_timeline.h"

#include <QDebug>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace tamsorel {

BootstrapScreen::BootstrapScreen(GatewayContext context, BootstrapTiming timing, QWidget *parent,
                                 QString demoAssetPath)
    : QWidget(parent), m_context(std::move(context)), m_timing(timing), m_demoAssetPath(std::move(demoAssetPath))
{
    setObjectName(QStringLiteral("bootstrap-screen"));
    auto *layout = new QVBoxLayout(this);
    auto *spinner = new ProgressRing(this);
    layout->addWidget(spinner, 0, Qt::AlignCenter);
    // Started here rather than in the deferred step so the demo loads while the first frame is
    // drawn; startDemo takes over the running task.
    if (demoRequested())
        openDemo();
    onFirstPaint(spinner, [] { markStartupStep("spinner frame"); });
    // Decided from the event loop: the screen must sit in the navigator
    // before it can be replaced. The spinner shows while there is something
    // to wait for; a project that is ready by then is the first frame.
    QTimer::singleShot(0, this, [this] {
        if (demoRequested())
            startDemo();
        else
            startResume();
    });
}

bool BootstrapScreen::demoRequested()
{
    return qEnvironmentVariable("TAMSOREL_DEMO") == QLatin1String("1");
}

bool BootstrapScreen::isStillDeciding() const
{
    const RootNavigator *navigator = RootNavigator::current();
    return !m_done && navigator && navigator->top() == this;
}

void BootstrapScreen::moveTo(QWidget *next)
{
    // A screen built after the decision, or while the bootstrap is no longer on top, is deleted
    // here, so callers never have to free it themselves.
    if (!isStillDeciding()) {
        delete next;
        return;
    }
    m_done = true;
    RootNavigator::current()->replace(next);
}

void BootstrapScreen::openConnection(std::unique_ptr<GatewayClient> client, std::optional<QString> message)
{
    if (!isStillDeciding())
        return;
    ConnectionScreenOptions options;
    options.initialMessage = std::move(message);
    moveTo(new ConnectionScreen(std::move(client), std::move(options)));
}

void BootstrapScreen::giveUp(const ConnectionSettings &settings, const QString &message)
{
    // A fresh client is built from the settings, and the message makes the sign-in screen show it
    // as an error and skip its own resume attempt.
    openConnection(std::make_unique<GatewayClient>(settings, m_context), message);
}

void BootstrapScreen::openDemo()
{
    const QString assetPath = m_demoAssetPath.isEmpty() ? DemoGatewayClient::kAssetPath : m_demoAssetPath;
    m_demoOpening = DemoGatewayClient::open(m_context, DemoGatewayTiming{}, assetPath);
}

QCoro::Task<> BootstrapScreen::startDemo()
{
    QPointer<BootstrapScreen> self(this);
    // A desktop window has no orientation lock; telling the window system
    // the content is landscape is the nearest equivalent.
    if (qEnvironmentVariable("TAMSOREL_DEMO_LANDSCAPE") == QLatin1String("1")) {
        if (QWindow *handle = window()->windowHandle())
            handle->reportContentOrientationChange(Qt::LandscapeOrientation);
    }
    // Normally the task already runs from the constructor; this covers the demo flag being seen
    // only when the deferred step ran.
    if (!m_demoOpening)
        openDemo();
    try {
        // The task is moved out and the optional emptied before awaiting, so the member never
        // holds a task that is already being awaited.
        QCoro::Task<std::unique_ptr<DemoGatewayClient>> opening = std::move(*m_demoOpening);
        m_demoOpening.reset();
        std::unique_ptr<DemoGatewayClient> client = co_await opening;
        if (!self || !isStillDeciding())
            co_return;
        const ProjectConfig project = client->project();
        std::optional<QString> startPage;
        if (qEnvironmentVariableIsSet("TAMSOREL_DEMO_PAGE"))
            startPage = qEnvironmentVariable("TAMSOREL_DEMO_PAGE");
        moveTo(new DashboardScreen(std::move(client), project, startPage));
    } catch (const std::exception &error) {
        // The sign-in screen gets settings loaded from preferences, so it shows the user's last
        // mode and address alongside the demo failure text.
        qWarning().noquote() << QStringLiteral("The demo could not start: ") + errorMessage(error);
        // Not a spinner forever: the sign-in screen says why, and offers the
        // demo again as well as signing in.
        if (self && isStillDeciding())
            giveUp(ConnectionSettings::load(*m_context.preferences, m_context.relays),
                   ConnectionScreen::kDemoFailedPrefix + errorMessage(error));
    }
}

QCoro::Task<> BootstrapScreen::startResume()
{
    QPointer<BootstrapScreen> self(this);
    const ConnectionSettings settings = ConnectionSettings::load(*m_context.preferences, m_context.relays);
    // The timer is tied to this screen, so it never fires after the screen is destroyed. Example:
    // with the default 20 s, a gateway still silent at 20 s sends the user to sign-in, and a
    // resume finishing at 25 s finds m_done set and does nothing.
    QTimer::singleShot(m_timing.resumeTimeout, this, [this, settings] { giveUp(settings, kTimeoutMessage); });
    try {
        if (settings.autoMode)
            co_await resumeAuto(settings);
        else
            co_await resumeExplicit(settings);
    } catch (const std::exception &) {
        if (self)
            giveUp(settings, kResumeFailedMessage);
    }
}

QCoro::Task<> BootstrapScreen::resumeAuto(ConnectionSettings settings)
{
    QPointer<BootstrapScreen> self(this);
    std::unique_ptr<GatewayClient> client = co_await GatewayClient::resolveAutoResume(settings, m_context);
    if (!self || !isStillDeciding())
        co_return;
    // Nothing could be resumed automatically, so the sign-in screen opens with the same settings
    // and no message.
    if (!client) {
        openConnection(std::make_unique<GatewayClient>(settings, m_context));
        co_return;
    }
    std::optional<ProjectConfig> cached = co_await client->loadCachedProject();
    // The dashboard opens whether or not a cached project was found.
    if (self && isStillDeciding())
        moveTo(new DashboardScreen(std::move(client), std::move(cached)));
}

QCoro::Task<> BootstrapScreen::resumeExplicit(ConnectionSettings settings)
{
    QPointer<BootstrapScreen> self(this);
    const ConnectionSettings resolved = co_await GatewayClient::resolveExplicitCloudSettings(settings, m_context);
    if (!self || !isStillDeciding())
        co_return;
    auto client = std::make_unique<GatewayClient>(resolved, m_context);
    const std::optional<QString> token = co_await client->loadStoredToken();
    if (!self || !isStillDeciding())
        co_return;
    // No stored token means there is no session to resume, and the sign-in screen opens without a
    // message.
    if (!token || token->isEmpty()) {
        openConnection(std::move(client));
        co_return;
    }
    std::optional<ProjectConfig> cached = co_await client->loadCachedProject();
    if (!self || !isStillDeciding())
        co_return;
    // With pages to show the session is not checked here: the dashboard's
    // background refresh finds an expired one and renews it.
    if (cached) {
        moveTo(new DashboardScreen(std::move(client), std::move(cached)));
        co_return;
    }
    bool refused = false;
    try {
        co_await client->validateSession();
    } catch (const GatewayAuthException &) {
        refused = true;
    } catch (const std::exception &error) {
        // Down, unreachable or slow at this moment: the session may well be
        // fine. Only the gateway saying so ends it.
        qDebug().noquote() << QStringLiteral("Session check at start failed: ") + errorMessage(error);
    }
    if (!self || !isStillDeciding())
        co_return;
    if (!refused) {
        moveTo(new DashboardScreen(std::move(client)));
        co_return;
    }
    // The refused token is deleted before the sign-in screen opens, so the next start does not try
    // it again.
    co_await client->clearToken();
    if (self)
        openConnection(std::move(client));
}

} // namespace tamsorel
