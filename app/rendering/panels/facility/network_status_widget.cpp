/*
 * Shows the "network:summary" live value as one line, optionally after a dot coloured by
 * "network:status", and opens the network monitor dialog on a tap. Both strings are read from the
 * system values on every paint, so a change signal only has to recheck scrolling and repaint. When
 * the summary is wider than its space, updateMarquee starts a 33 ms timer whose ticks only
 * repaint. paintEvent works out the scroll position from a clock started with that timer, so the
 * speed does not depend on how often frames arrive.
 */
#include "rendering/panels/facility/network_status_widget.h"

#include "rendering/object_fonts.h"
#include "rendering/panel_theme.h"
#include "rendering/panels/facility/network_monitor_panel.h"
#include "services/facility/network_format.h"
#include "services/live/system_values.h"
#include "services/power/field_binding.h"

#include <QDialog>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace tamsorel {

namespace {

constexpr double kMarqueeGap = 56;
constexpr double kMarqueeSpeed = 45; // pixels per second

} // namespace

NetworkStatusWidget::NetworkStatusWidget(const SmartObject &object, const CanvasServices &services,
    double textFactor, QWidget *parent)
    : ObjectWidget(object, textFactor, parent), m_services(services)
{
    // Set to false so presses and releases reach this widget, which handles the tap itself.
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    setCursor(Qt::PointingHandCursor);
    // About 30 repaints a second; the motion itself comes from m_marqueeClock, not from counting
    // ticks.
    m_marquee.setInterval(33);
    connect(&m_marquee, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    if (m_services.systemValues)
        connect(m_services.systemValues.get(), &SystemValues::changed, this, [this] {
            updateMarquee();
            update();
        });
}

QString NetworkStatusWidget::text() const
{
    const auto value = m_services.systemValues
        ? resolveSystemValueRaw(m_services.systemValues->map(), QStringLiteral("network:summary"))
        : std::nullopt;
    return value ? textFromValue(*value) : QStringLiteral("Network: no data");
}

// The severity word passed to networkSeverityColor; "unknown" also turns off coloured text in
// paintEvent.
QString NetworkStatusWidget::status() const
{
    const auto value = m_services.systemValues
        ? resolveSystemValueRaw(m_services.systemValues->map(), QStringLiteral("network:status"))
        : std::nullopt;
    return value ? textFromValue(*value) : QStringLiteral("unknown");
}

QFont NetworkStatusWidget::font() const
{
    return objectFont(object().fontFamily(), int(QFont::DemiBold), object().fontSize().value_or(15) * textFactor());
}

bool NetworkStatusWidget::showsDot() const
{
    // The dot shows unless the object sets "networkShowDot" to exactly false; a missing key or any
    // other value keeps it.
    return object().rawJson().value(QStringLiteral("networkShowDot")) != QJsonValue(false);
}

double NetworkStatusWidget::dotDiameter() const
{
    // 70% of the text size: at size 15 and factor 1 that is 10.5 px, and the text then starts
    // 15.75 px from the left.
    return object().fontSize().value_or(15) * textFactor() * 0.7;
}

void NetworkStatusWidget::objectChanged()
{
    updateMarquee();
    update();
}

void NetworkStatusWidget::resizeEvent(QResizeEvent *event)
{
    ObjectWidget::resizeEvent(event);
    updateMarquee();
}

void NetworkStatusWidget::updateMarquee()
{
    // Width left for text after the dot and its gap: a 200 px widget with a 10.5 px dot leaves
    // 184.25 px.
    const double space = width() - (showsDot() ? 1.5 * dotDiameter() : 0);
    const bool overflows = QFontMetricsF(font()).horizontalAdvance(text()) > space;
    // The clock restarts only when scrolling begins, so calls made while already scrolling do not
    // jump the text back to the start.
    if (overflows && !m_marquee.isActive()) {
        m_marqueeClock.start();
        m_marquee.start();
    } else if (!overflows) {
        m_marquee.stop();
    }
}

void NetworkStatusWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QString summary = text();
    const QString state = status();
    const QFont textFont = font();
    const QFontMetricsF metrics(textFont);
    double left = 0;
    const double dot = dotDiameter();
    if (showsDot()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(networkSeverityColor(state)));
        painter.drawEllipse(QRectF(0, (height() - dot) / 2, dot, dot));
        left = 1.5 * dot;
    }
    // "networkColorText" must be exactly true, and an unknown status keeps the object's own text
    // colour.
    const bool colourText =
        object().rawJson().value(QStringLiteral("networkColorText")) == QJsonValue(true) && state != QStringLiteral("unknown");
    painter.setPen(colourText ? QColor::fromRgba(networkSeverityColor(state)) : resolveTextColor(this, object().textColor()));
    painter.setFont(textFont);
    const QRectF space(left, 0, std::max(0.0, width() - left), height());
    if (!m_marquee.isActive()) {
        Qt::Alignment alignment = alignmentFromValue(object().valueTextAlignment());
        alignment = (alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
        painter.drawText(space, alignment, summary);
        return;
    }
    // The text, a gap and the text again, moving left at a steady speed.
    const double width = metrics.horizontalAdvance(summary);
    const double cycle = width + kMarqueeGap;
    const double seconds = m_marqueeClock.elapsed() / 1000.0;
    // Position within one cycle: a 300 px summary gives a 356 px cycle, and after 10 s it has
    // moved 450 px, so the offset is 94.
    const double offset = std::fmod(seconds * kMarqueeSpeed, cycle);
    painter.setClipRect(space);
    painter.drawText(QRectF(space.left() - offset, 0, width + 2, height()), Qt::AlignLeft | Qt::AlignVCenter, summary);
    painter.drawText(QRectF(space.left() - offset + cycle, 0, width + 2, height()), Qt::AlignLeft | Qt::AlignVCenter,
        summary);
}

void NetworkStatusWidget::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press keeps it from passing to the parent.
    event->accept();
}

void NetworkStatusWidget::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // Only a left-button release inside the widget opens the monitor, and not while an earlier
    // dialog is alive; m_dialog is a QPointer, so it clears when that dialog is destroyed.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()) || m_dialog)
        return;
    m_dialog = showNetworkMonitorDialog(m_services.client, m_services.showDialog);
}

} // namespace tamsorel
