#include "rendering/widgets/hanging_caption.h"

#include "rendering/panel_theme.h"

#include <QEvent>
#include <QPainter>

#include <cmath>

namespace tamsorel {

namespace {

QWidget *captionLayerOf(QWidget *content)
{
    QWidget *layer = content->parentWidget();
    for (QWidget *w = layer; w; w = w->parentWidget()) {
        if (w->property(HangingCaption::kLayerProperty).toBool())
            return w;
        layer = w;
    }
    return layer;
}

} // namespace

HangingCaption::HangingCaption(QWidget *content, const FittedText &caption, const std::optional<QString> &textColor,
    bool onTop, double offset)
    : m_content(content)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setCaption(caption, textColor, onTop, offset);
    // The caption is owned by its layer but dies with its box.
    connect(content, &QObject::destroyed, this, &QObject::deleteLater);
    content->installEventFilter(this);
    track();
}

void HangingCaption::setCaption(
    const FittedText &caption, const std::optional<QString> &textColor, bool onTop, double offset)
{
    m_caption = caption;
    m_textColor = textColor;
    m_onTop = onTop;
    m_offset = offset;
    follow();
    update();
}

void HangingCaption::setFixedColor(std::optional<QColor> color)
{
    if (color == m_fixedColor)
        return;
    m_fixedColor = color;
    update();
}

void HangingCaption::setOpacity(double opacity)
{
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    update();
}

void HangingCaption::track()
{
    for (const auto &watched : std::as_const(m_tracked)) {
        if (watched && watched != m_content)
            watched->removeEventFilter(this);
    }
    m_tracked.clear();
    if (!m_content)
        return;
    QWidget *layer = captionLayerOf(m_content);
    if (layer && parentWidget() != layer) {
        setParent(layer);
        QWidget::show();
        // Above the objects laid out so far; only here, since reordering the
        // layer's children while it delivers events to them would skip some.
        raise();
    }
    // Any ancestor up to the layer moving moves the box; the layer itself is
    // watched too, in case it is only the top of a tree still being built.
    for (QWidget *w = m_content->parentWidget(); w; w = w->parentWidget()) {
        w->installEventFilter(this);
        m_tracked.append(w);
        if (w == layer)
            break;
    }
    follow();
}

void HangingCaption::follow()
{
    if (!m_content || !parentWidget())
        return;
    setVisible(m_content->isVisibleTo(parentWidget()) && !m_caption.isEmpty());
    const QRectF box(m_content->mapTo(parentWidget(), QPointF(0, 0)), QSizeF(m_content->size()));
    const double height = std::ceil(m_caption.naturalSize().height());
    const double top = m_onTop ? box.top() + m_offset - height : box.bottom() + m_offset;
    const QRectF band(box.left() - kBandOverhang, top, box.width() + 2 * kBandOverhang, height);
    setGeometry(band.toAlignedRect());
}

bool HangingCaption::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
        if (watched == m_content || m_tracked.contains(watched))
            track();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        follow();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void HangingCaption::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setOpacity(m_opacity);
    // The whole band, so a caption wider than its box stays centred on it.
    const QColor color = m_fixedColor ? *m_fixedColor : resolveTextColor(m_content ? m_content.data() : this, m_textColor);
    m_caption.paint(painter, QRectF(rect()), color);
}

} // namespace tamsorel
