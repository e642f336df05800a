/*
 * Shows one camera over a black full-screen widget, with a close disc and, when the object has a
 * label, a name tag. The camera, the close button and the label live in one content widget. That
 * widget fades in over 200 ms while the black background appears at once. open pushes the view on
 * a RootNavigator and pops it when the close button fires. resizeEvent lays the children out by
 * hand.
 */
#include "screens/popups/camera_fullscreen_view.h"

#include "rendering/bundled_fonts.h"
#include "rendering/camera/camera_object_widget.h"
#include "rendering/widgets/close_disc_button.h"
#include "screens/root_navigator.h"

#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>

namespace tamsorel {

CameraFullscreenView::CameraFullscreenView(const SmartObject &object, GatewayClient *client, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("camera-fullscreen"));
    // The black Window colour with auto fill paints the barrier at once, before the content fades
    // in.
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    m_content = new QWidget(this);
    m_camera = new CameraObjectWidget(object, client, true, true, 1, m_content);

    auto *close = new CloseDiscButton(44, m_content);
    close->setObjectName(QStringLiteral("camera-close"));
    connect(close, &QAbstractButton::clicked, this, &CameraFullscreenView::closeRequested);
    m_close = close;

    if (!object.label().isEmpty()) {
        auto *label = new QLabel(object.label(), m_content);
        label->setObjectName(QStringLiteral("camera-label"));
        QFont font = appFont();
        font.setPixelSize(14);
        font.setWeight(QFont::Medium);
        label->setFont(font);
        label->setStyleSheet(QStringLiteral("QLabel { color: white; background: rgba(0, 0, 0, 140);"
                                            " border-radius: 6px; padding: 6px 10px; }"));
        label->adjustSize();
        m_label = label;
    }
    fadeIn();
}

CameraFullscreenView *CameraFullscreenView::open(RootNavigator &navigator, const SmartObject &object,
                                                 GatewayClient *client)
{
    auto *view = new CameraFullscreenView(object, client);
    QPointer<RootNavigator> owner(&navigator);
    connect(view, &CameraFullscreenView::closeRequested, &navigator, [owner, view] {
        // The QPointer drops the request if the navigator is gone. The top check pops only while
        // this view is still the top screen, so a late signal cannot pop a different screen.
        if (owner && owner->top() == view)
            owner->pop();
    });
    navigator.push(view);
    return view;
}

void CameraFullscreenView::fadeIn()
{
    // The black barrier is there at once; the picture and buttons fade in.
    // The effect goes afterwards so live frames are not drawn through it.
    auto *effect = new QGraphicsOpacityEffect(m_content);
    effect->setOpacity(0);
    m_content->setGraphicsEffect(effect);
    auto *fade = new QPropertyAnimation(effect, "opacity", m_content);
    fade->setDuration(200);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    connect(fade, &QPropertyAnimation::finished, m_content, [content = m_content] { content->setGraphicsEffect(nullptr); });
    // DeleteWhenStopped frees the animation after the fade. Its m_content parent also frees it if
    // the view goes first.
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void CameraFullscreenView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_content->setGeometry(rect());
    m_camera->setGeometry(m_content->rect());
    // Fixed corner positions: the 44-pixel close disc at (8, 8) ends at x = 52, so the label at x
    // = 64 sits to its right. raise keeps both above the camera, which was created first.
    m_close->move(8, 8);
    m_close->raise();
    if (m_label) {
        m_label->move(64, 12);
        m_label->raise();
    }
}

} // namespace tamsorel
