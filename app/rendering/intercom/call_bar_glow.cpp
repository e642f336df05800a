/*
 * Keeps a glow widget on the caption layer lined up with a call bar placed somewhere beneath that
 * layer. around finds the nearest ancestor marked as a layer and creates the glow there. The glow
 * filters events on the bar and on each ancestor up to the layer. It re-measures and restacks on
 * every move, resize, show, hide or z-order change, and rebuilds the watched chain when a parent
 * changes. paintEvent draws rounded outlines reaching out from the bar's edge with fading alpha.
 */
#include "rendering/intercom/call_bar_glow.h"

#include "rendering/widgets/hanging_caption.h"

#include <QEvent>
#include <QScopeGuard>
#include <QPainter>

#include <algorithm>

namespace tamsorel {

namespace {

QWidget *layerOf(QWidget *bar)
{
    // Starts from the bar's parent, so the bar itself never counts as its layer.
    for (QWidget *w = bar->parentWidget(); w; w = w->parentWidget()) {
        if (w->property(HangingCaption::kLayerProperty).toBool())
            return w;
    }
    return nullptr;
}

} // namespace

CallBarGlow *CallBarGlow::around(QWidget *bar, const QColor &color, double radius)
{
    QWidget *layer = layerOf(bar);
    // With no layer above the bar, no glow is made.
    return layer ? new CallBarGlow(bar, layer, color, radius) : nullptr;
}

CallBarGlow::CallBarGlow(QWidget *bar, QWidget *layer, const QColor &color, double radius)
    : QWidget(layer), m_bar(bar), m_color(color), m_radius(radius)
{
    setObjectName(QStringLiteral("intercom-call-glow"));
    // Presses pass through the glow to whatever lies under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    connect(bar, &QObject::destroyed, this, &QObject::deleteLater);
    track();
    follow();
}

void CallBarGlow::track()
{
    // Filters from the previous chain come off first; widgets already gone are skipped through
    // their null QPointer.
    for (const auto &watched : std::as_const(m_tracked)) {
        if (watched)
            watched->removeEventFilter(this);
    }
    m_tracked.clear();
    // The chain runs from the bar up to, but not including, the layer; its last entry is the
    // layer's child that holds the bar.
    for (QWidget *w = m_bar; w && w != parentWidget(); w = w->parentWidget()) {
        w->installEventFilter(this);
        m_tracked.append(w);
    }
}

void CallBarGlow::follow()
{
    // Restacking below tells the bar's place of a change of order again.
    if (m_following)
        return;
    m_following = true;
    // The guard clears the flag on every return, the early hide included.
    const auto done = qScopeGuard([this] { m_following = false; });
    QWidget *layer = parentWidget();
    // A bar gone or moved out from under this layer hides the glow instead of drawing it somewhere
    // else.
    if (!m_bar || !layer || !layer->isAncestorOf(m_bar)) {
        hide();
        return;
    }
    // The bar's rectangle in layer coordinates, grown by kReach on every side.
    setGeometry(QRect(m_bar->mapTo(layer, QPoint(0, 0)), m_bar->size())
                    .adjusted(-kReach, -kReach, kReach, kReach));
    setVisible(m_bar->isVisibleTo(layer));
    // Just beneath the bar's own place on the canvas: above what lies under
    // the bar, below the bar and whatever covers it.
    if (!m_tracked.isEmpty() && m_tracked.last())
        stackUnder(m_tracked.last());
}

bool CallBarGlow::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
        // A new parent changes which widgets hold the bar, so the chain is rebuilt before
        // following.
        track();
        follow();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ZOrderChange:
        follow();
        break;
    default:
        break;
    }
    // Events are passed on, never consumed, so the watched widgets still get them.
    return QWidget::eventFilter(watched, event);
}

void CallBarGlow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // The bar's own box, back inside the glow's margin.
    const QRectF bar = QRectF(rect()).adjusted(kReach, kReach, -kReach, -kReach);
    // The spread at full glow, then the blur fading out.
    QColor glow = m_color;
    for (int out = 0; out < kReach; ++out) {
        // Rings 0 and 1 get full strength, then fade falls linearly toward the outermost ring.
        // With kReach 13, ring 7 gives 1 - 6/12 = 0.5, and the alpha is multiplied by 0.25.
        const double fade = 1.0 - std::max(0, out - 1) / double(kReach - 1);
        glow.setAlphaF(m_color.alphaF() * fade * fade);
        painter.setPen(QPen(glow, 1));
        // Each 1 pixel ring is centred half a pixel further out, so rings touch without
        // overlapping. The radius grows with it to keep the corners concentric.
        const double at = out + 0.5;
        painter.drawRoundedRect(bar.adjusted(-at, -at, at, at), m_radius + at, m_radius + at);
    }
}

} // namespace tamsorel
