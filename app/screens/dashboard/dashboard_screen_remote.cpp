#include "dashboard_screen.h"

#include "screens/connection_screen.h"
#include "screens/root_navigator.h"
#include "screens/settings_screen.h"
#include "services/gateway/gateway_client.h"
#include "services/gateway/gateway_errors.h"
#include "services/intercom/alert_sound_player.h"

#include <QDebug>

// Where the world outside the page reaches the dashboard: an expired
// session, a failover to the other connection mode, commands and
// navigation from other panels, a ringing intercom, and the settings.

namespace tamsorel {
namespace {

ConnectionMode otherMode(ConnectionMode mode)
{
    return mode == ConnectionMode::Local ? ConnectionMode::Cloud : ConnectionMode::Local;
}

} // namespace

QCoro::Task<> DashboardScreen::handleAuthFailure()
{
    QPointer<DashboardScreen> self(this);
    bool renewed = false;
    try {
        renewed = co_await m_client->renewSession();
    } catch (const std::exception &) {
        renewed = false;
    }
    if (!self)
        co_return;
    if (renewed) {
        load();
        co_return;
    }
    // The stored session is gone for good: sign in again. The new client
    // carries only what this one stored.
    auto signIn = std::make_unique<GatewayClient>(m_client->settings(), m_client->context());
    if (RootNavigator *navigator = RootNavigator::current())
        navigator->replaceAll(new ConnectionScreen(std::move(signIn)));
}

QCoro::Task<> DashboardScreen::maybeAutoFailover()
{
    if (m_failoverInProgress || m_isDemo)
        co_return;
    QPointer<DashboardScreen> self(this);
    m_failoverInProgress = true;
    const GatewayContext context = m_client->context();
    const ConnectionSettings settings = m_client->settings().copyWith({.mode = otherMode(m_client->settings().mode)});
    try {
        auto candidate = std::make_unique<GatewayClient>(settings, context);
        const std::optional<QString> token = co_await candidate->loadStoredToken();
        if (!self)
            co_return;
        if (token && !token->isEmpty()) {
            const std::optional<std::chrono::milliseconds> timeout = m_timings.failoverSessionCheck;
            co_await candidate->validateSession(timeout);
            if (self)
                replaceWith(new DashboardScreen(std::move(candidate), std::nullopt, std::nullopt, m_environment));
        } else if (const auto credentials = co_await candidate->loadRememberedCredentialsAnyMode()) {
            if (!self)
                co_return;
            const QString username = credentials->username;
            const QString password = credentials->password;
            SignIn signIn = co_await GatewayClient::loginFollowingRedirect(settings, context, username, password);
            if (self && std::holds_alternative<LoginSuccess>(signIn.result))
                replaceWith(new DashboardScreen(std::move(signIn.client), std::nullopt, std::nullopt, m_environment));
        }
    } catch (const std::exception &) {
        // A failover that does not work changes nothing the user sees; the
        // stream keeps reconnecting.
    }
    if (self)
        m_failoverInProgress = false;
}

void DashboardScreen::replaceWith(QWidget *screen)
{
    RootNavigator *navigator = RootNavigator::current();
    if (navigator && navigator->top() == this) {
        navigator->replace(screen);
        return;
    }
    // Something else is on top (the demo, a dialog's screen): leave the user
    // there; the next reconnect tries again.
    delete screen;
}

bool DashboardScreen::navigateForIntercomCall(const QString &functionId, const QString &pageId)
{
    Q_UNUSED(functionId);
    if (!m_hasProject)
        return false;
    QString target = pageId;
    if (target.isEmpty()) {
        for (const NavigationPage &page : m_navigation.project().navigationPages()) {
            const auto &objects = page.objects();
            const bool hasIntercom = std::any_of(objects.begin(), objects.end(), [](const SmartObject &object) {
                return object.type() == QLatin1String("intercom");
            });
            if (hasIntercom) {
                target = page.id();
                break;
            }
        }
    }
    if (!target.isEmpty())
        navigateToPage(target);
    return true;
}

void DashboardScreen::onCallStatusChanged()
{
    const bool inCall = m_callManager->isInCall();
    if (inCall == m_wasInCall)
        return;
    m_wasInCall = inCall;
    // Nobody is idle while a call rings or is answered; the full time-out
    // counts again from its end.
    resetInactivityTimer();
}

QCoro::Task<> DashboardScreen::openSettings()
{
    if (RootNavigator *navigator = RootNavigator::current())
        co_await SettingsScreen::show(*navigator, *m_callManager, *m_client);
}

void DashboardScreen::handleSessionExpired()
{
    handleAuthFailure();
}

void DashboardScreen::handleUiCommandEvent(const QJsonObject &data)
{
    const std::optional<UiCommandEvent> event = UiCommandEvent::fromJson(data);
    if (!event || m_disposed)
        return;
    const auto user = m_client->user();
    const std::optional<QString> username = user ? std::optional<QString>(user->username) : std::nullopt;
    const UiCommandOutcome outcome = m_uiCommands.apply(*event, m_client->deviceId(), username);
    if (outcome.muteIntercomRinging)
        m_callManager->setRingMuted(true);
    if (outcome.startAlertSoundId)
        m_alertSounds->start(*outcome.startAlertSoundId);
    if (outcome.stopAlertSounds)
        m_alertSounds->stop();
    const bool shownPageHidden = m_navigation.setHiddenPageIds(m_uiCommands.hiddenPageIds());

    if (outcome.navigateToPageId) {
        navigateToPage(*outcome.navigateToPageId);
    } else if (outcome.showPopupPageId) {
        // A normal page id simply navigates.
        navigateToPage(*outcome.showPopupPageId);
    } else if (outcome.closePopupPageId && outcome.closePopupPageId == m_navigation.openPopupPageId()) {
        closePopupPage();
    } else if ((outcome.redraw || shownPageHidden) && m_hasProject) {
        render();
    }
}

void DashboardScreen::handleRemoteNavigate(const QJsonObject &data)
{
    const QJsonValue pageId = data.value(QStringLiteral("pageId"));
    if (!pageId.isString() || pageId.toString().isEmpty() || m_disposed)
        return;
    // The panel that sent it has navigated already.
    if (data.value(QStringLiteral("sourceDeviceId")).toString() == m_client->deviceId())
        return;
    navigateToPage(pageId.toString());
}

} // namespace tamsorel
