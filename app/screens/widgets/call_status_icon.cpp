/*
 * Draws the header's intercom indicator: a handset, with sound waves while a call is answered, an
 * arrow while one rings, a slash when the intercom is unavailable, and a colour for each state.
 * refresh reads the call manager's call, ring-service status and availability into m_symbol and
 * m_ringServiceOnline, starts or stops a looping animation, and repaints. setCallManager ties
 * refresh to the manager's changed and destroyed signals. paintEvent turns the symbol around the
 * widget's centre by shakeAngle, which it takes from the animation's progress.
 */
#include "call_status_icon.h"

#include "services/intercom/call_manager.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QVariantAnimation>

#include <cmath>
#include <numbers>

namespace tamsorel {
namespace {

constexpr QRgb kCallGreen = 0xFF2FB26C;
constexpr QRgb kRingingCyan = 0xFF36D8E8;
constexpr QRgb kOfflineRed = 0xFFFF4D5E;
// Room for the symbol's corners while it swings.
constexpr int kWidgetSize = 28;

// Scales the colour's existing alpha instead of replacing it: a foreground at alpha 0.5 with
// opacity 0.54 ends at 0.27.
QColor withOpacity(QColor color, qreal opacity)
{
    color.setAlphaF(color.alphaF() * opacity);
    return color;
}

// The symbols are drawn on a 24-unit square.

QPainterPath handset()
{
    // The grip is a curve from earpiece to mouthpiece, stroked 3.4 units wide with round caps.
    QPainterPath spine;
    spine.moveTo(7.2, 4.2);
    spine.cubicTo(2.2, 7.5, 10.5, 21.5, 19.8, 16.8);
    QPainterPathStroker stroker;
    stroker.setWidth(3.4);
    stroker.setCapStyle(Qt::RoundCap);
    QPainterPath shape = stroker.createStroke(spine);
    // Earpiece and mouthpiece are broader than the grip between them.
    QPainterPath ends;
    ends.addEllipse(QPointF(7.4, 4.4), 2.9, 2.9);
    ends.addEllipse(QPointF(19.6, 16.6), 2.9, 2.9);
    // United with the end circles into a single outline, so one fillPath paints the whole handset.
    return shape.united(ends).simplified();
}

QPainterPath soundWaves()
{
    QPainterPath waves;
    // arcMoveTo starts each arc without a line from the previous point. The two quarter arcs, of
    // radius 7 and 3.5, share the centre (16, 8) and run from its right to its top.
    waves.arcMoveTo(QRectF(9, 1, 14, 14), 0);
    waves.arcTo(QRectF(9, 1, 14, 14), 0, 90);
    waves.arcMoveTo(QRectF(12.5, 4.5, 7, 7), 0);
    waves.arcTo(QRectF(12.5, 4.5, 7, 7), 0, 90);
    return waves;
}

QPainterPath incomingArrow()
{
    QPainterPath arrow;
    // A shaft from the top-right corner down to (14.5, 9.5), then a corner-shaped head at that
    // point, so the arrow points down-left into the handset.
    arrow.moveTo(21, 3);
    arrow.lineTo(14.5, 9.5);
    arrow.moveTo(14.5, 4.8);
    arrow.lineTo(14.5, 9.5);
    arrow.lineTo(19.2, 9.5);
    return arrow;
}

} // namespace

CallStatusIcon::CallStatusIcon(QWidget *parent) : QWidget(parent), m_shake(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("header-call-status"));
    setFixedSize(kWidgetSize, kWidgetSize);
    m_shake->setObjectName(QStringLiteral("call-status-shake"));
    // One pass runs from 0 to 1 in kShakeCycleMs; a loop count of -1 repeats it until stopped, and
    // each new value repaints.
    m_shake->setStartValue(0.0);
    m_shake->setEndValue(1.0);
    m_shake->setDuration(kShakeCycleMs);
    m_shake->setLoopCount(-1);
    connect(m_shake, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    refresh();
}

void CallStatusIcon::setCallManager(CallManager *manager)
{
    if (m_manager == manager)
        return;
    if (m_manager)
        disconnect(m_manager, nullptr, this, nullptr);
    m_manager = manager;
    if (manager) {
        connect(manager, &CallManager::changed, this, &CallStatusIcon::refresh);
        // Queued, so refresh runs after the destruction is done and m_manager reads as null, which
        // shows PhoneDisabled.
        connect(manager, &QObject::destroyed, this, &CallStatusIcon::refresh, Qt::QueuedConnection);
    }
    refresh();
}

void CallStatusIcon::setForeground(const QColor &foreground)
{
    m_foreground = foreground;
    update();
}

void CallStatusIcon::refresh()
{
    const auto call = m_manager ? m_manager->call() : std::nullopt;
    m_ringServiceOnline = m_manager ? m_manager->ringServiceOnline() : std::nullopt;
    // Checked in order: an answered call wins over a ringing one, and either wins over mere
    // availability.
    if (call && call->status == IntercomCallStatus::Answered)
        m_symbol = Symbol::Call;
    else if (call && call->status == IntercomCallStatus::Ringing)
        m_symbol = Symbol::IncomingCall;
    else if (m_manager && m_manager->availableInThisMode())
        m_symbol = Symbol::Phone;
    else
        m_symbol = Symbol::PhoneDisabled;

    if (m_symbol == Symbol::IncomingCall) {
        // Starting only when not running keeps further updates during ringing from restarting the
        // swing.
        if (m_shake->state() != QAbstractAnimation::Running)
            m_shake->start();
    } else {
        // Back at rest the moment ringing ends, wherever the swing was.
        m_shake->stop();
        m_shake->setCurrentTime(0);
    }
    update();
}

QColor CallStatusIcon::color() const
{
    switch (m_symbol) {
    case Symbol::Call:
        return QColor::fromRgba(kCallGreen);
    case Symbol::IncomingCall:
        return QColor::fromRgba(kRingingCyan);
    case Symbol::Phone:
        // An unknown ring-service state gives a dimmed foreground; a known one gives green when
        // online and red when offline.
        if (!m_ringServiceOnline)
            return withOpacity(m_foreground, 0.54);
        return QColor::fromRgba(*m_ringServiceOnline ? kCallGreen : kOfflineRed);
    case Symbol::PhoneDisabled:
        break;
    }
    return withOpacity(m_foreground, 0.24);
}

bool CallStatusIcon::isShaking() const
{
    return m_shake->state() == QAbstractAnimation::Running;
}

qreal CallStatusIcon::shakeAngle() const
{
    if (!isShaking())
        return 0;
    const qreal t = m_shake->currentValue().toReal();
    // sin(4πt) makes two full swings per cycle: t = 0.125 gives +0.35 rad (about 20°), and t =
    // 0.375 gives -0.35.
    return std::sin(4 * std::numbers::pi * t) * kShakeAmplitude;
}

QSize CallStatusIcon::sizeHint() const
{
    return {kWidgetSize, kWidgetSize};
}

void CallStatusIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moved to the centre, rotated, scaled from the 24-unit square by 20/24 ≈ 0.83, then shifted
    // by -12, so the symbol turns about its own centre (12, 12).
    painter.translate(width() / 2.0, height() / 2.0);
    painter.rotate(shakeAngle() * 180 / std::numbers::pi);
    painter.scale(kIconSize / 24.0, kIconSize / 24.0);
    painter.translate(-12, -12);

    const QColor color = this->color();
    painter.fillPath(handset(), color);
    // The pen is 2 units wide in the scaled space, so about 1.7 pixels on screen.
    QPen line(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(line);
    painter.setBrush(Qt::NoBrush);
    switch (m_symbol) {
    case Symbol::Call:
        painter.drawPath(soundWaves());
        break;
    case Symbol::IncomingCall:
        painter.drawPath(incomingArrow());
        break;
    case Symbol::Phone:
        break;
    case Symbol::PhoneDisabled:
        // The slash crosses the handset from the top-left corner to the bottom-right.
        painter.drawLine(QPointF(3, 3), QPointF(21, 21));
        break;
    }
}

} // namespace tamsorel
