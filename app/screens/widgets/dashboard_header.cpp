/*
 * Lays out the dashboard's top bar from left to right: a panel selector, a scrolling strip of
 * sub-page tabs, then, after a painted divider, the logo, the call status icon, a clock and a
 * settings button. setState takes a whole DashboardHeaderState. It rebuilds the tabs only when the
 * sub-page ids or the theme change, and it applies insets, colours and the checked tab. The
 * selector toggles a panel list laid over the overlay host, whose full-size layer closes it on a
 * tap outside. Choices leave through the subPageChosen, panelChosen and settingsRequested signals,
 * and a single-shot timer re-arms itself to refresh the clock each minute.
 */
#include "dashboard_header.h"

#include "rendering/clipart_resolver.h"
#include "screens/widgets/call_status_icon.h"
#include "screens/widgets/header_buttons.h"
#include "screens/widgets/scrolling_tab_strip.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

namespace tamsorel {
namespace {

constexpr int kPanelListWidth = 280;
// Also used by paintEvent to find the divider's x from the logo's left edge.
constexpr int kActionsPadding = 12;

// Covers the host under the open list so a tap beside the list closes it.
class PanelListLayer final : public QWidget {
public:
    // Takes the host's rect once, when it is created; later resizes of the host are not followed.
    PanelListLayer(QWidget *host, std::function<void()> onOutsideTap)
        : QWidget(host), m_onOutsideTap(std::move(onOutsideTap))
    {
        setObjectName(QStringLiteral("panel-list"));
        setGeometry(host->rect());
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // Accepted so the press does not also reach the host under the layer.
        event->accept();
        m_onOutsideTap();
    }

private:
    std::function<void()> m_onOutsideTap;
};

} // namespace

DashboardHeader::DashboardHeader(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("dashboard-header"));
    setFixedHeight(kHeight);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_selector = new PanelSelector(this);
    connect(m_selector, &QAbstractButton::clicked, this, [this] {
        if (isPanelListOpen())
            closePanelList();
        else
            openPanelList();
    });
    layout->addWidget(m_selector);

    m_tabs = new ScrollingTabStrip(this);
    // The tabs take what is left and scroll; they never squeeze the selector.
    m_tabs->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    layout->addWidget(m_tabs, 1);

    // The actions, after the divider that paintEvent draws at their left.
    layout->addSpacing(kActionsPadding);
    m_logo = new HeaderLogo(this);
    layout->addWidget(m_logo);
    layout->addSpacing(12);
    m_callStatus = new CallStatusIcon(this);
    layout->addWidget(m_callStatus);
    layout->addSpacing(8);

    m_clock = new QLabel(this);
    m_clock->setObjectName(QStringLiteral("header-clock"));
    m_clock->setStyleSheet(QStringLiteral("background: transparent;"));
    QFont clockFont = m_clock->font();
    clockFont.setPixelSize(13);
    m_clock->setFont(clockFont);
    layout->addWidget(m_clock);
    layout->addSpacing(4);

    m_settings = new SettingsButton(this);
    connect(m_settings, &QAbstractButton::clicked, this, &DashboardHeader::settingsRequested);
    layout->addWidget(m_settings);
    layout->addSpacing(8);

    // Single-shot, because updateClock arms it again with a fresh delay each time.
    m_clockTimer = new QTimer(this);
    m_clockTimer->setSingleShot(true);
    // A coarse timer may fire seconds late over a minute.
    m_clockTimer->setTimerType(Qt::PreciseTimer);
    connect(m_clockTimer, &QTimer::timeout, this, &DashboardHeader::updateClock);
    updateClock();
    applyColors();
}

DashboardHeader::~DashboardHeader()
{
    // The list's layer is a child of the overlay host, not of the header, and its callback
    // captures this, so the layer must go along with the header.
    closePanelList();
}

void DashboardHeader::setClipart(std::shared_ptr<const ClipartResolver> resolver)
{
    m_resolver = std::move(resolver);
}

void DashboardHeader::setOverlayHost(QWidget *host)
{
    m_overlayHost = host;
}

void DashboardHeader::setCallManager(CallManager *manager)
{
    m_callStatus->setCallManager(manager);
}

QColor DashboardHeader::backgroundColor() const
{
    return m_state.warningColor.value_or(m_state.theme.header);
}

void DashboardHeader::setState(const DashboardHeaderState &state)
{
    const bool tabsChanged = [&] {
        // Compares the count, the theme and each id in order. Pages with the same ids and a new
        // title do not cause a rebuild.
        if (state.subPages.size() != m_state.subPages.size() || !(state.theme == m_state.theme))
            return true;
        for (qsizetype i = 0; i < state.subPages.size(); ++i) {
            if (state.subPages.at(i).id() != m_state.subPages.at(i).id())
                return true;
        }
        return false;
    }();
    m_state = state;
    // Without a top-level page the selector keeps showing what it showed before.
    if (state.topLevelPage) {
        const auto icon = m_resolver ? m_resolver->picture(state.topLevelPage->clipartId()) : nullptr;
        m_selector->setPanel(*state.topLevelPage, icon, state.theme);
    }
    applyColors();
    // The larger side inset is used on both sides to keep the bar symmetric. A 24 px top inset
    // makes the bar kHeight + 24 tall, with the content below the inset.
    const int side = std::max(state.insets.left(), state.insets.right());
    setFixedHeight(kHeight + state.insets.top());
    layout()->setContentsMargins(side, state.insets.top(), side, 0);

    if (tabsChanged)
        rebuildTabs();
    // Stays -1 if no sub-page matches, which unchecks every tab; if ids repeat, the last match
    // wins.
    int selected = -1;
    for (qsizetype i = 0; i < state.subPages.size(); ++i) {
        if (state.subPages.at(i).id() == state.currentPageId)
            selected = int(i);
    }
    const QList<QWidget *> tabs = m_tabs->tabs();
    for (qsizetype i = 0; i < tabs.size(); ++i) {
        if (auto *tab = qobject_cast<PageTab *>(tabs.at(i)))
            tab->setChecked(i == selected);
    }
    m_tabs->setSelectedIndex(selected);
    // Closed so an open list does not keep showing panels from the old state.
    if (isPanelListOpen())
        closePanelList();
    update();
}

void DashboardHeader::rebuildTabs()
{
    QList<QWidget *> tabs;
    for (const NavigationPage &page : m_state.subPages) {
        auto *tab = new PageTab(page, m_state.theme, m_tabs);
        const QString id = page.id();
        // The id is captured by value, so the lambda does not depend on the page list after a
        // later setState.
        connect(tab, &QAbstractButton::clicked, this, [this, id] { Q_EMIT subPageChosen(id); });
        tabs.append(tab);
    }
    m_tabs->setTabs(tabs);
}

void DashboardHeader::applyColors()
{
    const QColor foreground = m_state.theme.foreground;
    QPalette clockPalette = m_clock->palette();
    clockPalette.setColor(QPalette::WindowText, foreground);
    m_clock->setPalette(clockPalette);
    m_callStatus->setForeground(foreground);
    m_settings->setForeground(foreground);
    m_tabs->setColors(backgroundColor(), foreground);
}

void DashboardHeader::openPanelList()
{
    // Does nothing without an overlay host, so a click on the selector is then ignored.
    if (isPanelListOpen() || !m_overlayHost)
        return;
    auto *layer = new PanelListLayer(m_overlayHost, [this] { closePanelList(); });
    m_panelList = layer;

    auto *frame = new QScrollArea(layer);
    frame->setObjectName(QStringLiteral("panel-list-frame"));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frame->setWidgetResizable(true);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, m_state.theme.header);
    frame->setPalette(palette);
    frame->setAutoFillBackground(true);
    auto *shadow = new QGraphicsDropShadowEffect(frame);
    shadow->setBlurRadius(24);
    shadow->setOffset(0, 6);
    shadow->setColor(QColor(0, 0, 0, 140));
    frame->setGraphicsEffect(shadow);

    auto *rows = new QWidget;
    rows->setPalette(palette);
    rows->setAutoFillBackground(true);
    auto *rowLayout = new QVBoxLayout(rows);
    rowLayout->setContentsMargins(0, 6, 0, 6);
    rowLayout->setSpacing(0);
    const QString currentPanelId = m_state.topLevelPage ? m_state.topLevelPage->id() : QString();
    for (const NavigationPage &panel : m_state.panels) {
        const auto icon = m_resolver ? m_resolver->picture(panel.clipartId()) : nullptr;
        auto *row = new PanelRow(panel, icon, m_state.theme, rows);
        row->setChecked(panel.id() == currentPanelId);
        const QString id = panel.id();
        connect(row, &QAbstractButton::clicked, this, [this, id] {
            // Closed first; deleteLater lets this row's click handler finish before the layer is
            // gone.
            closePanelList();
            Q_EMIT panelChosen(id);
        });
        rowLayout->addWidget(row);
    }
    rowLayout->addStretch(1);
    frame->setWidget(rows);

    // The selector's top-left in host coordinates, moved down by kHeight. With a top inset the
    // selector already sits below it, so the list starts at the bar's lower edge.
    const QPoint origin = mapTo(m_overlayHost, m_selector->geometry().topLeft()) + QPoint(0, kHeight);
    // Each row is PanelRow::kHeight, plus 12 for the 6 px margins above and below. The limit is
    // the host's height minus 86, but never less than 100: a 600 px host allows 514, and a 150 px
    // host still allows 100.
    const int wanted = int(m_state.panels.size()) * PanelRow::kHeight + 12;
    const int limit = std::max(100, m_overlayHost->height() - 86);
    frame->setGeometry(origin.x(), origin.y(), kPanelListWidth, std::min(wanted, limit));
    layer->show();
    layer->raise();
}

void DashboardHeader::closePanelList()
{
    // deleteLater, not delete, since this can be called from the layer's own mouse handler or from
    // a row's click.
    if (m_panelList)
        m_panelList->deleteLater();
    m_panelList.clear();
}

QString DashboardHeader::clockText(const QTime &time)
{
    // Hour 0 shows 12 AM, 12 shows 12 PM, and 13 shows 1 PM.
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(hour)
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() >= 12 ? QStringLiteral("PM") : QStringLiteral("AM"));
}

void DashboardHeader::updateClock()
{
    const QTime now = QTime::currentTime();
    m_clock->setText(clockText(now));
    // The clock shows minutes, so it wakes once a minute, just after the
    // minute turns; scheduled afresh each time, it follows a clock that is
    // set while it waits within a minute.
    const int intoMinute = now.second() * 1000 + now.msec();
    // At 10:15:42.300, intoMinute is 42300, so the timer fires in 17720 ms, 20 ms after 10:16
    // begins.
    m_clockTimer->start(60000 - intoMinute + 20);
}

void DashboardHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A warning colour in the state overrides the theme's header colour.
    painter.fillRect(rect(), backgroundColor());
    painter.setPen(QPen(m_state.theme.divider, 1));
    // The divider between the tabs and the actions, across the bar below the inset.
    const qreal x = m_logo->geometry().left() - kActionsPadding + 0.5;
    const int top = m_state.insets.top();
    painter.drawLine(QPointF(x, top + 14), QPointF(x, height() - 14));
}

} // namespace tamsorel
