#pragma once

#include "models/project_config.h"
#include "rendering/dashboard_canvas.h"
#include "rendering/popup_page_overlay.h"
#include "screens/dashboard/dashboard_navigation.h"
#include "screens/dashboard/dashboard_swipe.h"
#include "screens/widgets/zoomable_canvas_area.h"
#include "services/actions/object_actions_host.h"
#include "services/intercom/call_manager.h"
#include "services/live/live_value_feed.h"
#include "services/live/ui_command_state.h"
#include "services/platform/audio_player.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QStackedLayout;

namespace tamsorel {

class AlertSoundPlayer;
class ChannelRegistry;
class ClipartResolver;
class ConnectionLostBanner;
class DashboardDevicePopups;
class DashboardHeader;
class GatewayClient;
class LiveValueStore;
class ObjectActions;
class PageSlideSwitcher;
class SystemValuesCalculator;

// How long the dashboard waits between its own steps; tests shorten them.
struct DashboardTimings {
    std::chrono::milliseconds refreshInterval = std::chrono::seconds(30);
    // After "project-updated": the pause before the first load, and the step
    // of the growing pause after each failed load (3, 6, 9 s).
    std::chrono::milliseconds projectUpdateSettle{700};
    std::chrono::milliseconds projectUpdateRetryStep = std::chrono::seconds(3);
    // The longest pause between two tries of a load that keeps failing.
    std::chrono::milliseconds longestLoadRetry = std::chrono::seconds(30);
    std::chrono::milliseconds failoverSessionCheck = std::chrono::seconds(5);
    // One second of the user's inactivity time-out.
    std::chrono::milliseconds inactivitySecond = std::chrono::seconds(1);
    LiveValueFeed::Timings feed;
};

using CallManagerFactory =
    std::function<std::unique_ptr<CallManager>(GatewayClient &client, ChannelRegistry &channels)>;

// What a dashboard is built with besides its client; the defaults serve the app.
struct DashboardEnvironment {
    DashboardTimings timings;
    // Null: the call manager this build has.
    CallManagerFactory createCallManager;
    // The host's plug-ins (call audio); null: the registry the host handed
    // to the app.
    ChannelRegistry *channels = nullptr;
    // Null: the system's speaker.
    AudioPlayerFactory createAudioPlayer;
};

// The panel's main screen while a user is signed in: the header and the
// current page of the project, kept live from the gateway. It owns the
// gateway client; the rules of where to go live in DashboardNavigation and
// the values in the live value services.
class DashboardScreen final : public QWidget, public ObjectActionHost {
    Q_OBJECT
public:
    static inline const QString kNoPagesText = QStringLiteral("This project has no pages yet.");

    DashboardScreen(std::unique_ptr<GatewayClient> client, std::optional<ProjectConfig> initialProject = std::nullopt,
                    std::optional<QString> startPageRequest = std::nullopt, DashboardEnvironment environment = {},
                    QWidget *parent = nullptr);
    ~DashboardScreen() override;

    // Stops everything the screen started: the event stream, timers, the call
    // manager, the client's connections. Called by the destructor; safe twice.
    void dispose();

    GatewayClient &client() const { return *m_client; }
    bool isInactivityTimerActive() const { return m_inactivityTimer.isActive(); }
    std::chrono::milliseconds inactivityInterval() const { return m_inactivityTimer.intervalAsDuration(); }
    CallManager &callManager() const { return *m_callManager; }
    AlertSoundPlayer &alertSounds() const { return *m_alertSounds; }
    bool isLoading() const { return m_loading; }
    std::optional<QString> errorMessage() const { return m_errorMessage; }
    bool hasProject() const { return m_hasProject; }
    const DashboardNavigation &navigation() const { return m_navigation; }
    const UiCommandState &uiCommands() const { return m_uiCommands; }
    QString currentPageId() const { return m_navigation.currentPageId(); }
    LiveValueStore &liveValues() const { return *m_store; }
    LiveValueFeed &liveValueFeed() const { return *m_feed; }
    // What every part of the shown pages is drawn with.
    CanvasServices canvasServices() const;
    DashboardDevicePopups &devicePopups() const { return *m_popups; }
    DashboardCanvas *canvas() const { return m_canvas; }
    ZoomableCanvasArea *canvasArea() const { return m_area; }
    DashboardHeader *header() const { return m_header; }
    PopupPageOverlay *popupOverlay() const { return m_popup; }
    ConnectionLostBanner *connectionBanner() const { return m_banner; }

    // ObjectActionHost
    void navigateToPage(const QString &pageId) override;
    void goBackToPreviousPage() override;
    void openPopup(const PopupRequest &request) override;
    void showMessage(const QString &text) override;
    void handleSessionExpired() override;
    bool isPageHidden(const QString &pageId) const override;

    void selectSubPage(const QStringList &subPageIds, const QString &id);
    // Offered only with at least two sub-pages; nothing happens at either end.
    void swipeToAdjacentPage(const QStringList &subPageIds, const QString &currentId, int delta);
    void closePopupPage();
    void showToast(const QString &text);
    // The call manager's ring navigation: false while no project is shown.
    bool navigateForIntercomCall(const QString &functionId, const QString &pageId);
    QCoro::Task<> openSettings();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

Q_SIGNALS:
    // Emitted after every project apply has put its page on screen.
    void projectApplied();

private:
    enum class State { Loading, Error, NoPages, Project };

    void buildStatePages();
    QWidget *buildContentPage();
    QCoro::Task<> load();
    QCoro::Task<> applyProject(ProjectConfig project);
    QCoro::Task<> refreshProjectInBackground();
    QCoro::Task<> refreshUser();
    QCoro::Task<> periodicRefresh();
    // Recomputes the panel's own values (sun, prayer, calendar) for now.
    void updateLocalSystemValues();
    QCoro::Task<> handleAuthFailure();
    void handleBackgroundFailure(std::exception_ptr failure, const QString &logPrefix);
    QCoro::Task<> handleProjectUpdated();
    QCoro::Task<> maybeAutoFailover();
    void handleUiCommandEvent(const QJsonObject &data);
    void handleRemoteNavigate(const QJsonObject &data);
    // A page's live objects without those a remote command hid.
    QList<SmartObject> shownObjects(const QString &pageId) const;
    void replaceWith(QWidget *screen);
    void onCallStatusChanged();
    void trackSwipe(QObject *watched, QEvent *event);
    void resetInactivityTimer();
    void handleInactivityTimeout();
    void showState(State state);
    void showError(const QString &text);
    void showConnectionLost(bool lost);
    void keepStaleProject(const QString &text);
    void updateBanner();
    void placeBanner();
    void render();
    void redrawPages();
    void syncPopup();
    CanvasCallbacks canvasCallbacks();
    DashboardCanvas *createCanvas(QWidget *parent = nullptr);

    std::unique_ptr<GatewayClient> m_client;
    bool m_isDemo = false;
    // Handed on to the dashboard that replaces this one (failover).
    DashboardEnvironment m_environment;
    DashboardTimings m_timings;
    std::unique_ptr<CallManager> m_callManager;
    std::unique_ptr<AlertSoundPlayer> m_alertSounds;
    bool m_wasInCall = false;
    bool m_failoverInProgress = false;
    bool m_disposed = false;
    UiCommandState m_uiCommands;
    std::unique_ptr<LiveValueStore> m_store;
    std::unique_ptr<LiveValueFeed> m_feed;
    std::unique_ptr<ObjectActions> m_actions;
    // The shown project's site; none before the first project.
    std::unique_ptr<SystemValuesCalculator> m_calculator;
    // The system values the shown pages draw, kept in step with the store.
    std::shared_ptr<SystemValues> m_systemValues;
    // After the client and the store: its popups are closed before either goes.
    std::unique_ptr<DashboardDevicePopups> m_popups;

    std::optional<ProjectConfig> m_pendingInitialProject;
    std::optional<QString> m_startPageRequest;
    bool m_startPageApplied = false;
    bool m_updatingProject = false;
    bool m_loading = true;
    bool m_hasProject = false;
    std::optional<QString> m_errorMessage;
    DashboardNavigation m_navigation;
    std::shared_ptr<const ClipartResolver> m_resolver;
    QTimer m_refreshTimer;
    QTimer m_loadRetryTimer;
    int m_loadFailures = 0;
    bool m_connectionLost = false;
    // A reload failed: the pages shown are the project before the change.
    bool m_staleProject = false;
    QTimer m_inactivityTimer;
    SwipeTracker m_swipe;
    // Qt hands an ignored press to each parent in turn; one press is one.
    QEvent::Type m_lastPointerType = QEvent::None;
    quint64 m_lastPointerStamp = 0;

    QStackedLayout *m_states = nullptr;
    QWidget *m_loadingPage = nullptr;
    QWidget *m_errorPage = nullptr;
    QLabel *m_errorText = nullptr;
    QWidget *m_noPagesPage = nullptr;
    QWidget *m_contentPage = nullptr;
    ConnectionLostBanner *m_banner = nullptr;
    DashboardHeader *m_header = nullptr;
    PageSlideSwitcher *m_pageArea = nullptr;
    QPointer<ZoomableCanvasArea> m_area;
    QPointer<DashboardCanvas> m_canvas;
    QPointer<PopupPageOverlay> m_popup;
    QPointer<DashboardCanvas> m_popupCanvas;
    std::optional<QString> m_shownPopupId;
};

} // namespace tamsorel
