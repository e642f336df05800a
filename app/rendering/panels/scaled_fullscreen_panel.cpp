#include "rendering/panels/scaled_fullscreen_panel.h"

#include "rendering/canvas_layout.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>

namespace tamsorel {

ScaledFullscreenPanel::ScaledFullscreenPanel(QWidget *panel, QWidget *parent)
    : QGraphicsView(parent), m_panel(panel)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    setStyleSheet(QStringLiteral("background: transparent"));
    auto *scene = new QGraphicsScene(this);
    m_proxy = scene->addWidget(panel);
    setScene(scene);
    relayout();
}

void ScaledFullscreenPanel::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    relayout();
}

void ScaledFullscreenPanel::relayout()
{
    // The view has no frame and no scroll bars: its size is the viewport's,
    // also before a hidden view got its pending resize.
    const auto geometry = ScaledFullscreenGeometry::of(QSizeF(size()));
    m_factor = geometry.factor;
    m_proxy->resize(geometry.layoutSize);
    scene()->setSceneRect(QRectF(QPointF(0, 0), geometry.layoutSize));
    setTransform(QTransform::fromScale(m_factor, m_factor));
}

} // namespace tamsorel
