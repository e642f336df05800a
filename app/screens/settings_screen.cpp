/*
 * Builds a settings dialog that paints a dim backdrop over its whole area and centres a rounded
 * panel in it, holding a header, a tab bar and a scroll area. Selecting a tab builds that tab's
 * page anew and hands it to the scroll area, which deletes the page shown before. The Device tab
 * is offered only when m_deviceServices.any() holds, using availability sampled once at
 * construction. show() opens the dialog through the navigator as an overlay and finishes when it
 * closes; back, close and a tap outside the panel all reject it. The panel height is measured once
 * per dialog size, so switching tabs does not move the tab bar.
 */
#include "settings_screen.h"

#include "client_build.h"
#include "rendering/bundled_fonts.h"
#include "screens/app_theme.h"
#include "screens/connection_screen.h"
#include "screens/root_navigator.h"
#include "screens/widgets/connection_mode_selector.h"
#include "services/demo/demo_gateway_client.h"
#include "media/sink_audio_player.h"
#include "screens/device/audio_volume_controls.h"
#include "screens/device/bezel_led_controls.h"
#include "screens/device/display_light_controls.h"
#include "screens/device/speaker_test_button.h"
#include "services/device/audio_volume.h"
#include "services/device/bezel_led.h"
#include "services/device/display_light.h"
#include "services/gateway/gateway_client.h"
#include "services/intercom/call_manager.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>


namespace tamsorel {

namespace {

// A Qt resource path; if the picture fails to load, the header keeps an empty 40 px slot in its
// place.
const QString kAppIconPath = QStringLiteral(":/assets/images/tamsorel-icon.png");
// Black at 54 %.
const QColor kBackdrop(0, 0, 0, 138);
// The panel takes 94 % of the dialog's width and 90 % of its height, capped at 640 by 820; at
// 1280×800 that gives 640 wide and at most 720 tall.
constexpr int kMaxPanelWidth = 640;
constexpr int kMaxPanelHeight = 820;
constexpr qreal kMaxWidthShare = 0.94;
constexpr qreal kMaxHeightShare = 0.90;

// The warning pair colours the Sign Out button's text, icon and background.
const QColor kWarningText(0xFF, 0x6B, 0x66);
const QColor kWarningBackground(0x4A, 0x24, 0x26);

QString platformName()
{
#ifdef Q_OS_WIN
    // Chosen at compile time; every build that is not Windows reports Linux.
    return QStringLiteral("Windows");
#else
    return QStringLiteral("Linux");
#endif
}

// "Signed in as" → "signed-in-as": the stable part of an objectName.
QString slug(const QString &text)
{
    // Compiled once as statics; each run of characters other than lowercase letters and digits
    // becomes a single dash, so non-ASCII letters turn into dashes too.
    static const QRegularExpression separators(QStringLiteral("[^a-z0-9]+"));
    static const QRegularExpression outerDashes(QStringLiteral("^-|-$"));
    // Lowercasing comes first because the class matches only lowercase; "Sign Out (Change
    // Connection)" becomes "sign-out-change-connection-", and the trailing dash is then removed.
    return text.toLower().replace(separators, QStringLiteral("-")).remove(outerDashes);
}

enum class Symbol { Chevron, Cross, BackArrow, LogOut, Play };

// Line symbols drawn on a 24-unit grid, so they match the theme's colours
// without shipping icon files.
QIcon symbolIcon(Symbol symbol, const QColor &color, int size = 24)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Scaling maps the 24-unit coordinates to the requested size: at 48 px every point and the 2.2
    // pen width are doubled.
    painter.scale(size / 24.0, size / 24.0);
    painter.setPen(QPen(color, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    switch (symbol) {
    case Symbol::Chevron:
        painter.drawPolyline(QPolygonF({{15, 5}, {8, 12}, {15, 19}}));
        break;
    case Symbol::Cross:
        painter.drawLine(QPointF(6, 6), QPointF(18, 18));
        painter.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    case Symbol::BackArrow:
        painter.drawLine(QPointF(19, 12), QPointF(5, 12));
        painter.drawPolyline(QPolygonF({{11, 6}, {5, 12}, {11, 18}}));
        break;
    case Symbol::LogOut:
        painter.drawPolyline(QPolygonF({{10, 4}, {5, 4}, {5, 20}, {10, 20}}));
        painter.drawLine(QPointF(10, 12), QPointF(20, 12));
        painter.drawPolyline(QPolygonF({{16, 8}, {20, 12}, {16, 16}}));
        break;
    case Symbol::Play:
        // Play is the only filled symbol; every other one is drawn as stroked lines.
        painter.setBrush(color);
        painter.drawPolygon(QPolygonF({{8, 5}, {19, 12}, {8, 19}}));
        break;
    }
    return QIcon(pixmap);
}

// A label whose text() stays whole while it paints only what fits, ending
// in an ellipsis.
class ElidedLabel final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // QLabel's own painting is replaced entirely: the text is drawn in the WindowText colour with
    // the label's alignment, so wrapping and rich text do not apply.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        const QRect box = contentsRect();
        painter.drawText(box, int(alignment()), fontMetrics().elidedText(text(), Qt::ElideRight, box.width()));
    }
};

// A plain row: the label on the left, the value on the right.
class SettingsRow final : public QWidget {
public:
    SettingsRow(const QString &label, const QString &value, const AppTheme &theme, QWidget *parent = nullptr)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("settings-row-") + slug(label));
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 6, 0, 6);
        layout->setSpacing(16);
        auto *name = new QLabel(label, this);
        name->setObjectName(QStringLiteral("settings-row-label"));
        name->setStyleSheet(QStringLiteral("color: %1;").arg(theme.onSurfaceVariant.name()));
        m_value = new ElidedLabel(value, this);
        m_value->setObjectName(QStringLiteral("settings-row-value"));
        m_value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // An Ignored horizontal policy lets the value shrink below its text width, which is what
        // makes the elision happen instead of the row widening.
        m_value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        m_value->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(theme.onSurface.name()));
        layout->addWidget(name);
        // Stretch 1 gives the value all the leftover width, while the name keeps its natural width
        // on the left.
        layout->addWidget(m_value, 1);
    }

    // Exposes the value label so a caller can change its text later, as the intercom status does.
    QLabel *valueLabel() const { return m_value; }

private:
    QLabel *m_value = nullptr;
};

// A titled group of rows on a raised band.
class SectionBand final : public QWidget {
public:
    SectionBand(const QString &title, const AppTheme &theme, QWidget *parent = nullptr)
        : QWidget(parent), m_theme(theme)
    {
        setObjectName(QStringLiteral("settings-section-") + slug(title));
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(18, 14, 18, 14);
        m_layout->setSpacing(4);
        auto *heading = new QLabel(title, this);
        heading->setObjectName(QStringLiteral("settings-section-title"));
        heading->setStyleSheet(
            QStringLiteral("color: %1; font-size: 14px; font-weight: 700;").arg(theme.primary.name()));
        m_layout->addWidget(heading);
    }

    // Rows are appended below the heading in the order they are added; the band owns each one.
    SettingsRow *addRow(const QString &label, const QString &value)
    {
        auto *row = new SettingsRow(label, value, m_theme, this);
        m_layout->addWidget(row);
        return row;
    }
    void addWidget(QWidget *widget) { m_layout->addWidget(widget); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_theme.surfaceContainer);
        // Fills the band's whole rectangle with a 16 px rounded shape in the container colour,
        // with no outline.
        painter.drawRoundedRect(QRectF(rect()), 16, 16);
    }

private:
    AppTheme m_theme;
    QVBoxLayout *m_layout = nullptr;
};

enum class ButtonStyle { Neutral, Warning };

QPushButton *wideButton(const QString &objectName, const QString &text, Symbol symbol, ButtonStyle style,
                        const AppTheme &theme, QWidget *parent)
{
    // Warning uses the fixed reddish pair; Neutral derives its background from the surface
    // container at 150 %, and the pressed state lightens either background by a further 130 %.
    const bool warning = style == ButtonStyle::Warning;
    const QColor foreground = warning ? kWarningText : theme.onSurface;
    const QColor background = warning ? kWarningBackground : theme.surfaceContainer.lighter(150);
    auto *button = new QPushButton(symbolIcon(symbol, foreground), text, parent);
    button->setObjectName(objectName);
    button->setIconSize(QSize(22, 22));
    button->setCursor(Qt::PointingHandCursor);
    // text-align left keeps the icon and text at the start of the wide button; the disabled state
    // dims only the text, to the outline colour.
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 14px;"
                                         " padding: 14px 18px; min-height: 24px; text-align: left;"
                                         " font-weight: 600; }"
                                         "QPushButton:pressed { background: %3; }"
                                         "QPushButton:disabled { color: %4; }")
                              .arg(background.name(), foreground.name(), background.lighter(130).name(),
                                   theme.outline.name()));
    return button;
}

QToolButton *headerButton(const QString &objectName, Symbol symbol, const AppTheme &theme, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setIcon(symbolIcon(symbol, theme.onSurface));
    button->setIconSize(QSize(24, 24));
    // A fixed 44 px square with a 22 px radius makes the pressed highlight a circle.
    button->setFixedSize(44, 44);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 22px; background: transparent; }"
                                         "QToolButton:pressed { background: %1; }")
                              .arg(theme.surfaceContainer.lighter(150).name()));
    return button;
}

// Sections are reparented to the page when added to its layout; the trailing stretch keeps them at
// the top, and an empty list gives a page with only the stretch.
QWidget *tabPage(const QList<QWidget *> &sections)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    for (QWidget *section : sections)
        layout->addWidget(section);
    layout->addStretch(1);
    return page;
}

} // namespace

// Demo mode is detected from the client's dynamic type, and device availability is sampled once
// here, so the set of tabs cannot change while the dialog is open.
SettingsScreen::SettingsScreen(RootNavigator &navigator, CallManager &callManager, GatewayClient &client,
                               QWidget *parent)
    : QDialog(parent),
      m_navigator(navigator),
      m_callManager(callManager),
      m_client(client),
      m_isDemo(dynamic_cast<DemoGatewayClient *>(&client) != nullptr),
      m_deviceServices{DisplayLight::instance().isAvailable(), BezelLed::instance().isAvailable(),
                       AudioVolume::instance().isKnownAvailable()}
{
    setObjectName(QStringLiteral("settings-screen"));
    // Automatic background filling is turned off; the backdrop comes only from paintEvent's
    // translucent fill.
    setAutoFillBackground(false);

    const AppTheme theme = AppTheme::dark();
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("settings-panel"));
    // WA_StyledBackground is what lets the stylesheet background and radius paint on a plain
    // QWidget.
    m_panel->setAttribute(Qt::WA_StyledBackground);
    m_panel->setPalette(theme.palette());
    m_panel->setFont(appFont());
    m_panel->setStyleSheet(QStringLiteral("QWidget#settings-panel { background: %1; border-radius: 24px; }"
                                          "QLabel { color: %2; }")
                               .arg(theme.surface.name(), theme.onSurface.name()));

    m_panelLayout = new QVBoxLayout(m_panel);
    m_panelLayout->setContentsMargins(20, 16, 20, 20);
    m_panelLayout->setSpacing(14);
    // The header and tab bar are built before anything is added to the layout; buildTabBar also
    // creates m_tabs, which selectTab needs.
    m_header = buildHeader();
    m_tabBar = buildTabBar();
    m_scroll = new QScrollArea(m_panel);
    m_scroll->setObjectName(QStringLiteral("settings-scroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The "QScrollArea > QWidget > QWidget" selector reaches the page inside the viewport and
    // keeps it transparent; zero-height add and sub lines remove the scroll arrows.
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"
                                           "QScrollBar:vertical { background: transparent; width: 6px; margin: 0; }"
                                           "QScrollBar::handle:vertical { background: %1; border-radius: 3px;"
                                           " min-height: 32px; }"
                                           "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical"
                                           " { height: 0; }")
                                .arg(theme.outline.name()));
    m_panelLayout->addWidget(m_header);
    m_panelLayout->addWidget(m_tabBar);
    m_panelLayout->addWidget(m_scroll, 1);

    connect(&m_callManager, &CallManager::changed, this, [this] {
        // The label exists only after the General tab was built in a mode other than Cloud, so
        // this check skips the update otherwise.
        if (m_sipStatus)
            m_sipStatus->setText(m_callManager.localSipStatusMessage());
    });
    // Called last, once m_scroll and m_tabs exist: it builds the General page and sizes the panel
    // for the first time.
    selectTab(SettingsTab::General);
}

SettingsScreen::~SettingsScreen() = default;

QCoro::Task<> SettingsScreen::show(RootNavigator &navigator, CallManager &callManager, GatewayClient &client)
{
    // Created without a parent; showOverlay reparents it to the top screen and deletes it once it
    // is closed.
    auto *dialog = new SettingsScreen(navigator, callManager, client);
    // Inside the window: a separate translucent window would turn the
    // dashboard black instead of dimming it on a panel without a compositor.
    co_await navigator.showOverlay(dialog);
}

QWidget *SettingsScreen::buildHeader()
{
    const AppTheme theme = AppTheme::dark();
    auto *header = new QWidget(m_panel);
    header->setObjectName(QStringLiteral("settings-header"));
    auto *layout = new QHBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    auto *back = headerButton(QStringLiteral("settings-back"), Symbol::Chevron, theme, header);
    auto *close = headerButton(QStringLiteral("settings-close"), Symbol::Cross, theme, header);
    // Back and close both reject; neither has any other navigation of its own.
    connect(back, &QToolButton::clicked, this, &QDialog::reject);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);

    // The icon keeps its place even when the picture is missing.
    auto *icon = new QLabel(header);
    icon->setObjectName(QStringLiteral("settings-app-icon"));
    icon->setFixedSize(40, 40);
    // When loaded, the picture is scaled into the 40×40 slot, keeping its aspect ratio.
    const QPixmap picture(kAppIconPath);
    if (!picture.isNull())
        icon->setPixmap(picture.scaled(icon->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));

    auto *title = new QLabel(QStringLiteral("Settings"), header);
    title->setObjectName(QStringLiteral("settings-title"));
    title->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: 700;"));
    auto *subtitle = new QLabel(QStringLiteral("Account, gateway connection, and app preferences."), header);
    subtitle->setObjectName(QStringLiteral("settings-subtitle"));
    subtitle->setWordWrap(true);
    subtitle->setStyleSheet(QStringLiteral("color: %1; font-size: 13px;").arg(theme.onSurfaceVariant.name()));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(title);
    titles->addWidget(subtitle);

    layout->addWidget(back);
    layout->addWidget(icon);
    layout->addLayout(titles, 1);
    // AlignTop keeps the close button level with the title when the subtitle wraps onto more
    // lines.
    layout->addWidget(close, 0, Qt::AlignTop);
    return header;
}

QWidget *SettingsScreen::buildTabBar()
{
    const AppTheme theme = AppTheme::dark();
    auto *bar = new QWidget(m_panel);
    bar->setObjectName(QStringLiteral("settings-tab-bar"));
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_tabs = new QButtonGroup(bar);

    // General always comes first and About last, with Device between them only when some device
    // service is available.
    QList<QPair<SettingsTab, QString>> tabs{{SettingsTab::General, QStringLiteral("General")}};
    if (m_deviceServices.any())
        tabs.append({SettingsTab::Device, QStringLiteral("Device")});
    tabs.append({SettingsTab::About, QStringLiteral("About")});

    for (const auto &[tab, text] : tabs) {
        auto *button = new QPushButton(text, bar);
        button->setObjectName(QStringLiteral("settings-tab-") + slug(text));
        button->setCheckable(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; border: none;"
                                             " border-radius: 18px; padding: 8px 18px; font-weight: 600; }"
                                             "QPushButton:checked { background: %2; color: %3; }")
                                  .arg(theme.onSurfaceVariant.name(), theme.primaryContainer.name(),
                                       theme.onPrimaryContainer.name()));
        // Using the enum value as the button id lets idClicked map straight back to a tab.
        m_tabs->addButton(button, int(tab));
        layout->addWidget(button);
    }
    layout->addStretch(1);
    // idClicked fires only on user clicks; when code calls selectTab, selectTab checks the
    // matching button itself.
    connect(m_tabs, &QButtonGroup::idClicked, this, [this](int id) { selectTab(SettingsTab(id)); });
    return bar;
}

void SettingsScreen::selectTab(SettingsTab tab)
{
    m_tab = tab;
    // A tab that has no button (Device when no service is available) leaves the check marks as
    // they were.
    if (QAbstractButton *button = m_tabs->button(int(tab)))
        button->setChecked(true);
    QWidget *page = nullptr;
    switch (tab) {
    case SettingsTab::General:
        page = buildGeneralTab();
        break;
    case SettingsTab::Device:
        page = buildDeviceTab();
        break;
    case SettingsTab::About:
        page = buildAboutTab();
        break;
    }
    page->setObjectName(QStringLiteral("settings-page"));
    m_scroll->setWidget(page); // deletes the page shown before
    // Placed after setWidget, so the measurement reads the height of the new page.
    placePanel();
}

QWidget *SettingsScreen::buildGeneralTab()
{
    const AppTheme theme = AppTheme::dark();
    auto *account = new SectionBand(QStringLiteral("Account"), theme);
    const std::optional<AppUser> user = m_client.user();
    // Without a user the row reads "Unknown".
    account->addRow(QStringLiteral("Signed in as"), user ? user->label() : QStringLiteral("Unknown"));
    // The Username row appears only when a non-empty display name is set and differs from the
    // username.
    if (user && user->displayName && !user->displayName->isEmpty() && *user->displayName != user->username)
        account->addRow(QStringLiteral("Username"), user->username);

    return tabPage({account, buildGatewaySection(), buildIntercomSection()});
}

QWidget *SettingsScreen::buildGatewaySection()
{
    const AppTheme theme = AppTheme::dark();
    auto *gateway = new SectionBand(QStringLiteral("Gateway"), theme);
    // In demo mode only a text row is shown, and m_modeSelector is never created here.
    if (m_isDemo) {
        gateway->addRow(QStringLiteral("Mode"), QStringLiteral("Demo - not connected to a gateway"));
    } else {
        auto *modeRow = new QWidget(gateway);
        modeRow->setObjectName(QStringLiteral("settings-connection-mode"));
        auto *modeLayout = new QVBoxLayout(modeRow);
        modeLayout->setContentsMargins(0, 6, 0, 6);
        modeLayout->setSpacing(8);
        auto *label = new QLabel(QStringLiteral("Connection Mode"), modeRow);
        label->setStyleSheet(QStringLiteral("color: %1;").arg(theme.onSurfaceVariant.name()));
        m_modeSelector = new ConnectionModeSelector(modeRow);
        // shownModeChoice reports Auto while m_pendingAuto is set, and otherwise the choice
        // derived from the client's settings.
        m_modeSelector->setChoice(shownModeChoice());
        connect(m_modeSelector, &ConnectionModeSelector::choiceSelected, this,
                [this](ConnectionModeChoice choice) { onModeChoiceSelected(choice); });
        auto *hint = new QLabel(kConnectionModeHint, modeRow);
        hint->setObjectName(QStringLiteral("settings-connection-mode-hint"));
        hint->setWordWrap(true);
        hint->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(theme.onSurfaceVariant.name()));
        modeLayout->addWidget(label);
        modeLayout->addWidget(m_modeSelector);
        modeLayout->addWidget(hint);
        gateway->addWidget(modeRow);

        // The gateway address row appears only in Local mode, showing the base URL through
        // ConnectionScreen::hostOnly.
        if (m_client.settings().mode == ConnectionMode::Local)
            gateway->addRow(QStringLiteral("Gateway Address"), ConnectionScreen::hostOnly(m_client.settings().localBaseUrl));
    }

    // There is one primary button either way: a neutral Exit Demo in demo mode, or the
    // warning-styled Sign Out otherwise; both lead to signOut().
    QPushButton *primary = m_isDemo
        ? wideButton(QStringLiteral("settings-exit-demo"), QStringLiteral("Exit Demo"), Symbol::BackArrow,
                     ButtonStyle::Neutral, theme, gateway)
        : wideButton(QStringLiteral("settings-sign-out"), QStringLiteral("Sign Out (Change Connection)"),
                     Symbol::LogOut, ButtonStyle::Warning, theme, gateway);
    connect(primary, &QPushButton::clicked, this, [this] { signOut(); });
    gateway->addWidget(primary);
    // Try Demo is offered only when the dialog is not already in demo mode.
    if (!m_isDemo) {
        auto *demo = wideButton(QStringLiteral("settings-try-demo"), QStringLiteral("Try Demo (no gateway needed)"),
                                Symbol::Play, ButtonStyle::Neutral, theme, gateway);
        connect(demo, &QPushButton::clicked, this, [this] { openDemo(); });
        gateway->addWidget(demo);
    }
    return gateway;
}

QWidget *SettingsScreen::buildIntercomSection()
{
    auto *intercom = new SectionBand(QStringLiteral("Intercom"), AppTheme::dark());
    // In Cloud mode the section returns early with a fixed status, so m_sipStatus is not set by
    // this call.
    if (m_client.settings().mode == ConnectionMode::Cloud) {
        intercom->addRow(QStringLiteral("Status"), QStringLiteral("Available (cloud session)"));
        return intercom;
    }
    // The value label is kept so that the CallManager::changed handler can refresh its text.
    m_sipStatus = intercom->addRow(QStringLiteral("Status"), m_callManager.localSipStatusMessage())->valueLabel();
    const std::optional<AppUser> user = m_client.user();
    // The note is added when there is no user or the user has no SIP credentials.
    if (!user || !user->hasSipCredentials())
        intercom->addRow(QStringLiteral("Note"), QStringLiteral("No SIP extension assigned to this user"));
    return intercom;
}

QWidget *SettingsScreen::buildDeviceTab()
{
    const AppTheme theme = AppTheme::dark();
    QList<QWidget *> sections;
    // Each section is added only for a service found available at construction.
    if (m_deviceServices.audio) {
        auto *audio = new SectionBand(QStringLiteral("Audio"), theme);
        // The output and input controls share the same AudioVolume instance.
        audio->addWidget(new AudioVolumeControls(AudioEndpoint::Output, AudioVolume::instance()));
        audio->addWidget(new AudioVolumeControls(AudioEndpoint::Input, AudioVolume::instance()));
        auto *test = new SpeakerTestButton(SinkAudioPlayer::factory());
        // A speaker test failure is reported as a navigator message at the bottom of the screen.
        connect(test, &SpeakerTestButton::failed, this, [this](const QString &text) { m_navigator.showMessage(text); });
        audio->addWidget(test);
        sections.append(audio);
    }
    if (m_deviceServices.displayLight) {
        auto *light = new SectionBand(QStringLiteral("Ambient light"), theme);
        light->addWidget(new DisplayLightControls(DisplayLight::instance()));
        sections.append(light);
    }
    if (m_deviceServices.bezelLed) {
        auto *led = new SectionBand(QStringLiteral("Display LED"), theme);
        led->addWidget(new BezelLedControls(BezelLed::instance()));
        sections.append(led);
    }
    return tabPage(sections);
}

QWidget *SettingsScreen::buildAboutTab()
{
    auto *about = new SectionBand(QStringLiteral("About"), AppTheme::dark());
    about->addRow(QStringLiteral("App"), QStringLiteral("Tamsorel"));
    about->addRow(QStringLiteral("Platform"), platformName());
    about->addRow(QStringLiteral("Version"), clientBuildLabel());
    return tabPage({about});
}

ConnectionModeChoice SettingsScreen::shownModeChoice() const
{
    // A pending Auto choice takes precedence over the saved settings.
    return m_pendingAuto ? ConnectionModeChoice::Auto : choiceOf(m_client.settings());
}

void SettingsScreen::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    placePanel();
}

void SettingsScreen::placePanel()
{
    // At 800×480 this gives a width of min(752, 640) = 640 and a height limit of min(432, 820) =
    // 432.
    const int panelWidth = std::min(int(width() * kMaxWidthShare), kMaxPanelWidth);
    const int maxHeight = std::min(int(height() * kMaxHeightShare), kMaxPanelHeight);
    // As tall as the tab needs, up to the limit; beyond it the tab scrolls.
    const QMargins margins = m_panelLayout->contentsMargins();
    const int innerWidth = panelWidth - margins.left() - margins.right();
    const auto heightAt = [innerWidth](const QWidget *widget) {
        if (!widget)
            return 0;
        // Widgets whose height depends on width, such as wrapped labels, are asked at the inner
        // width: 640 − 20 − 20 = 600 in the example above.
        return widget->hasHeightForWidth() ? widget->heightForWidth(innerWidth) : widget->sizeHint().height();
    };
    // Measured once per screen size, on the tab first shown: a panel that
    // changed its height with each tab would move the tab bar under the finger.
    if (m_panelHeight == 0 || m_panelMeasuredAt != size()) {
        // With a 60 px header, a 36 px tab bar and a 500 px page, wanted is 36 + 28 + 60 + 36 +
        // 500 = 660, which a 432 limit cuts to 432, so the page scrolls.
        const int wanted = margins.top() + margins.bottom() + 2 * m_panelLayout->spacing() + heightAt(m_header) +
                           heightAt(m_tabBar) + heightAt(m_scroll->widget());
        // The height is kept until the dialog size changes, so a shorter tab opened later leaves
        // empty space below its page and a taller one scrolls.
        m_panelHeight = std::min(wanted, maxHeight);
        m_panelMeasuredAt = size();
    }
    const QSize size(panelWidth, m_panelHeight);
    // The panel is centred in the dialog both ways.
    m_panel->setGeometry(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
}

void SettingsScreen::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The whole dialog is filled with the translucent backdrop; the panel, a child widget, paints
    // on top of it.
    painter.fillRect(rect(), kBackdrop);
}

void SettingsScreen::mousePressEvent(QMouseEvent *event)
{
    // A tap on the dimmed backdrop closes the dialog like the close button.
    if (!m_panel->geometry().contains(event->position().toPoint()) && !m_busy) {
        // While m_busy is set, outside taps fall through to QDialog's handling instead of closing
        // the dialog.
        reject();
        return;
    }
    QDialog::mousePressEvent(event);
}

} // namespace tamsorel
