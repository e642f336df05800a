/*
 * Paints a power flow object as a row of badges, a row of period pills, four figures and a node
 * diagram, all scaled by the object's text factor. The figures and which diagram links are lit
 * come from m_metrics. recompute derives m_metrics from the object's raw JSON and the shared
 * system values. The constructor listens to the values' changed signal, recomputing on each signal
 * but repainting only when the metrics differ. Badges and pills are drawn as labels only; the
 * highlighted pill follows the stored view.
 */
#include "rendering/panels/power/power_flow_panel_widget.h"

#include "rendering/panels/blocks/power_panel_style.h"
#include "services/live/system_values.h"

#include <QPainter>
#include <QPainterPath>

namespace tamsorel {

namespace {

const QColor kBackground = QColor::fromRgba(0xFF3F3F3F);
const QColor kBorder = QColor::fromRgba(0xFFB02A37);
const QColor kSolar = QColor::fromRgba(0xFFEF7D52);
const QColor kBattery = QColor::fromRgba(0xFF46C8AA);
const QColor kLoads = QColor::fromRgba(0xFF4D9FB0);
const QColor kGrid = QColor::fromRgba(0xFF45C0CB);

// A diagram node. paintDiagram's place lambda turns its fractional position into widget
// coordinates.
struct Node {
    QString letter;
    QString name;
    QColor color;
    QPointF at; // as a share of the diagram's width and height
};

} // namespace

PowerFlowPanelWidget::PowerFlowPanelWidget(const SmartObject &object, std::shared_ptr<SystemValues> values,
    double textFactor, QWidget *parent)
    : ObjectWidget(object, textFactor, parent), m_values(std::move(values))
{
    // A null values pointer is allowed. The widget then never subscribes, and recompute works from
    // an empty map.
    if (m_values) {
        connect(m_values.get(), &SystemValues::changed, this, [this] {
            // The metrics are compared before and after so a change in unrelated system values
            // does not trigger a repaint.
            const PowerFlowMetrics before = m_metrics;
            recompute();
            if (!(before == m_metrics))
                update();
        });
    }
    // Computed once here so the first paint already has figures.
    recompute();
}

// Always repaints, because the stored view, which the pills show, can change without any change in
// the metrics.
void PowerFlowPanelWidget::objectChanged()
{
    recompute();
    update();
}

void PowerFlowPanelWidget::recompute()
{
    m_metrics = PowerFlowMetrics::compute(object().rawJson(), m_values ? m_values->map() : SystemValueMap());
}

void PowerFlowPanelWidget::paintEvent(QPaintEvent *)
{
    // A non-positive text factor falls back to 1 so sizes never collapse or invert.
    const double k = textFactor() > 0 ? textFactor() : 1;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), kBackground);
    painter.setPen(QPen(kBorder, 1));
    painter.setBrush(Qt::NoBrush);
    // The half-pixel inset puts the 1-pixel border on pixel centres, fully inside the widget.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));

    const double pad = 10 * k;
    double top = pad;
    const double inner = width() - 2 * pad;

    // Badges: labels only, the first drawn as selected.
    const QList<QPair<QString, QString>> badges = {{QStringLiteral("H"), QStringLiteral("Home")},
        {QStringLiteral("S"), QStringLiteral("Solar")}, {QStringLiteral("G"), QStringLiteral("Grid")},
        {QStringLiteral("B"), QStringLiteral("Battery")}, {QStringLiteral("L"), QStringLiteral("Loads")}};
    const double badge = 28 * k;
    const QFont letterFont = power_style::labelFont(12 * k, QFont::Bold);
    const QFont captionFont = power_style::labelFont(10 * k);
    for (int i = 0; i < badges.size(); ++i) {
        // The badges sit at the centres of equal slots. Example: with inner 300 and five badges,
        // the centres are pad + 30, 90, 150, 210 and 270.
        const double centre = pad + inner * (i + 0.5) / badges.size();
        const QRectF circle(centre - badge / 2, top, badge, badge);
        painter.setPen(QPen(QColor(255, 255, 255, i == 0 ? 230 : 90), 1.5 * k));
        painter.setBrush(i == 0 ? power_style::kAccent : QColor(255, 255, 255, 18));
        painter.drawEllipse(circle);
        painter.setFont(letterFont);
        painter.setPen(power_style::kText);
        painter.drawText(circle, Qt::AlignCenter, badges.at(i).first);
        painter.setFont(captionFont);
        painter.setPen(power_style::kFaint);
        // The caption box is inner / 5 wide and centred on the badge, so it spans exactly one
        // badge slot.
        painter.drawText(QRectF(centre - inner / 10, top + badge + 2 * k, inner / 5, 14 * k), Qt::AlignHCenter | Qt::AlignTop,
            badges.at(i).second);
    }
    top += badge + 20 * k;

    // Period pills: labels only; the values do not depend on them.
    const QStringList periods = {QStringLiteral("Now"), QStringLiteral("Day"), QStringLiteral("Week"),
        QStringLiteral("Month"), QStringLiteral("Year")};
    // With no stored view the "Now" pill is highlighted. Pill names are lowercased but the stored
    // value is not, so only a lowercase value matches a pill.
    QString view = object().rawJson().value(QLatin1StringView("powerFlowView")).toString();
    if (view.isEmpty())
        view = QStringLiteral("now");
    const double pillHeight = 20 * k;
    // Pills are at most 64 k wide and shrink so that five pills and four 6 k gaps fit. Example at
    // k = 1: inner 300 gives (300 - 24) / 5 = 55.2, and the row starts at pad. Inner 400 gives 64,
    // a 344-wide row starting at pad + 28.
    const double pillWidth = std::min(64 * k, (inner - 4 * 6 * k) / 5);
    const double pillsLeft = pad + (inner - (5 * pillWidth + 4 * 6 * k)) / 2;
    const QFont pillFont = power_style::labelFont(11 * k, QFont::Medium);
    painter.setFont(pillFont);
    for (int i = 0; i < periods.size(); ++i) {
        const bool selected = periods.at(i).toLower() == view;
        const QRectF pill(pillsLeft + i * (pillWidth + 6 * k), top, pillWidth, pillHeight);
        painter.setPen(QPen(QColor(255, 255, 255, selected ? 0 : 60), 1));
        painter.setBrush(selected ? QColor(255, 255, 255, 235) : Qt::transparent);
        painter.drawRoundedRect(pill, pillHeight / 2, pillHeight / 2);
        painter.setPen(selected ? kBackground : power_style::kFaint);
        painter.drawText(pill, Qt::AlignCenter, periods.at(i));
    }
    top += pillHeight + 10 * k;

    // The four figures.
    const QList<QPair<QString, std::optional<double>>> figures = {
        {QStringLiteral("Production:"), m_metrics.production}, {QStringLiteral("Consuming:"), m_metrics.consuming},
        {QStringLiteral("From grid:"), m_metrics.fromGrid}, {QStringLiteral("To grid:"), m_metrics.toGrid}};
    const QFont labelFont = power_style::labelFont(10 * k);
    const QFont valueFont = power_style::numberFont(12 * k, QFont::DemiBold);
    for (int i = 0; i < figures.size(); ++i) {
        // Four equal cells across the inner width. Each has its label at the top and its value 14
        // k lower.
        const QRectF cell(pad + inner * i / figures.size(), top, inner / figures.size(), 32 * k);
        painter.setFont(labelFont);
        painter.setPen(power_style::kFaint);
        painter.drawText(cell.adjusted(0, 0, 0, -16 * k), Qt::AlignHCenter | Qt::AlignTop, figures.at(i).first);
        painter.setFont(valueFont);
        painter.setPen(power_style::kText);
        painter.drawText(cell.adjusted(0, 14 * k, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
            formatPowerFlowWatts(figures.at(i).second));
    }
    top += 36 * k;

    // The diagram takes the remaining height. If nothing remains, a fixed 320 k by 200 k area at
    // the same position is used instead.
    QRectF diagram(pad, top, inner, height() - top - pad);
    if (diagram.height() <= 0 || diagram.width() <= 0)
        diagram = QRectF(pad, top, 320 * k, 200 * k);
    paintDiagram(painter, diagram);
}

void PowerFlowPanelWidget::paintDiagram(QPainter &painter, const QRectF &area) const
{
    const double k = textFactor() > 0 ? textFactor() : 1;
    const Node solar{QStringLiteral("S"), QStringLiteral("Solar"), kSolar, {0.5, 0.19}};
    const Node battery{QStringLiteral("B"), QStringLiteral("Battery"), kBattery, {0.14, 0.58}};
    const Node loads{QStringLiteral("L"), QStringLiteral("Loads"), kLoads, {0.5, 0.58}};
    const Node grid{QStringLiteral("G"), QStringLiteral("Grid"), kGrid, {0.86, 0.58}};
    const auto place = [&](const Node &node) {
        return QPointF(area.left() + node.at.x() * area.width(), area.top() + node.at.y() * area.height());
    };
    // The solar link lights only while production is positive. The grid link lights for flow in
    // either direction. The battery link is always drawn dim.
    const bool solarActive = m_metrics.production.value_or(0) > 0;
    const bool gridActive = m_metrics.fromGrid.value_or(0) > 0 || m_metrics.toGrid.value_or(0) > 0;
    const QList<QPair<const Node *, bool>> links = {{&solar, solarActive}, {&battery, false}, {&grid, gridActive}};
    for (const auto &[from, active] : links) {
        const QPointF start = place(*from);
        const QPointF end = place(loads);
        QPainterPath path(start);
        // The control point lies at the start's height, halfway across, so each curve leaves its
        // node horizontally. Solar at (0.5, 0.19) and loads at (0.5, 0.58) share the same x, which
        // puts the control point on the start and makes that link a straight vertical line.
        path.quadTo(QPointF((start.x() + end.x()) / 2, start.y()), end);
        QColor colour = from->color;
        // Active links are drawn at 0.85 opacity, idle ones at 0.25.
        colour.setAlphaF(active ? 0.85 : 0.25);
        painter.setPen(QPen(colour, 2 * k, Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
    const double diameter = 34 * k;
    const QFont letterFont = power_style::labelFont(14 * k, QFont::Bold);
    const QFont nameFont = power_style::labelFont(10 * k);
    // Nodes are drawn after the links so the circles cover the line ends.
    for (const Node *node : {&solar, &battery, &loads, &grid}) {
        const QPointF centre = place(*node);
        const QRectF circle(centre.x() - diameter / 2, centre.y() - diameter / 2, diameter, diameter);
        painter.setPen(Qt::NoPen);
        painter.setBrush(node->color);
        painter.drawEllipse(circle);
        painter.setFont(letterFont);
        painter.setPen(power_style::kText);
        painter.drawText(circle, Qt::AlignCenter, node->letter);
        painter.setFont(nameFont);
        painter.setPen(power_style::kFaint);
        painter.drawText(QRectF(centre.x() - 40 * k, circle.bottom() + 2 * k, 80 * k, 14 * k), Qt::AlignHCenter | Qt::AlignTop,
            node->name);
    }
}

} // namespace tamsorel
