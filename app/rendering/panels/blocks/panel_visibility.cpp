#include "rendering/panels/blocks/panel_visibility.h"

#include <QEvent>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QTimer>

namespace tamsorel {

PanelVisibility::PanelVisibility(QWidget *panel) : QObject(panel), m_panel(panel)
{
    panel->installEventFilter(this);
}

bool PanelVisibility::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
        // Judged after the event: the panel is put into its scene and the
        // scene into its view only after the panel was first shown, and a
        // view's isVisible() is final once its whole chain has changed.
        QTimer::singleShot(0, this, [this] { reassess(); });
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void PanelVisibility::watchViews()
{
    const QGraphicsProxyWidget *proxy = m_panel->graphicsProxyWidget();
    if (!proxy || !proxy->scene())
        return;
    for (QGraphicsView *view : proxy->scene()->views()) {
        if (m_views.contains(view))
            continue;
        view->installEventFilter(this);
        m_views.append(view);
    }
}

void PanelVisibility::reassess()
{
    watchViews();
    bool shown = m_panel->isVisible();
    if (shown && m_panel->graphicsProxyWidget()) {
        // In a scene the panel counts as shown while any view of it is.
        bool anyView = false;
        for (const QPointer<QWidget> &view : std::as_const(m_views)) {
            if (view && view->isVisible())
                anyView = true;
        }
        shown = anyView && m_panel->graphicsProxyWidget()->isVisible();
    }
    if (shown == m_shown)
        return;
    m_shown = shown;
    Q_EMIT shownChanged(shown);
}

} // namespace tamsorel
