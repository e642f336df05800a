/*
 * Runs the signed-in dashboard: it owns the gateway client and everything built on it, and a
 * stacked layout switches between the loading, error, no-pages and content pages. load applies an
 * initial project or fetches one. applyProject filters the project to the user, seeds the store
 * and picks the start page through DashboardNavigation, then fetches a snapshot and the user
 * before it subscribes the feed. Navigation changes go through m_navigation and then render.
 * render rebuilds the header and makes a new canvas only when the shown page id changes; store
 * changes only redraw. Background failures are logged, expired sessions go to handleAuthFailure,
 * and failed loads retry on a growing timer.
 */
#include "dashboard_screen.h"

#include "media/sink_audio_player.h"
#include "rendering/clipart_resolver.h"
#include "rendering/dashboard_canvas.h"
#include "rendering/intercom/missed_call_strips.h"
#include "rendering/panel_theme.h"
#include "rendering/panels/equipment_panel.h"
#include "rendering/panels/equipment_panels.h"
#include "rendering/popup_page_overlay.h"
#include "screens/popups/dashboard_device_popups.h"
#include "screens/root_navigator.h"
#include "screens/widgets/connection_lost_banner.h"
#include "screens/widgets/dashboard_header.h"
#include "screens/widgets/first_paint_watch.h"
#include "screens/widgets/page_slide_switcher.h"
#include "screens/widgets/progress_ring.h"
#include "screens/widgets/zoomable_canvas_area.h"
#include "services/actions/object_actions.h"
#include "services/calculator/system_values_calculator.h"
#include "services/demo/demo_gateway_client.h"
#include "services/gateway/error_message.h"
#include "services/gateway/gateway_client.h"
#include "services/gateway/gateway_errors.h"
#include "services/intercom/alert_sound_player.h"
#include "services/intercom/gateway_call_manager.h"
#include "services/live/live_value_feed.h"
#include "services/live/live_value_store.h"
#include "services/live/system_values.h"
#include "services/platform/platform_channels.h"
#include "services/platform/signal_wait.h"
#include "services/platform/startup_timeline.h"

#include <QApplication>
#include <QDebug>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace tamsorel {
namespace {

// An opaque ARGB dark grey, shared by the loading, error and no-pages pages.
constexpr QRgb kPlainBackground = 0xFF444444;

// Popup pages keep one dark look whatever panel they open over.
const PanelTheme kPopupTheme{QColor::fromRgba(0xFF444444), QColor::fromRgba(0xFF303030),
                             QColor::fromRgba(0xFF242424), QColor(Qt::white), std::nullopt};

// Without auto-fill a plain child QWidget would not paint its palette's Window colour.
void fillBackground(QWidget *widget, const QColor &color)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}

QWidget *plainPage(QWidget *parent, const QString &objectName)
{
    auto *page = new QWidget(parent);
    page->setObjectName(objectName);
    fillBackground(page, QColor::fromRgba(kPlainBackground));
    return page;
}

// A factory set in the environment takes precedence. Otherwise a GatewayCallManager rings through
// the environment's audio player factory or the sink player. The channel registry is the
// environment's when it is set, else the host's.
std::unique_ptr<CallManager> createCallManager(const DashboardEnvironment &environment, GatewayClient &client)
{
    ChannelRegistry &channels = environment.channels ? *environment.channels : hostChannels();
    if (environment.createCallManager)
        return environment.createCallManager(client, channels);
    GatewayCallManagerOptions options;
    options.createRingPlayer = environment.createAudioPlayer ? environment.createAudioPlayer : SinkAudioPlayer::factory();
    options.channels = &channels;
    return std::make_unique<GatewayCallManager>(client, callModeFor(client), std::move(options));
}

} // namespace

// The initialisers read m_client and m_store through their members, so those two must be declared
// before every member that uses them. m_isDemo is true only when the client is a
// DemoGatewayClient.
DashboardScreen::DashboardScreen(std::unique_ptr<GatewayClient> client, std::optional<ProjectConfig> initialProject,
                                 std::optional<QString> startPageRequest, DashboardEnvironment environment,
                                 QWidget *parent)
    : QWidget(parent),
      m_client(std::move(client)),
      m_isDemo(dynamic_cast<DemoGatewayClient *>(m_client.get()) != nullptr),
      m_environment(environment),
      m_timings(environment.timings),
      m_callManager(createCallManager(environment, *m_client)),
      m_alertSounds(std::make_unique<AlertSoundPlayer>(
          environment.createAudioPlayer ? environment.createAudioPlayer : SinkAudioPlayer::factory())),
      m_store(std::make_unique<LiveValueStore>()),
      m_feed(std::make_unique<LiveValueFeed>(*m_client, *m_store, m_client->context().clock, m_timings.feed)),
      m_systemValues(std::make_shared<SystemValues>()),
      m_popups(std::make_unique<DashboardDevicePopups>(*m_client, *m_store, *this)),
      m_pendingInitialProject(std::move(initialProject)),
      m_startPageRequest(std::move(startPageRequest))
{
    setObjectName(QStringLiteral("dashboard-screen"));
    buildStatePages();

    // Every store change redraws the shown page and the popup without building a new canvas.
    connect(m_store.get(), &LiveValueStore::changed, this, &DashboardScreen::redrawPages);
    // An auto-mode panel whose route keeps failing looks for the other one.
    m_feed->setAutoMode(m_client->settings().autoMode && !m_isDemo);
    connect(m_feed.get(), &LiveValueFeed::connectionLostChanged, this, &DashboardScreen::showConnectionLost);
    connect(m_feed.get(), &LiveValueFeed::projectUpdated, this, [this] { handleProjectUpdated(); });
    connect(m_feed.get(), &LiveValueFeed::sessionExpired, this, [this] { handleSessionExpired(); });
    connect(m_feed.get(), &LiveValueFeed::failoverRequested, this, [this] { maybeAutoFailover(); });
    connect(m_feed.get(), &LiveValueFeed::uiCommandReceived, this, &DashboardScreen::handleUiCommandEvent);
    connect(m_feed.get(), &LiveValueFeed::navigationRequested, this, &DashboardScreen::handleRemoteNavigate);

    // When a call rings, the call manager asks the screen to move to the intercom's page;
    // navigateForIntercomCall's result is passed back to it.
    m_callManager->setOnRingNavigate(
        [this](const QString &functionId, const QString &pageId) { return navigateForIntercomCall(functionId, pageId); });
    connect(m_callManager.get(), &CallManager::changed, this, &DashboardScreen::onCallStatusChanged);
    connect(m_callManager.get(), &CallManager::userMessage, this, &DashboardScreen::showMessage);
    // Ring polling starts before any project is loaded.
    m_callManager->startRingPolling();

    // The retry timer is single-shot and is restarted by showError with a longer interval each
    // time, so each failure schedules exactly one retry.
    m_loadRetryTimer.setSingleShot(true);
    connect(&m_loadRetryTimer, &QTimer::timeout, this, [this] { load(); });
    // Only configured here: applyProject starts it, so periodic refreshes begin with the first
    // project.
    m_refreshTimer.setInterval(m_timings.refreshInterval);
    connect(&m_refreshTimer, &QTimer::timeout, this, [this] { periodicRefresh(); });
    // Single-shot; resetInactivityTimer restarts it, here and after each applied project.
    m_inactivityTimer.setSingleShot(true);
    connect(&m_inactivityTimer, &QTimer::timeout, this, &DashboardScreen::handleInactivityTimeout);
    // Presses and wheel turns anywhere on the screen, children included,
    // count as activity.
    qApp->installEventFilter(this);
    resetInactivityTimer();

    markStartupStep("dashboard built");
    // load is started and not awaited; its outcome arrives later through applyProject or the error
    // page.
    load();
}

DashboardScreen::~DashboardScreen()
{
    // dispose does nothing on a second call, so this call is harmless after an earlier one.
    dispose();
    // The pages' parts use the client, the call manager and the system
    // values, which go with the members below: the parts go first.
    qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
}

// Guarded by m_disposed so it runs once. The event filter is removed first, so no further event
// reaches this screen as activity. The call manager is disconnected before it is disposed, so none
// of its last signals reaches a slot of this screen.
void DashboardScreen::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    qApp->removeEventFilter(this);
    m_inactivityTimer.stop();
    m_refreshTimer.stop();
    m_loadRetryTimer.stop();
    m_feed->stop();
    m_popups->closeAll();
    m_alertSounds->dispose();
    disconnect(m_callManager.get(), nullptr, this, nullptr);
    m_callManager->dispose();
    // For the demo this stops its value ticker as well.
    m_client->closeEventStream();
}

void DashboardScreen::buildStatePages()
{
    // Pages are added as loading, error, no-pages and content; showState selects them by widget,
    // so this order does not decide which is shown. Loading is shown until the first project or
    // error.
    m_states = new QStackedLayout(this);

    m_loadingPage = plainPage(this, QStringLiteral("dashboard-loading"));
    auto *loadingLayout = new QVBoxLayout(m_loadingPage);
    loadingLayout->addWidget(new ProgressRing(m_loadingPage), 0, Qt::AlignCenter);
    m_states->addWidget(m_loadingPage);

    m_errorPage = plainPage(this, QStringLiteral("dashboard-error"));
    auto *errorLayout = new QVBoxLayout(m_errorPage);
    errorLayout->addStretch(1);
    m_errorText = new QLabel(m_errorPage);
    m_errorText->setObjectName(QStringLiteral("dashboard-error-text"));
    m_errorText->setAlignment(Qt::AlignCenter);
    m_errorText->setWordWrap(true);
    QPalette errorPalette = m_errorText->palette();
    // White at alpha 178 of 255, about 70 % opacity.
    errorPalette.setColor(QPalette::WindowText, QColor(255, 255, 255, 178));
    m_errorText->setPalette(errorPalette);
    errorLayout->addWidget(m_errorText);
    auto *retry = new QPushButton(QStringLiteral("Retry"), m_errorPage);
    retry->setObjectName(QStringLiteral("dashboard-retry"));
    // Retry calls load directly; load stops the pending retry timer first, so the two do not both
    // run.
    connect(retry, &QPushButton::clicked, this, [this] { load(); });
    errorLayout->addWidget(retry, 0, Qt::AlignCenter);
    // The way out when the gateway has nothing to show: sign out, another
    // gateway, the demo.
    auto *settings = new QPushButton(QStringLiteral("Settings"), m_errorPage);
    settings->setObjectName(QStringLiteral("dashboard-error-settings"));
    connect(settings, &QPushButton::clicked, this, [this] { openSettings(); });
    errorLayout->addWidget(settings, 0, Qt::AlignCenter);
    errorLayout->addStretch(1);
    m_states->addWidget(m_errorPage);

    m_noPagesPage = plainPage(this, QStringLiteral("dashboard-no-pages"));
    auto *noPagesLayout = new QVBoxLayout(m_noPagesPage);
    auto *noPages = new QLabel(kNoPagesText, m_noPagesPage);
    noPages->setObjectName(QStringLiteral("dashboard-no-pages-text"));
    noPagesLayout->addWidget(noPages, 0, Qt::AlignCenter);
    m_states->addWidget(m_noPagesPage);

    m_contentPage = buildContentPage();
    m_states->addWidget(m_contentPage);
    m_states->setCurrentWidget(m_loadingPage);
}

QWidget *DashboardScreen::buildContentPage()
{
    // The header sits above the page area, which takes all the remaining height.
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("dashboard-content"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_header = new DashboardHeader(content);
    m_header->setOverlayHost(this);
    m_header->setCallManager(m_callManager.get());
    connect(m_header, &DashboardHeader::settingsRequested, this, [this] { openSettings(); });
    connect(m_header, &DashboardHeader::panelChosen, this, &DashboardScreen::navigateToPage);
    // The tab ids are read again on each choice, so the slide direction is measured against the
    // tabs shown now.
    connect(m_header, &DashboardHeader::subPageChosen, this,
            [this](const QString &id) { selectSubPage(DashboardNavigation::idsOf(m_navigation.currentSubPages()), id); });
    layout->addWidget(m_header);

    m_pageArea = new PageSlideSwitcher(content);
    m_pageArea->setObjectName(QStringLiteral("dashboard-page-area"));
    layout->addWidget(m_pageArea, 1);

    // Over the top of the page, outside the layout: a banner that pushed the
    // page down would lay every object out again, smaller, for as long as
    // the connection is down.
    m_banner = new ConnectionLostBanner(content);
    m_banner->hide();
    return content;
}

void DashboardScreen::showConnectionLost(bool lost)
{
    m_connectionLost = lost;
    updateBanner();
}

// A lost connection takes precedence over a stale project for the text: with both set, kText is
// shown. The banner is placed again each time it is shown, because the page area may have moved.
void DashboardScreen::updateBanner()
{
    const bool shown = m_connectionLost || m_staleProject;
    if (shown) {
        m_banner->setText(m_connectionLost ? ConnectionLostBanner::kText : ConnectionLostBanner::kStaleProjectText);
        placeBanner();
    }
    m_banner->setVisible(shown);
}

void DashboardScreen::placeBanner()
{
    // Spans the page area's width at the banner's preferred height, at the area's top; raise keeps
    // it above the page switcher.
    m_banner->setGeometry(QRect(m_pageArea->pos(), QSize(m_pageArea->width(), m_banner->sizeHint().height())));
    m_banner->raise();
}

QCoro::Task<> DashboardScreen::load()
{
    // Checked after each await: the screen may have been deleted while a fetch was pending, and no
    // member may be touched then.
    QPointer<DashboardScreen> self(this);
    // A panel that shows a project keeps showing it while it reloads, and
    // after a reload that failed.
    const bool reloading = m_hasProject;
    m_loadRetryTimer.stop();
    m_loading = true;
    m_errorMessage.reset();
    if (!reloading)
        showState(State::Loading);
    try {
        // A pending initial project is used once and then checked against the gateway in the
        // background; later loads fetch the project.
        if (m_pendingInitialProject) {
            ProjectConfig project = *m_pendingInitialProject;
            m_pendingInitialProject.reset();
            co_await applyProject(project);
            if (!self)
                co_return;
            refreshProjectInBackground();
        } else {
            ProjectConfig project = co_await m_client->fetchProject();
            if (!self)
                co_return;
            co_await applyProject(project);
        }
    } catch (const GatewayAuthException &) {
        if (self)
            handleAuthFailure();
        co_return;
    } catch (const std::exception &error) {
        if (self) {
            qWarning().noquote() << QStringLiteral("Project load failed: ") + tamsorel::errorMessage(error);
            // A reload keeps the shown project under a banner; a first load shows the error page
            // and schedules a retry.
            if (reloading)
                keepStaleProject(tamsorel::userErrorMessage(error));
            else
                showError(tamsorel::userErrorMessage(error));
        }
        co_return;
    }
    // Only a load that ends with a project resets the failure count that spaces out retries, and
    // clears the stale-project banner.
    if (self && m_hasProject) {
        m_loadFailures = 0;
        m_staleProject = false;
        updateBanner();
    }
}

QCoro::Task<> DashboardScreen::applyProject(ProjectConfig project)
{
    QPointer<DashboardScreen> self(this);
    const auto user = m_client->user();
    // Everything after this works on the user's view of the project; without a user the filter
    // gets an empty name.
    const ProjectConfig visible = project.visibleTo(user ? user->username : QString());
    // Panels report no display sensors until their readers exist.
    m_store->seed(visible, m_isDemo, false);

    std::optional<QString> startPageId = DashboardNavigation::defaultStartPageId(visible);
    // A reload (a project update, a renewed session) keeps the resident on
    // the page they were looking at, as long as the new project still has it.
    const QString shownPageId = m_navigation.currentPageId();
    if (m_hasProject && !shownPageId.isEmpty()) {
        const auto &pages = visible.navigationPages();
        const bool stillThere = std::any_of(pages.cbegin(), pages.cend(), [&](const NavigationPage &page) {
            return page.id() == shownPageId && !page.isPopup();
        });
        if (stillThere)
            startPageId = shownPageId;
    }
    // Marked as applied even when the request names nothing known, so it is never tried again on
    // later reloads. On the project it is applied to, it overrides the page kept from before.
    if (m_startPageRequest && !m_startPageApplied && !m_startPageRequest->trimmed().isEmpty()) {
        m_startPageApplied = true;
        if (auto requested = DashboardNavigation::requestedStartPageId(visible, *m_startPageRequest))
            startPageId = requested;
    }
    // Built again from the new project's sun times, replacing the previous calculator.
    m_calculator = std::make_unique<SystemValuesCalculator>(visible.sunTimes());
    m_refreshTimer.start();
    m_callManager->setIntercomDevices(visible.intercomDevices());
    m_callManager->setDefaultRingtone(visible.defaultRingtoneEnabled(), visible.defaultRingtoneId());

    // The actions are kept across projects and only told the new one, so the canvas callbacks keep
    // reaching the same object.
    if (m_actions)
        m_actions->setProject(visible);
    else
        m_actions = std::make_unique<ObjectActions>(*m_client, *m_store, visible, *this);

    m_navigation.show(visible, startPageId);
    m_resolver = std::make_shared<const ClipartResolver>(visible.clipartLibrary());
    m_hasProject = true;
    m_loading = false;
    // The new project may bring new clipart: its page gets a new canvas.
    m_canvas = nullptr;
    delete m_popup;
    // Clearing the shown popup id makes syncPopup, reached through render, treat any popup page
    // still open as new and build it again on the new project.
    m_shownPopupId.reset();
    updateLocalSystemValues();
    // Hands the panel's values to the objects before the first draw.
    m_store->applySnapshot(QJsonObject());
    render();
    // Emitted before the snapshot and the user arrive, once the first frame of the new project is
    // drawn.
    Q_EMIT projectApplied();

    // The user's refresh runs beside the snapshot; the inactivity rule
    // needs the user it brings.
    QCoro::Task<> userRefresh = refreshUser();
    try {
        // A failed snapshot is only logged: the page keeps the seeded values, and the feed still
        // subscribes below.
        const QJsonObject snapshot = co_await m_client->fetchInitialSnapshot();
        if (!self)
            co_return;
        m_store->applySnapshot(snapshot);
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        qWarning().noquote() << QStringLiteral("Initial snapshot fetch failed: ") + tamsorel::errorMessage(error);
    }
    // refreshUser handles its own failures, so this await does not throw.
    co_await userRefresh;
    if (!self)
        co_return;
    // The feed subscribes only after the snapshot and the user, so the stream starts on top of the
    // seeded values.
    resetInactivityTimer();
    m_feed->subscribe();
}

// Failures never escape: an expired session goes to handleAuthFailure, and any other error is
// ignored.
QCoro::Task<> DashboardScreen::refreshUser()
{
    QPointer<DashboardScreen> self(this);
    try {
        co_await m_client->fetchCurrentUser();
    } catch (const GatewayAuthException &) {
        if (self)
            handleAuthFailure();
    } catch (const std::exception &) {
        // The user already known stays; the next apply tries again.
    }
}

QCoro::Task<> DashboardScreen::refreshProjectInBackground()
{
    QPointer<DashboardScreen> self(this);
    try {
        ProjectConfig project = co_await m_client->fetchProject();
        // Skips the apply, and the new canvas it would bring, unless m_client->projectChanged() is
        // true.
        if (!self || !m_client->projectChanged())
            co_return;
        co_await applyProject(project);
    } catch (...) {
        if (self)
            handleBackgroundFailure(std::current_exception(), QStringLiteral("Background project refresh failed: "));
    }
}

// Staleness is checked on every tick, even before a project exists; the rest needs a project.
// Sun-based values are recomputed from the clock before the snapshot is fetched.
QCoro::Task<> DashboardScreen::periodicRefresh()
{
    QPointer<DashboardScreen> self(this);
    m_feed->checkStaleness();
    if (!m_hasProject)
        co_return;
    updateLocalSystemValues();
    try {
        // The empty snapshot puts the panel's own values back before the
        // gateway's arrive.
        const QJsonObject none;
        m_store->applySnapshot(none);
        const QJsonObject snapshot = co_await m_client->fetchInitialSnapshot();
        if (!self)
            co_return;
        m_store->applySnapshot(snapshot);
        // The gateway answers again while the stream is still waiting out
        // its back-off: it is back, so is the stream.
        if (m_feed->connectionLost())
            m_feed->subscribe();
    } catch (...) {
        if (self)
            handleBackgroundFailure(std::current_exception(), QStringLiteral("Periodic snapshot refresh failed: "));
    }
}

void DashboardScreen::updateLocalSystemValues()
{
    // Nothing is computed before the first project has made a calculator.
    if (!m_calculator)
        return;
    // Without coordinates the map is empty: objects keep the texts they have.
    const SystemValueMap values = m_calculator->compute(m_client->context().clock->now());
    if (!values.isEmpty())
        m_store->setLocalSystemValues(values);
}

// What the user did not ask for and need not see: an expired session is
// renewed, anything else only goes to the log.
void DashboardScreen::handleBackgroundFailure(std::exception_ptr failure, const QString &logPrefix)
{
    // Rethrowing recovers the exception's type from the exception_ptr. The auth type is caught
    // first to tell it apart, and anything not derived from std::exception is logged as unknown.
    try {
        std::rethrow_exception(failure);
    } catch (const GatewayAuthException &) {
        handleAuthFailure();
    } catch (const std::exception &error) {
        qWarning().noquote() << logPrefix + tamsorel::errorMessage(error);
    } catch (...) {
        qWarning().noquote() << logPrefix + QStringLiteral("unknown error");
    }
}

QCoro::Task<> DashboardScreen::handleProjectUpdated()
{
    // m_updatingProject drops further update signals while one update is settling or retrying.
    if (m_updatingProject)
        co_return;
    QPointer<DashboardScreen> self(this);
    m_updatingProject = true;
    showToast(QStringLiteral("Gateway project changed. Updating..."));
    const std::chrono::milliseconds settle = m_timings.projectUpdateSettle;
    co_await sleepFor(settle);
    // A panel with pages keeps them and keeps trying, ever more slowly; one
    // without pages hands over to its error page, which retries by itself.
    for (int attempt = 1; self && !m_disposed; ++attempt) {
        co_await load();
        if (!self || !m_errorMessage || !m_hasProject)
            break;
        const std::chrono::milliseconds pause = std::min(m_timings.projectUpdateRetryStep * attempt,
                                                         m_timings.longestLoadRetry);
        co_await sleepFor(pause);
    }
    if (self)
        m_updatingProject = false;
}

void DashboardScreen::showState(State state)
{
    switch (state) {
    case State::Loading:
        m_states->setCurrentWidget(m_loadingPage);
        break;
    case State::Error:
        m_states->setCurrentWidget(m_errorPage);
        break;
    case State::NoPages:
        m_states->setCurrentWidget(m_noPagesPage);
        break;
    case State::Project:
        m_states->setCurrentWidget(m_contentPage);
        break;
    }
}

// Each failure lengthens the next automatic retry by one step until longestLoadRetry caps it:
// after 1, 2 and 3 failures the waits are one, two and three steps. Only a load that ends with a
// project resets the count.
void DashboardScreen::showError(const QString &text)
{
    m_errorMessage = text;
    m_loading = false;
    m_errorText->setText(text);
    showState(State::Error);
    // Nobody may be at the panel to press Retry.
    ++m_loadFailures;
    if (!m_disposed)
        m_loadRetryTimer.start(std::min(m_timings.projectUpdateRetryStep * m_loadFailures, m_timings.longestLoadRetry));
}

// The shown pages and the timers are left as they are; only the banner is raised. m_errorMessage
// tells handleProjectUpdated to try again, and m_loadFailures is not counted up.
void DashboardScreen::keepStaleProject(const QString &text)
{
    m_errorMessage = text;
    m_loading = false;
    m_staleProject = true;
    updateBanner();
}

// Each callback reads m_actions when the user acts, not when the canvas is made, so it reaches the
// project set last through setProject.
CanvasCallbacks DashboardScreen::canvasCallbacks()
{
    CanvasCallbacks callbacks;
    callbacks.onObjectTap = [this](const SmartObject &object) {
        if (m_actions)
            m_actions->handleObjectTap(object);
    };
    callbacks.onSwitchPressStart = [this](const SmartObject &object) {
        if (m_actions)
            m_actions->handleSwitchPressStart(object);
    };
    callbacks.onSwitchPressEnd = [this](const SmartObject &object) {
        if (m_actions)
            m_actions->handleSwitchPressEnd(object);
    };
    return callbacks;
}

CanvasServices DashboardScreen::canvasServices() const
{
    CanvasServices services;
    services.client = m_client.get();
    services.callManager = m_callManager.get();
    services.systemValues = m_systemValues;
    services.clock = m_client->context().clock;
    services.clipart = m_resolver;
    services.solarCapacityKw = m_navigation.project().solarCapacityKw();
    services.gensetCapacityKw = m_navigation.project().gensetCapacityKw();
    services.acUnits = m_navigation.project().acUnits();
    services.wateringManager = m_navigation.project().wateringManager();
    // The QPointer makes the callback do nothing once the screen is gone. The const_cast is needed
    // because QPointer takes a non-const pointer. The change is written into m_navigation's
    // project, so canvases made later see it.
    services.wateringConfigChanged = [self = QPointer<DashboardScreen>(const_cast<DashboardScreen *>(this))](
                                         const WateringManagerConfig &config) {
        if (self)
            self->m_navigation.updateProject(self->m_navigation.project().withWateringManager(config));
    };
    services.showMessage = [](const QString &text) {
        if (RootNavigator *navigator = RootNavigator::current())
            navigator->showMessage(text);
    };
    // Without a navigator the dialog is deleted, so it is not left without an owner.
    services.showDialog = [](QDialog *dialog) {
        if (RootNavigator *navigator = RootNavigator::current())
            navigator->showOverlay(dialog);
        else
            delete dialog;
    };
    return services;
}

DashboardCanvas *DashboardScreen::createCanvas(QWidget *parent)
{
    // The page objects' equipment panels and missed-call strips come from these factories.
    auto *canvas = new DashboardCanvas(canvasServices(), canvasCallbacks(), parent);
    canvas->setPanelFactory(&createEquipmentPanel);
    canvas->setMissedCallStripFactory(&createMissedCallStrip);
    return canvas;
}

void DashboardScreen::render()
{
    // Without any page, the no-pages state is shown and nothing else is touched.
    const NavigationPage *topLevel = m_navigation.currentTopLevelPage();
    if (!topLevel) {
        showState(State::NoPages);
        return;
    }
    // The theme comes from the top-level page, so every sub-page of a panel shares its colours.
    const PanelTheme theme = PanelTheme::forPanel(*topLevel);
    PanelThemeScope::set(m_contentPage, theme);
    fillBackground(m_pageArea, theme.background);

    m_header->setClipart(m_resolver);
    DashboardHeaderState header;
    header.topLevelPage = *topLevel;
    header.panels = m_navigation.panels();
    header.subPages = m_navigation.currentSubPages();
    // currentPage cannot be null here: a top-level page exists only when the project has pages.
    header.currentPageId = m_navigation.currentPage()->id();
    header.theme = theme;
    if (const auto warning = m_uiCommands.headerWarningColor())
        header.warningColor = QColor::fromRgba(*warning);
    m_header->setState(header);

    // Every page shown gets a fresh area, so zoom never carries over.
    const bool pageChanged = !m_canvas || m_canvas->page().id() != m_navigation.currentPage()->id();
    if (pageChanged) {
        // The first canvas arrives with no slide; later ones slide the way the last tab change
        // went.
        const int direction = m_canvas ? m_navigation.slideDirection() : 0;
        const bool firstPage = !m_canvas;
        m_canvas = createCanvas();
        // Only the first canvas of this screen reports the first dashboard frame.
        if (firstPage)
            onFirstPaint(m_canvas, &markFirstDashboardFrame);
        m_area = new ZoomableCanvasArea(m_canvas);
        // In place first, so the page is laid out once, at its real size.
        m_pageArea->showPage(m_area, direction);
        redrawPages();
    } else {
        redrawPages();
    }
    showState(State::Project);
}

// Runs on every store change. The system values go into the shared holder that canvases read, and
// the current page is set with its objects, minus those hidden by remote commands, under the
// top-level page's display profile and orientation. It ends by syncing the popup.
void DashboardScreen::redrawPages()
{
    m_systemValues->set(m_store->systemValues());
    if (m_canvas) {
        const NavigationPage *current = m_navigation.currentPage();
        const NavigationPage *topLevel = m_navigation.currentTopLevelPage();
        if (current && topLevel) {
            m_canvas->setPage(current->withObjects(shownObjects(current->id())), topLevel->displayProfile(),
                              topLevel->orientation());
        }
    }
    syncPopup();
}

// Works in two steps. When the wanted popup id differs from the one built, the old overlay goes
// and a new frame, canvas and overlay are built in the fixed popup theme. Then, in any case, the
// popup canvas gets the page's current objects. An id that names no page is still recorded, so
// nothing is built again until the id changes.
void DashboardScreen::syncPopup()
{
    const std::optional<QString> wanted = m_navigation.openPopupPageId();
    if (wanted != m_shownPopupId) {
        if (m_popup) {
            m_popup->hide();
            m_popup->deleteLater();
        }
        m_popup = nullptr;
        m_popupCanvas = nullptr;
        m_shownPopupId = wanted;
        const NavigationPage *page = wanted ? m_navigation.page(*wanted) : nullptr;
        if (!page)
            return;
        auto *frame = new QWidget;
        frame->setObjectName(QStringLiteral("popup-page-area"));
        fillBackground(frame, kPopupTheme.background);
        PanelThemeScope::set(frame, kPopupTheme);
        auto *frameLayout = new QVBoxLayout(frame);
        frameLayout->setContentsMargins(0, 0, 0, 0);
        m_popupCanvas = createCanvas(frame);
        frameLayout->addWidget(m_popupCanvas);
        // The overlay's close action goes through closePopupPage, so the navigation's state and
        // the overlay stay in step.
        m_popup = new PopupPageOverlay(page->name(), page->popupSizePercent(), [this] { closePopupPage(); }, frame,
                                       this);
        m_popup->show();
        m_popup->raise();
    }
    if (!m_popupCanvas || !m_shownPopupId)
        return;
    const NavigationPage *page = m_navigation.page(*m_shownPopupId);
    if (!page)
        return;
    // A popup sub-page is laid out with its parent's display profile and orientation; a top-level
    // popup, or one whose parent is missing, uses its own.
    const NavigationPage *layoutPage = page->isSubPage() ? m_navigation.page(*page->parentPageId()) : nullptr;
    if (!layoutPage)
        layoutPage = page;
    m_popupCanvas->setPage(page->withObjects(shownObjects(page->id())), layoutPage->displayProfile(),
                           layoutPage->orientation());
}

void DashboardScreen::navigateToPage(const QString &pageId)
{
    // Ignored before the first project; render runs only when the navigation reports a change.
    if (m_hasProject && m_navigation.navigateToPage(pageId))
        render();
}

void DashboardScreen::goBackToPreviousPage()
{
    if (m_navigation.goBackToPreviousPage())
        render();
}

void DashboardScreen::selectSubPage(const QStringList &subPageIds, const QString &id)
{
    if (m_navigation.selectSubPage(subPageIds, id))
        render();
}

void DashboardScreen::swipeToAdjacentPage(const QStringList &subPageIds, const QString &currentId, int delta)
{
    // With one tab or none nothing swipes, and a step past either end does nothing.
    if (subPageIds.size() < 2)
        return;
    if (const auto target = DashboardNavigation::adjacentPageId(subPageIds, currentId, delta))
        selectSubPage(subPageIds, *target);
}

void DashboardScreen::closePopupPage()
{
    // Only syncPopup is needed: closing a popup leaves the shown page, the header and the canvas
    // as they are.
    if (m_navigation.closePopup())
        syncPopup();
}

void DashboardScreen::openPopup(const PopupRequest &request)
{
    m_popups->open(request);
}

void DashboardScreen::showMessage(const QString &text)
{
    showToast(text);
}

void DashboardScreen::showToast(const QString &text)
{
    // Without a current RootNavigator the message is dropped.
    if (RootNavigator *navigator = RootNavigator::current())
        navigator->showMessage(text);
}

bool DashboardScreen::isPageHidden(const QString &pageId) const
{
    return m_navigation.isHidden(pageId);
}

// Objects hidden by remote UI commands are removed only from this list, so showing them again
// needs no reload.
QList<SmartObject> DashboardScreen::shownObjects(const QString &pageId) const
{
    QList<SmartObject> objects = m_store->pageObjects(pageId);
    const QSet<QString> &hidden = m_uiCommands.hiddenObjectIds();
    if (!hidden.isEmpty())
        objects.removeIf([&hidden](const SmartObject &object) { return hidden.contains(object.id()); });
    return objects;
}

} // namespace tamsorel
