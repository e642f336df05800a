/*
 * A monitor panel: a header holds a severity dot, an optional title, a summary line, tab buttons
 * and, in a dialog, a close button; below it a stacked body shows a message, the diagram, the
 * scrolling list or the scrolling log. NetworkMonitorFeed holds the status and events; its changed
 * signal calls refreshView, which repaints the header and picks the body page for the current tab.
 * PanelVisibility switches the feed on and off as the panel is shown. Taps in the diagram or list
 * open a details dialog through the showDialog callback, and showNetworkMonitorDialog puts a panel
 * into a cover dialog.
 */
#include "rendering/panels/facility/network_monitor_panel.h"

#include "rendering/object_fonts.h"
#include "rendering/panels/facility/cover_dialog.h"
#include "rendering/panels/blocks/panel_visibility.h"
#include "rendering/panels/blocks/power_panel_text.h"
#include "rendering/panels/facility/network_details_dialog.h"
#include "rendering/panels/facility/network_diagram_view.h"
#include "rendering/panels/facility/network_list_view.h"
#include "services/facility/network_format.h"
#include "services/facility/network_layout.h"

#include <QAbstractButton>
#include <QDialog>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScroller>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtMath>

namespace tamsorel {

namespace {

// Uses Rec. 709 luminance weights with a 0.5 threshold. White (1.0) and pure green (0.7152) count
// as light, pure red (0.2126) as dark.
bool isLight(const QColor &color)
{
    return (0.2126 * color.redF() + 0.7152 * color.greenF() + 0.0722 * color.blueF()) > 0.5;
}

// A dot in the severity colour.
class SeverityDot : public QWidget {
public:
    // The size is rounded up, so a fractional size still fits the whole dot.
    explicit SeverityDot(double size) { setFixedSize(qCeil(size), qCeil(size)); }
    void setColor(const QColor &color)
    {
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawEllipse(QRectF(rect()));
    }

private:
    // This colour is used until refreshView first calls setColor.
    QColor m_color = QColor::fromRgba(0xFF9E9E9E);
};

// A tab of the monitor: its name, on a faint plate when selected.
class MonitorTab : public QAbstractButton {
public:
    MonitorTab(const QString &label, const QFont &font, const QColor &color) : m_color(color)
    {
        setText(label);
        setFont(font);
        setCheckable(true);
        // Tabs are not exclusive among themselves. refreshView sets the checked state of every tab
        // after each click, so only the current tab stays checked.
        setAutoExclusive(false);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
    }
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        // The width is the text plus 24 pixels. The height is the text plus 16 pixels, and never
        // less than 40.
        return QSize(metrics.horizontalAdvance(text()) + 24, std::max(40, metrics.height() + 16));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (isChecked()) {
            QColor plate = m_color;
            plate.setAlphaF(0.18);
            painter.setPen(Qt::NoPen);
            painter.setBrush(plate);
            // The plate is the ink colour at 18% alpha, inset 4 pixels top and bottom and 1 pixel
            // at the sides.
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 4, -1, -4), 8, 8);
        }
        QColor ink = m_color;
        // An unchecked tab, including the non-checkable close button, draws its text at 60% alpha.
        if (!isChecked())
            ink.setAlphaF(0.6);
        painter.setPen(ink);
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    QColor m_color;
};

// Wraps content in a frameless, transparent scroll area that scrolls only vertically and resizes
// the content to its width.
QScrollArea *scrolling(QWidget *content)
{
    auto *area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    area->viewport()->setAutoFillBackground(false);
    area->setWidget(content);
    // The area fills what it holds by default; the panel's own colour shows.
    content->setAutoFillBackground(false);
    // Left-button drags on the viewport give kinetic scrolling.
    QScroller::grabGesture(area->viewport(), QScroller::LeftMouseButtonGesture);
    return area;
}

} // namespace

NetworkMonitorPanel::NetworkMonitorPanel(GatewayClient *client, NetworkMonitorOptions options,
    std::function<void(QDialog *)> showDialog, QWidget *parent)
    : QWidget(parent), m_options(std::move(options)), m_showDialog(std::move(showDialog))
{
    setObjectName(QStringLiteral("network-monitor"));
    // The feed gets the showLog flag and a ten-second interval, and is parented to the panel.
    m_feed = new NetworkMonitorFeed(client, m_options.showLog, std::chrono::seconds(10), this);
    // The checked scale is written back into the options, so fontOf and the list views use the
    // same value.
    const double scale = m_options.textScale > 0 && std::isfinite(m_options.textScale) ? m_options.textScale : 1;
    m_options.textScale = scale;
    const QColor text = m_options.textColor;

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    auto *dot = new SeverityDot(12);
    m_dot = dot;
    header->addWidget(dot, 0, Qt::AlignVCenter);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(0);
    if (!m_options.title.isEmpty()) {
        QColor faint = text;
        faint.setAlphaF(0.6);
        titles->addWidget(new PowerPanelText(m_options.title, fontOf(11, QFont::Normal), faint));
    }
    m_summary = new PowerPanelText({}, fontOf(14, QFont::DemiBold), text);
    m_summary->setObjectName(QStringLiteral("network-summary"));
    titles->addWidget(m_summary);
    header->addLayout(titles, 1);
    // The tab order must stay Diagram, List, Log, because refreshView matches m_tabs by index
    // against that same order.
    QList<QPair<QString, Tab>> tabs = {{QStringLiteral("Diagram"), Tab::Diagram}, {QStringLiteral("List"), Tab::List}};
    if (m_options.showLog)
        tabs.append({QStringLiteral("Log"), Tab::Log});
    for (const auto &[label, tab] : tabs) {
        auto *button = new MonitorTab(label, fontOf(12, QFont::DemiBold), text);
        button->setObjectName(QStringLiteral("network-tab-") + label);
        // In C++17 a lambda cannot capture a structured binding directly, so the tab is copied
        // into an init-capture.
        connect(button, &QAbstractButton::clicked, this, [this, tab = tab] { selectTab(tab); });
        header->addWidget(button);
        m_tabs.append(button);
    }
    if (m_options.inDialog) {
        // The close button reuses the tab look but cannot be checked.
        auto *close = new MonitorTab(QStringLiteral("✕"), fontOf(16, QFont::DemiBold), text);
        close->setObjectName(QStringLiteral("network-close"));
        close->setCheckable(false);
        connect(close, &QAbstractButton::clicked, this, &NetworkMonitorPanel::closeRequested);
        header->addWidget(close);
    }
    layout->addLayout(header);

    m_body = new QStackedWidget;
    QColor muted = text;
    muted.setAlphaF(0.6);
    m_message = new PowerPanelText({}, fontOf(13, QFont::Normal), muted);
    m_message->setObjectName(QStringLiteral("network-message"));
    m_message->setAlignment(Qt::AlignCenter);
    m_diagram = new NetworkDiagramView;
    m_diagram->setObjectName(QStringLiteral("network-diagram"));
    m_diagram->setLightText(isLight(text));
    m_diagram->setLabelFont(fontOf(11, QFont::DemiBold));
    m_list = new NetworkListView;
    m_list->setObjectName(QStringLiteral("network-list"));
    m_list->setStyle(text, fontOf(13, QFont::Normal), scale);
    m_log = new NetworkListView;
    m_log->setObjectName(QStringLiteral("network-log"));
    m_log->setStyle(text, fontOf(13, QFont::Normal), scale);
    m_listArea = scrolling(m_list);
    m_logArea = scrolling(m_log);
    for (QWidget *page : QList<QWidget *>{m_message, m_diagram, m_listArea, m_logArea})
        m_body->addWidget(page);
    layout->addWidget(m_body, 1);

    // Both views send their selections through openDetails.
    connect(m_diagram, &NetworkDiagramView::nodeSelected, this, [this](const QString &id) { openDetails(id); });
    connect(m_list, &NetworkListView::nodeSelected, this, [this](const QString &id) { openDetails(id); });
    connect(m_feed, &NetworkMonitorFeed::changed, this, &NetworkMonitorPanel::refreshView);
    auto *visibility = new PanelVisibility(this);
    // The feed is active only while the panel is shown.
    connect(visibility, &PanelVisibility::shownChanged, m_feed, &NetworkMonitorFeed::setActive);
    // Fills the header and body from whatever the feed holds right after construction.
    refreshView();
}

QFont NetworkMonitorPanel::fontOf(double size, QFont::Weight weight) const
{
    // Every size is multiplied by the checked text scale. The weight is passed as its integer
    // value.
    return objectFont(m_options.fontFamily, int(weight), size * m_options.textScale);
}

void NetworkMonitorPanel::selectTab(Tab tab)
{
    // When there is no Log tab, asking for the log falls back to the diagram.
    if (tab == Tab::Log && !m_options.showLog)
        tab = Tab::Diagram;
    m_tab = tab;
    refreshView();
}

void NetworkMonitorPanel::setSummaryValue(const QString &summary)
{
    // An unchanged value does nothing. A new value becomes the fallback summary, and the feed is
    // asked to refresh.
    if (summary == m_options.summaryValue)
        return;
    m_options.summaryValue = summary;
    refreshView();
    m_feed->refresh();
}

QString NetworkMonitorPanel::summaryText() const
{
    return m_summary->text();
}

QString NetworkMonitorPanel::bodyMessage() const
{
    // Returns empty text unless the message page is the visible one.
    return m_body->currentWidget() == m_message ? m_message->text() : QString();
}

QDialog *NetworkMonitorPanel::openDetails(const QString &id)
{
    const std::optional<NetworkStatus> &status = m_feed->status();
    // Without a status or a showDialog callback, no dialog is made and nullptr is returned.
    if (!status || !m_showDialog)
        return nullptr;
    std::optional<NetworkNodeStatus> node;
    // The id "internet" becomes a node built from the status. Other ids are found by a linear
    // search, and the first match is used.
    if (id == QStringLiteral("internet")) {
        node = internetAsNode(*status);
    } else {
        for (const NetworkNodeStatus &candidate : status->nodes()) {
            if (candidate.id() == id) {
                node = candidate;
                break;
            }
        }
    }
    if (!node)
        return nullptr;
    auto *dialog = new NetworkDetailsDialog(*node);
    // The new dialog goes to the callback, and the pointer is also returned to the caller.
    m_showDialog(dialog);
    return dialog;
}

void NetworkMonitorPanel::refreshView()
{
    const std::optional<NetworkStatus> &status = m_feed->status();
    // Without a status, the dot takes the "unknown" severity colour.
    static_cast<SeverityDot *>(m_dot)->setColor(
        QColor::fromRgba(networkSeverityColor(status ? status->severity() : QStringLiteral("unknown"))));
    // The summary is the feed's summary if there is one, otherwise the summaryValue option,
    // otherwise the reading placeholder.
    QString summary = status ? status->summary() : QString();
    if (summary.isEmpty())
        summary = m_options.summaryValue;
    if (summary.isEmpty())
        summary = QStringLiteral("Reading the network…");
    m_summary->setText(summary);
    const QList<Tab> order = {Tab::Diagram, Tab::List, Tab::Log};
    for (int i = 0; i < m_tabs.size(); ++i)
        m_tabs[i]->setChecked(order.at(i) == m_tab);

    if (!status) {
        // Before any status arrives, the body shows the feed's message if it has one, or else the
        // placeholder.
        m_message->setText(m_feed->message().value_or(QStringLiteral("Reading the network…")));
        m_body->setCurrentWidget(m_message);
        return;
    }
    if (!status->enabled()) {
        m_message->setText(QStringLiteral("The Network Monitor is not switched on for this gateway."));
        m_body->setCurrentWidget(m_message);
        return;
    }
    // Only the current tab's view gets new data. The other views keep their old rows until their
    // tab is chosen, and that choice triggers this refresh again.
    switch (m_tab) {
    case Tab::Log:
        m_log->showLog(m_feed->events());
        m_body->setCurrentWidget(m_logArea);
        break;
    case Tab::List:
        m_list->showDevices(*status, m_feed->message());
        m_body->setCurrentWidget(m_listArea);
        break;
    case Tab::Diagram:
        m_diagram->setNodes(networkDiagramNodes(*status));
        m_body->setCurrentWidget(m_diagram);
        break;
    }
}

void NetworkMonitorPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // A black plate behind the panel: alpha 51 with light text, 20 with dark text.
    painter.setBrush(QColor(0, 0, 0, isLight(m_options.textColor) ? 51 : 20));
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
}

QDialog *showNetworkMonitorDialog(GatewayClient *client, const std::function<void(QDialog *)> &showDialog)
{
    if (!showDialog)
        return nullptr;
    // A fixed 652 by 592 cover dialog.
    auto *dialog = new CoverDialog(QSize(652, 592), QColor::fromRgba(0xFF2B2B2B));
    dialog->setObjectName(QStringLiteral("network-monitor-dialog"));
    dialog->setWindowTitle(QStringLiteral("Network"));
    auto *layout = new QVBoxLayout(dialog->card());
    layout->setContentsMargins(16, 16, 16, 16);
    NetworkMonitorOptions options;
    options.title = QStringLiteral("Network");
    options.showLog = true;
    options.inDialog = true;
    // The panel has no parent here; addWidget makes it a child of the card.
    auto *panel = new NetworkMonitorPanel(client, options, showDialog);
    panel->setMinimumSize(200, 200);
    // The close button accepts the dialog.
    QObject::connect(panel, &NetworkMonitorPanel::closeRequested, dialog, &QDialog::accept);
    layout->addWidget(panel);
    showDialog(dialog);
    return dialog;
}

} // namespace tamsorel
