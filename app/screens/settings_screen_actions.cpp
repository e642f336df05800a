/*
 * Carries out what the settings dialog's buttons do: switch the connection mode, sign out, and
 * open the demo. Each asynchronous action returns at once if another is already running. It then
 * disables the dialog through setBusy and holds a QPointer to itself, checking it after every
 * await, because the dialog can be deleted while it waits. A failure re-enables the dialog and
 * shows a message through the navigator. Success closes the dialog and then replaces every screen,
 * pushes the demo dashboard, or pops back to the dashboard below.
 */
#include "settings_screen.h"

#include "screens/connection_screen.h"
#include "screens/dashboard/dashboard_screen.h"
#include "screens/root_navigator.h"
#include "screens/widgets/connection_mode_selector.h"
#include "services/demo/demo_gateway_client.h"
#include "services/gateway/error_message.h"
#include "services/gateway/gateway_client.h"

#include <QScrollArea>

#include <exception>

// What the dialog's buttons do to the session and the screens below it.
namespace tamsorel {

// Disabling the tab bar and the scroll area stops further taps while an action awaits; m_busy
// makes a second action that still gets called return at once.
void SettingsScreen::setBusy(bool busy)
{
    m_busy = busy;
    m_tabBar->setEnabled(!busy);
    m_scroll->setEnabled(!busy);
}

// Auto only saves a preference. The running mode, without auto on, only undoes a pending Auto. Any
// other choice builds a new client for the mode and checks its stored token. It then replaces the
// screens with a dashboard if that session is valid, or with a sign-in screen if not.
QCoro::Task<> SettingsScreen::onModeChoiceSelected(ConnectionModeChoice choice)
{
    if (m_busy)
        co_return;
    // Taken as values so later steps, which run after awaits, do not read m_client again.
    const ConnectionSettings current = m_client.settings();
    const GatewayContext context = m_client.context();

    if (choice == ConnectionModeChoice::Auto) {
        // Takes effect at the next start; the running session stays as it is.
        current.copyWith({.autoMode = true}).save(*context.preferences);
        // Remembered so that picking the running mode again can put back the settings that were
        // stored before.
        m_pendingAuto = true;
        if (m_modeSelector)
            m_modeSelector->setChoice(ConnectionModeChoice::Auto);
        co_return;
    }

    // Auto was handled above, so only Cloud and Local reach this mapping.
    const ConnectionMode mode = choice == ConnectionModeChoice::Cloud ? ConnectionMode::Cloud : ConnectionMode::Local;
    if (mode == current.mode && !current.autoMode) {
        // Back to the mode this session runs in: an Auto picked a moment ago
        // must not stay stored behind a selector that now says otherwise.
        if (m_pendingAuto) {
            // Saving the unchanged running settings overwrites the autoMode = true that was just
            // stored.
            current.save(*context.preferences);
            m_pendingAuto = false;
        }
        co_return;
    }

    // Cleared if the dialog is deleted during an await; each check after an await then returns
    // without touching any member.
    QPointer<SettingsScreen> self(this);
    setBusy(true);
    std::unique_ptr<GatewayClient> client;
    ConnectionSettings settings = current.copyWith({.mode = mode, .autoMode = false});
    bool sessionValid = false;
    std::optional<QString> failure;
    try {
        const ConnectionSettings requested = settings;
        // A throw here or in the token steps below lands in the outer catch, which leaves the
        // session and the screens as they were.
        settings = co_await GatewayClient::resolveExplicitCloudSettings(requested, context);
        if (!self)
            co_return;
        client = std::make_unique<GatewayClient>(settings, context);
        const std::optional<QString> token = co_await client->loadStoredToken();
        if (!self)
            co_return;
        // Only a non-empty stored token is validated; without one, sessionValid stays false and
        // the sign-in screen follows.
        if (token && !token->isEmpty()) {
            try {
                const std::optional<GatewayClient::ms> defaultTimeout;
                co_await client->validateSession(defaultTimeout);
                sessionValid = true;
            } catch (const std::exception &) {
                sessionValid = false;
            }
            if (!self)
                co_return;
            if (!sessionValid) {
                co_await client->clearToken();
                if (!self)
                    co_return;
            }
        }
    } catch (const std::exception &error) {
        failure = userErrorMessage(error);
    }
    if (!self)
        co_return;
    if (failure) {
        setBusy(false);
        // The selector already shows the tapped segment, so it is set back to what shownModeChoice
        // reports for the running session.
        if (m_modeSelector)
            m_modeSelector->setChoice(shownModeChoice());
        m_navigator.showMessage(*failure);
        co_return;
    }

    // The new client moves into the new screen, which owns it from here on.
    if (sessionValid) {
        closeAndReplaceAll(new DashboardScreen(std::move(client)));
    } else {
        ConnectionScreenOptions options;
        options.initialSettings = settings;
        closeAndReplaceAll(new ConnectionScreen(std::move(client), options));
    }
}

QCoro::Task<> SettingsScreen::signOut()
{
    if (m_busy)
        co_return;
    const ConnectionSettings settings = m_client.settings();
    const GatewayContext context = m_client.context();

    // In the demo there is no server session to end, so signing out only leaves the demo.
    if (m_isDemo) {
        // Opened from a signed-in dashboard: go back to it; otherwise sign in.
        if (m_navigator.depth() > 1) {
            // Taken before accept() closes the dialog, so pop() is not reached through the
            // dialog's members.
            RootNavigator &navigator = m_navigator;
            accept();
            navigator.pop();
        } else {
            // Built from the stored preferences, not from the demo client's settings.
            auto client = std::make_unique<GatewayClient>(ConnectionSettings::load(*context.preferences), context);
            closeAndReplaceAll(new ConnectionScreen(std::move(client)));
        }
        co_return;
    }

    QPointer<SettingsScreen> self(this);
    setBusy(true);
    std::optional<QString> failure;
    try {
        co_await GatewayClient::signOutEverywhere(settings, context);
    } catch (const std::exception &error) {
        failure = userErrorMessage(error);
    }
    if (!self)
        co_return;
    // A failed sign-out keeps the session and the screens and only shows the message.
    if (failure) {
        setBusy(false);
        m_navigator.showMessage(*failure);
        co_return;
    }
    ConnectionScreenOptions options;
    options.suppressAutoResume = true;
    // The new client uses the same settings and context as the session that was just signed out.
    closeAndReplaceAll(new ConnectionScreen(std::make_unique<GatewayClient>(settings, context), options));
}

QCoro::Task<> SettingsScreen::openDemo()
{
    if (m_busy)
        co_return;
    QPointer<SettingsScreen> self(this);
    const GatewayContext context = m_client.context();
    setBusy(true);
    std::unique_ptr<DemoGatewayClient> demo;
    std::optional<QString> failure;
    try {
        const DemoGatewayTiming timing;
        const QString assetPath = DemoGatewayClient::kAssetPath;
        // Opened with default timing and the bundled asset path; any throw becomes the message
        // shown with the "Couldn't open the demo" prefix.
        demo = co_await DemoGatewayClient::open(context, timing, assetPath);
    } catch (const std::exception &error) {
        failure = userErrorMessage(error);
    }
    if (!self)
        co_return;
    if (failure) {
        setBusy(false);
        m_navigator.showMessage(QStringLiteral("Couldn't open the demo: ") + *failure);
        co_return;
    }
    // On top of the running dashboard, so leaving the demo returns to it.
    const ProjectConfig project = demo->project();
    // Copied before accept(), matching closeAndReplaceAll, so push() is not reached through the
    // dialog.
    RootNavigator &navigator = m_navigator;
    accept();
    navigator.push(new DashboardScreen(std::move(demo), project));
}

void SettingsScreen::closeAndReplaceAll(QWidget *screen)
{
    // Replacing the screens deletes the dashboard that owns the client and
    // the call manager, so nothing of them is touched after this.
    RootNavigator &navigator = m_navigator;
    accept();
    navigator.replaceAll(screen);
}

} // namespace tamsorel
