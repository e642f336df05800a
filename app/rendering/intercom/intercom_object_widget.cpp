/*
 * Drives the intercom call bar from the CallManager: Close at the left, Answer at the right, and
 * the call label between them. refresh turns the manager's current call and answering flag into a
 * CallBarState and sets the buttons' enabled state. When the state changed, refresh relays out if
 * needed, updates the ringing glow and repaints. relayout scales and places the buttons from the
 * widget's size and text factor, then fits the label into the gap. Taps run coroutines that ask
 * the manager to answer or hang up, and failures are reported through showMessage.
 */
#include "rendering/intercom/intercom_object_widget.h"

#include "rendering/bundled_fonts.h"
#include "rendering/intercom/call_bar_glow.h"
#include "rendering/intercom/circle_button.h"
#include "services/gateway/error_message.h"
#include "services/intercom/call_manager.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tamsorel {

namespace {

constexpr QRgb kBarColor = 0xFF303030;
constexpr QRgb kRingingCyan = 0xFF36D8E8;
constexpr QRgb kAnsweredGreen = 0xFF2FB26C;
constexpr QRgb kCloseRed = 0xFFFF4D5E;
constexpr double kRadius = 8;
constexpr double kGlowBlur = 12;

} // namespace

IntercomObjectWidget::IntercomObjectWidget(const SmartObject &object, CallManager *manager, double textFactor,
    std::function<void(const QString &)> showMessage, QWidget *parent)
    : ObjectWidget(object, textFactor, parent),
      m_manager(manager),
      m_showMessage(std::move(showMessage)),
      m_close(new CircleButton(QStringLiteral("Close"), QColor::fromRgba(kCloseRed), CallIcon::HangUp, this)),
      m_answer(new CircleButton(QStringLiteral("Answer"), QColor::fromRgba(kAnsweredGreen), CallIcon::Phone, this))
{
    setObjectName(QStringLiteral("intercom-call-bar"));
    // Set explicitly so that taps reach the bar and its buttons.
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    m_close->setObjectName(QStringLiteral("intercom-close"));
    m_answer->setObjectName(QStringLiteral("intercom-answer"));
    connect(m_close, &QAbstractButton::clicked, this, [this] { hangupTapped(); });
    connect(m_answer, &QAbstractButton::clicked, this, [this] { answerTapped(); });
    // Without a manager, refresh treats the call as absent, so the bar stays in its idle state.
    if (manager)
        connect(manager, &CallManager::changed, this, &IntercomObjectWidget::refresh);
    refresh();
}

void IntercomObjectWidget::objectChanged()
{
    refresh();
    relayout();
}

void IntercomObjectWidget::resizeEvent(QResizeEvent *event)
{
    ObjectWidget::resizeEvent(event);
    relayout();
}

void IntercomObjectWidget::refresh()
{
    const auto call = m_manager ? m_manager->call() : std::nullopt;
    const CallBarState state = CallBarState::of(call, m_manager && m_manager->answering(), object().label());
    // Enabling is applied before the equality check, so the buttons follow the manager even when
    // the state compares equal.
    m_close->setEnabled(state.closeEnabled);
    m_answer->setEnabled(state.answerEnabled);
    if (state == m_state)
        return;
    // Only a new label needs a new layout; a change of frame alone just repaints and updates the
    // glow.
    const bool relabelled = state.label != m_state.label;
    m_state = state;
    if (relabelled)
        relayout();
    updateGlow();
    update();
}

void IntercomObjectWidget::showEvent(QShowEvent *event)
{
    ObjectWidget::showEvent(event);
    // A bar built while a call rings finds its canvas only now.
    updateGlow();
}

void IntercomObjectWidget::updateGlow()
{
    // Any frame other than ringing removes the glow. Deleting a null m_glow does nothing, and the
    // QPointer nulls itself after a delete.
    if (m_state.frame != CallBarState::Frame::Ringing) {
        delete m_glow;
        return;
    }
    if (!m_glow) {
        QColor glow = QColor::fromRgba(kRingingCyan);
        glow.setAlphaF(0.5);
        // When no glow results here, paintFrame draws the inward glow instead, and showEvent tries
        // again.
        m_glow = CallBarGlow::around(this, glow, kRadius);
    }
}

void IntercomObjectWidget::relayout()
{
    const double f = textFactor();
    // The 12 by 6 margins are scaled by the text factor: at factor 1.5, a 300×60 bar leaves an
    // inner area of 264×42.
    const QRectF inner = QRectF(rect()).adjusted(12 * f, 6 * f, -12 * f, -6 * f);
    m_buttonScale = callBarButtonScale(inner.height(), inner.width(), f);
    for (CircleButton *button : {m_close, m_answer}) {
        // The buttons get the scale multiplied by the text factor, while m_buttonScale keeps it
        // without the factor.
        button->setScale(m_buttonScale * f);
        button->resize(button->sizeHint());
    }
    // Both buttons share one top, centred vertically on the inner area using Close's height.
    const int top = qRound(inner.center().y() - m_close->height() / 2.0);
    m_close->move(qRound(inner.left()), top);
    m_answer->move(qRound(inner.right()) - m_answer->width(), top);

    QFont font = appFont();
    font.setPixelSize(std::max(1, qRound(14 * f)));
    font.setWeight(QFont::DemiBold);
    m_label = FittedText(m_state.label, font, 14 * f, Qt::AlignCenter);
    // The label sits between the buttons with 6·f of padding. QRect::right() is inclusive, hence
    // the +1. A bar too narrow for the label gets a zero-width box.
    const double left = m_close->geometry().right() + 1 + 6 * f;
    const double right = m_answer->geometry().left() - 6 * f;
    m_labelBox = QRectF(left, inner.top(), std::max(0.0, right - left), inner.height());
    update();
}

void IntercomObjectWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintFrame(painter);
    m_label.paint(painter, m_labelBox, Qt::white);
}

void IntercomObjectWidget::paintFrame(QPainter &painter) const
{
    QColor border(255, 255, 255, 61);
    double borderWidth = 1;
    if (m_state.frame == CallBarState::Frame::Ringing) {
        border = QColor::fromRgba(kRingingCyan);
        borderWidth = 2;
    } else if (m_state.frame == CallBarState::Frame::Answered) {
        border = QColor::fromRgba(kAnsweredGreen);
        borderWidth = 2;
    }
    // The shape is inset by half the border width so the whole stroke stays inside the widget.
    const double half = borderWidth / 2;
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), kRadius, kRadius);
    painter.fillPath(shape, QColor::fromRgba(kBarColor));
    if (m_state.frame == CallBarState::Frame::Ringing && !m_glow) {
        // Off a canvas there is nowhere to shine outwards, so the glow shines
        // inwards from the edge, fading over the blur's reach.
        painter.setBrush(Qt::NoBrush);
        QColor glow = border;
        // Draws twelve 1-pixel rings inward with alpha 0.5 × fade². Ring 0 gets 0.5, ring 6 gets
        // 0.125 and ring 11 about 0.003. Each ring's corner radius shrinks by its inset, but never
        // below 0.
        for (int inset = 0; inset < int(kGlowBlur); ++inset) {
            const double fade = 1.0 - double(inset) / kGlowBlur;
            glow.setAlphaF(0.5 * fade * fade);
            painter.setPen(QPen(glow, 1));
            const double at = half + inset + 0.5;
            painter.drawRoundedRect(QRectF(rect()).adjusted(at, at, -at, -at), std::max(0.0, kRadius - inset),
                std::max(0.0, kRadius - inset));
        }
    }
    // The border is drawn last so it lies over the inward glow.
    painter.setPen(QPen(border, borderWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
}

QCoro::Task<> IntercomObjectWidget::answerTapped()
{
    QPointer<IntercomObjectWidget> self(this);
    QPointer<CallManager> manager = m_manager;
    if (!manager || !m_state.answerEnabled)
        co_return;
    try {
        co_await manager->answer();
    } catch (const std::exception &error) {
        // The widget may be destroyed while the answer is pending, so the message goes out only
        // through a live self with a set callback.
        if (self && self->m_showMessage)
            self->m_showMessage(userErrorMessage(error));
    }
}

QCoro::Task<> IntercomObjectWidget::hangupTapped()
{
    QPointer<IntercomObjectWidget> self(this);
    QPointer<CallManager> manager = m_manager;
    if (!manager || !m_state.closeEnabled)
        co_return;
    try {
        co_await manager->hangup();
    } catch (const std::exception &error) {
        // As with answering, a failure is reported only if the widget still exists and has a
        // callback.
        if (self && self->m_showMessage)
            self->m_showMessage(userErrorMessage(error));
    }
}

} // namespace tamsorel
