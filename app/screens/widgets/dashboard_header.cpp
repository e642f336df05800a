#include "dashboard_header.h"

#include "rendering/clipart_resolver.h"
#include "screens/widgets/header_buttons.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

namespace tamsorel {
namespace {

constexpr int kPanelListWidth = 280;

// Covers the host under the open list so a tap beside the list closes it.
class PanelListLayer final : public QWidget {
public:
    PanelListLayer(QWidget *host, std::function<void()> onOutsideTap)
        : QWidget(host), m_onOutsideTap(std::move(onOutsideTap))
    {
        setObjectName(QStringLiteral("panel-list"));
        setGeometry(host->rect());
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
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
    layout->setContentsMargins(0, 0, 12, 0);
    layout->setSpacing(0);

    m_selector = new PanelSelector(this);
    connect(m_selector, &QAbstractButton::clicked, this, [this] {
        if (isPanelListOpen())
            closePanelList();
        else
            openPanelList();
    });
    layout->addWidget(m_selector);

    m_tabArea = new QScrollArea(this);
    m_tabArea->setObjectName(QStringLiteral("sub-page-tabs"));
    m_tabArea->setFrameShape(QFrame::NoFrame);
    m_tabArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tabArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tabArea->setWidgetResizable(true);
    // The tabs take what is left and scroll; they never squeeze the selector.
    m_tabArea->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_tabArea->viewport()->setAutoFillBackground(false);
    m_tabs = new QWidget;
    m_tabs->setAutoFillBackground(false);
    m_tabLayout = new QHBoxLayout(m_tabs);
    m_tabLayout->setContentsMargins(8, 0, 8, 0);
    m_tabLayout->setSpacing(0);
    m_tabArea->setWidget(m_tabs);
    // setWidget turns the fill on; the header's own colour must show through.
    m_tabs->setAutoFillBackground(false);
    QScroller::grabGesture(m_tabArea->viewport(), QScroller::TouchGesture);
    layout->addWidget(m_tabArea, 1);

    m_clock = new QLabel(this);
    m_clock->setObjectName(QStringLiteral("header-clock"));
    m_clock->setContentsMargins(16, 0, 4, 0);
    m_clock->setStyleSheet(QStringLiteral("background: transparent;"));
    layout->addWidget(m_clock);

    auto *clockTimer = new QTimer(this);
    clockTimer->setInterval(1000);
    connect(clockTimer, &QTimer::timeout, this, &DashboardHeader::updateClock);
    clockTimer->start();
    updateClock();
}

DashboardHeader::~DashboardHeader()
{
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

void DashboardHeader::setState(const DashboardHeaderState &state)
{
    const bool tabsChanged = [&] {
        if (state.subPages.size() != m_state.subPages.size() || !(state.theme == m_state.theme))
            return true;
        for (qsizetype i = 0; i < state.subPages.size(); ++i) {
            if (state.subPages.at(i).id() != m_state.subPages.at(i).id())
                return true;
        }
        return false;
    }();
    m_state = state;
    if (state.topLevelPage) {
        const auto icon = m_resolver ? m_resolver->picture(state.topLevelPage->clipartId()) : nullptr;
        m_selector->setPanel(*state.topLevelPage, icon, state.theme);
    }
    QPalette clockPalette = m_clock->palette();
    clockPalette.setColor(QPalette::WindowText, state.theme.foreground);
    m_clock->setPalette(clockPalette);
    QFont clockFont = m_clock->font();
    clockFont.setPixelSize(13);
    m_clock->setFont(clockFont);

    if (tabsChanged)
        rebuildTabs();
    for (PageTab *tab : m_tabs->findChildren<PageTab *>())
        tab->setChecked(tab->pageId() == state.currentPageId);
    if (isPanelListOpen())
        closePanelList();
    update();
}

void DashboardHeader::rebuildTabs()
{
    while (QLayoutItem *item = m_tabLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const NavigationPage &page : m_state.subPages) {
        auto *tab = new PageTab(page, m_state.theme, m_tabs);
        const QString id = page.id();
        connect(tab, &QAbstractButton::clicked, this, [this, id] { Q_EMIT subPageChosen(id); });
        m_tabLayout->addWidget(tab);
    }
    m_tabLayout->addStretch(1);
}

void DashboardHeader::openPanelList()
{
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
            closePanelList();
            Q_EMIT panelChosen(id);
        });
        rowLayout->addWidget(row);
    }
    rowLayout->addStretch(1);
    frame->setWidget(rows);

    const QPoint origin = mapTo(m_overlayHost, m_selector->geometry().topLeft()) + QPoint(0, kHeight);
    const int wanted = int(m_state.panels.size()) * PanelRow::kHeight + 12;
    const int limit = std::max(100, m_overlayHost->height() - 86);
    frame->setGeometry(origin.x(), origin.y(), kPanelListWidth, std::min(wanted, limit));
    layer->show();
    layer->raise();
}

void DashboardHeader::closePanelList()
{
    if (m_panelList)
        m_panelList->deleteLater();
    m_panelList.clear();
}

QString DashboardHeader::clockText(const QTime &time)
{
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(hour)
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() >= 12 ? QStringLiteral("PM") : QStringLiteral("AM"));
}

void DashboardHeader::updateClock()
{
    m_clock->setText(clockText(QTime::currentTime()));
}

void DashboardHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_state.theme.header);
    painter.setPen(QPen(m_state.theme.divider, 1));
    const int x = m_clock->geometry().left();
    painter.drawLine(QPointF(x + 0.5, 14), QPointF(x + 0.5, height() - 14));
}

} // namespace tamsorel
