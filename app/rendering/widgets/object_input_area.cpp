/*
 * Turns mouse events on an object's box into dashboard callbacks, choosing from the object whether
 * it takes press and release edges, completed taps or nothing. applyInput recomputes that choice
 * whenever the object or part changes and sets mouse transparency and cursor to match. A press
 * sets m_pressed; for press-release switches endPress reports the release once, whether it comes
 * from a release, an ungrab, a touch cancel, hiding, a change of input kind or destruction. The
 * drawing part is a child filling the area, kept in size by place and resizeEvent.
 */
#include "rendering/widgets/object_input_area.h"

#include "rendering/widgets/object_widget.h"
#include "services/live/switch_command_plan.h"

#include <QMouseEvent>

#include <cmath>

namespace tamsorel {

namespace {

// A finger that moves further than this is panning, not tapping.
constexpr double kTouchSlop = 18;

} // namespace

ObjectInputArea::ObjectInputArea(
    const SmartObject &object, std::shared_ptr<const CanvasCallbacks> callbacks, QWidget *parent)
    : QWidget(parent), m_object(object), m_callbacks(std::move(callbacks))
{
    setAttribute(Qt::WA_NoSystemBackground);
    applyInput();
}

ObjectInputArea::~ObjectInputArea()
{
    // A switch held down while its page goes away must still be released.
    endPress();
}

ObjectInputArea::Input ObjectInputArea::inputFor(const SmartObject &object)
{
    // A press-release switch takes precedence even when the object is also tappable.
    if (usesPressReleaseSwitch(object))
        return Input::PressRelease;
    if (object.isTappable())
        return Input::Tap;
    return Input::None;
}

void ObjectInputArea::setPart(ObjectWidget *part)
{
    delete m_part;
    m_part = part;
    if (part) {
        part->setParent(this);
        part->setGeometry(rect());
        part->show();
    }
    applyInput();
}

void ObjectInputArea::detachCallbacks()
{
    m_callbacks.reset();
}

void ObjectInputArea::place(const QRect &box)
{
    setGeometry(box);
    if (m_part)
        m_part->setGeometry(QRect(QPoint(0, 0), box.size()));
}

void ObjectInputArea::setObject(const SmartObject &object)
{
    m_object = object;
    applyInput();
}

void ObjectInputArea::applyInput()
{
    const Input input = inputFor(m_object);
    // Leaving press-release while held sends the release now; endPress would skip it afterwards
    // because it checks m_input, which changes on the next line.
    if (m_input == Input::PressRelease && input != Input::PressRelease)
        endPress();
    m_input = input;
    // The area stays hit-testable for a part that takes its own input, so events can reach that
    // child even when the object itself has no input.
    setAttribute(Qt::WA_TransparentForMouseEvents, input == Input::None && !(m_part && m_part->takesOwnInput()));
    if (input == Input::None)
        unsetCursor();
    else
        setCursor(Qt::PointingHandCursor);
}

void ObjectInputArea::endPress()
{
    if (!m_pressed)
        return;
    m_pressed = false;
    if (m_input == Input::PressRelease && m_callbacks && m_callbacks->onSwitchPressEnd)
        m_callbacks->onSwitchPressEnd(m_object);
}

bool ObjectInputArea::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::UngrabMouse:
    case QEvent::TouchCancel:
    case QEvent::Hide:
        endPress();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void ObjectInputArea::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_input == Input::None)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    m_pressPosition = event->position();
    if (m_input == Input::PressRelease && m_callbacks && m_callbacks->onSwitchPressStart)
        m_callbacks->onSwitchPressStart(m_object);
    event->accept();
}

void ObjectInputArea::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressed && m_input == Input::Tap) {
        const QPointF moved = event->position() - m_pressPosition;
        // For example a drift of 12 by 14 pixels is about 18.4, over the slop, so the tap is
        // dropped; press-release switches stay held however far the finger moves.
        if (std::hypot(moved.x(), moved.y()) > kTouchSlop)
            m_pressed = false;
    }
    event->accept();
}

void ObjectInputArea::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return QWidget::mouseReleaseEvent(event);
    event->accept();
    if (m_input == Input::PressRelease) {
        endPress();
        return;
    }
    m_pressed = false;
    // A tap counts only if the finger is lifted inside the box.
    if (rect().contains(event->position().toPoint()) && m_callbacks && m_callbacks->onObjectTap)
        m_callbacks->onObjectTap(m_object);
}

void ObjectInputArea::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_part)
        m_part->setGeometry(rect());
}

} // namespace tamsorel
