/*
 * Declares the signed-in dashboard widget, which is also the ObjectActionHost that object actions
 * call back into for page navigation, popups, messages and session expiry. It shows one of four
 * states through a stacked layout, and does its loading, project applying and refreshing in QCoro
 * coroutines. It owns the gateway client, live value store and feed, and object actions through
 * unique_ptrs. Canvases and the popup overlay are held through QPointers. A SwipeTracker member
 * keeps the horizontal swipe state between pointer events.
 */
#pragma once

#include "models/project_config.h"
#include "rendering/dashboard_canvas.h"
#include "rendering/popup_page_overlay.h"
#include "screens/dashboard_navigation.h"
#include "screens/dashboard_swipe.h"
#include "services/object_actions_host.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

class QLabel;
class QStackedLayout;

namespace tamsorel {

class ClipartResolver;
class ConnectionLostBanner;
class DashboardHeader;
class GatewayClient;
class LiveValueFeed;
class LiveValueStore;
class ObjectActions;

// The panel's main screen while a user is signed in: the header and the
// current page of the project, kept live from the gateway. It owns the
// gateway client; the rules of where to go live in DashboardNavigation and
// the values in the live value services.
class DashboardScreen final : public QWidget, public ObjectActionHost {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kRefreshInterval{30};
    // static inline lets the header define this one QString for every translation unit that
    // includes it.
    static inline const QString kNoPagesText = QStringLiteral("This project has no pages yet.");

    // Takes ownership of the gateway client. The initial project and start page request may be
    // left empty, so the shortest call passes only the client.
    DashboardScreen(std::unique_ptr<GatewayClient> client, std::optional<ProjectConfig> initialProject = std::nullopt,
                    std::optional<QString> startPageRequest = std::nullopt, QWidget *parent = nullptr);
    // Declared here and defined out of line, so the unique_ptr members of the forward-declared
    // types are destroyed where those types are complete.
    ~DashboardScreen() override;

    // client(), liveValues() and liveValueFeed() dereference their unique_ptrs without a check, so
    // they need the pointers to be set.
    GatewayClient &client() const { return *m_client; }
    bool isInactivityTimerActive() const { return m_inactivityTimer.isActive(); }
    bool isLoading() const { return m_loading; }
    std::optional<QString> errorMessage() const { return m_errorMessage; }
    bool hasProject() const { return m_hasProject; }
    const DashboardNavigation &navigation() const { return m_navigation; }
    QString currentPageId() const { return m_navigation.currentPageId(); }
    LiveValueStore &liveValues() const { return *m_store; }
    LiveValueFeed &liveValueFeed() const { return *m_feed; }
    // canvas() and popupOverlay() may return null, because a QPointer clears itself when its
    // object is destroyed.
    DashboardCanvas *canvas() const { return m_canvas; }
    DashboardHeader *header() const { return m_header; }
    PopupPageOverlay *popupOverlay() const { return m_popup; }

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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

Q_SIGNALS:
    // Emitted after every project apply has put its page on screen.
    void projectApplied();

private:
    enum class State { Loading, Error, NoPages, Project };

    void buildStatePages();
    QWidget *buildContentPage();
    QCoro::Task<> load();
    // The project is taken by value, so the coroutine frame holds its own copy across every
    // suspension.
    QCoro::Task<> applyProject(ProjectConfig project);
    QCoro::Task<> refreshProjectInBackground();
    QCoro::Task<> refreshUser();
    QCoro::Task<> periodicRefresh();
    QCoro::Task<> handleAuthFailure();
    QCoro::Task<> handleProjectUpdated();
    void trackSwipe(QObject *watched, QEvent *event);
    void resetInactivityTimer();
    void handleInactivityTimeout();
    void showState(State state);
    void showError(const QString &text);
    void render();
    void redrawPages();
    void syncPopup();
    CanvasCallbacks canvasCallbacks();

    std::unique_ptr<GatewayClient> m_client;
    bool m_isDemo = false;
    std::unique_ptr<LiveValueStore> m_store;
    std::unique_ptr<LiveValueFeed> m_feed;
    std::unique_ptr<ObjectActions> m_actions;

    std::optional<ProjectConfig> m_pendingInitialProject;
    std::optional<QString> m_startPageRequest;
    bool m_startPageApplied = false;
    bool m_updatingProject = false;
    bool m_loading = true;
    bool m_hasProject = false;
    std::optional<QString> m_errorMessage;
    DashboardNavigation m_navigation;
    // The resolver is shared read-only, so other holders may keep it alive after this screen is
    // gone.
    std::shared_ptr<const ClipartResolver> m_resolver;
    QTimer m_refreshTimer;
    QTimer m_inactivityTimer;
    SwipeTracker m_swipe;
    // Qt hands an ignored press to each parent in turn; one press is one.
    QEvent::Type m_lastPointerType = QEvent::None;
    quint64 m_lastPointerStamp = 0;

    // Non-owning pointers that stay nullptr until the pages are built.
    QStackedLayout *m_states = nullptr;
    QWidget *m_loadingPage = nullptr;
    QWidget *m_errorPage = nullptr;
    QLabel *m_errorText = nullptr;
    QWidget *m_noPagesPage = nullptr;
    QWidget *m_contentPage = nullptr;
    ConnectionLostBanner *m_banner = nullptr;
    DashboardHeader *m_header = nullptr;
    QWidget *m_pageArea = nullptr;
    // QPointer is used rather than a raw pointer, so a destroyed canvas or overlay reads as null
    // instead of dangling.
    QPointer<DashboardCanvas> m_canvas;
    QPointer<PopupPageOverlay> m_popup;
    QPointer<DashboardCanvas> m_popupCanvas;
    std::optional<QString> m_shownPopupId;
};

} // namespace tamsorel
