#include "screens/widgets/on_screen_keyboard_controller.h"

#include "screens/widgets/on_screen_keyboard.h"

#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTouchEvent>
#include <QWindow>

namespace tamsorel {

namespace {

// Room left between a field and the keyboard's top edge.
constexpr int kClearance = 12;

QLineEdit *editableField(QWidget *widget)
{
    for (QWidget *candidate = widget; candidate; candidate = candidate->parentWidget()) {
        if (auto *field = qobject_cast<QLineEdit *>(candidate))
            return field->isEnabled() && !field->isReadOnly() ? field : nullptr;
        if (candidate->isWindow())
            break;
    }
    return nullptr;
}

bool pressedByTouch(const QMouseEvent *event)
{
    if (event->source() != Qt::MouseEventNotSynthesized)
        return true;
    const QPointingDevice *device = event->pointingDevice();
    return device && device->type() == QInputDevice::DeviceType::TouchScreen;
}

QRect globalRect(const QWidget *widget)
{
    return {widget->mapToGlobal(QPoint(0, 0)), widget->size()};
}

QScrollArea *enclosingScrollArea(QWidget *widget)
{
    for (QWidget *parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(parent))
            return area;
        if (parent->isWindow())
            break;
    }
    return nullptr;
}

} // namespace

OnScreenKeyboardController::OnScreenKeyboardController(QWidget *frame)
    : QObject(frame), m_frame(frame),
      m_showOnFocus(qEnvironmentVariable("TAMSOREL_ONSCREEN_KEYBOARD") == QLatin1String("1"))
{
    setObjectName(QStringLiteral("on-screen-keyboard-controller"));
    // Watching the whole application sees every field without each screen
    // having to know about the keyboard.
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &OnScreenKeyboardController::focusChanged);
}

OnScreenKeyboardController::~OnScreenKeyboardController()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

OnScreenKeyboard *OnScreenKeyboardController::keyboard() const
{
    return m_active;
}

QLineEdit *OnScreenKeyboardController::field() const
{
    return m_field;
}

bool OnScreenKeyboardController::isKeyboardShown() const
{
    return m_active && m_active->isVisible();
}

bool OnScreenKeyboardController::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
        // A laptop's touch pad reports touches too, but its user types on
        // the laptop's keys.
        if (static_cast<QTouchEvent *>(event)->device()->type() != QInputDevice::DeviceType::TouchScreen)
            break;
        m_touchDriven = true;
        if (QWidget *widget = touchedWidget(watched, event))
            fieldTouched(widget);
        break;
    case QEvent::MouseButtonPress:
        // Mouse presses reach the window first and then the widget; only
        // the widget delivery says which field was pressed.
        m_touchDriven = pressedByTouch(static_cast<QMouseEvent *>(event));
        if (watched->isWidgetType() && (m_touchDriven || m_showOnFocus))
            fieldTouched(static_cast<QWidget *>(watched));
        break;
    case QEvent::Hide:
        if (m_field && (watched == m_field || watched == m_fieldWindow))
            hideKeyboard();
        break;
    case QEvent::Resize:
        if (watched == m_frame && m_active == m_docked && isKeyboardShown())
            place(m_active);
        break;
    default:
        break;
    }
    return false;
}

QWidget *OnScreenKeyboardController::touchedWidget(QObject *watched, QEvent *event) const
{
    const auto *touch = static_cast<QTouchEvent *>(event);
    if (touch->points().isEmpty())
        return nullptr;
    // Points arrive relative to whatever receives them: the window first,
    // a widget only when it takes touch itself.
    const QPoint position = touch->points().constFirst().position().toPoint();
    QWidget *receiver = qobject_cast<QWidget *>(watched);
    if (!receiver) {
        const auto *window = qobject_cast<QWindow *>(watched);
        if (!window)
            return nullptr;
        const auto topLevels = QApplication::topLevelWidgets();
        for (QWidget *topLevel : topLevels) {
            if (topLevel->windowHandle() == window) {
                receiver = topLevel;
                break;
            }
        }
    }
    if (!receiver)
        return nullptr;
    QWidget *child = receiver->childAt(position);
    return child ? child : receiver;
}

void OnScreenKeyboardController::focusChanged(QWidget *, QWidget *now)
{
    // Some platforms activate every window they show, whatever its flags
    // say. A keyboard window that was handed the activation gives it straight
    // back, and the field keeps its focus.
    if (!now && qobject_cast<OnScreenKeyboard *>(QApplication::activeWindow())) {
        if (m_fieldWindow)
            m_fieldWindow->activateWindow();
        return;
    }
    if (QLineEdit *field = editableField(now)) {
        // A keyboard already up follows the focus, so Enter that moves on to
        // the next field keeps it up.
        if (m_showOnFocus || m_touchDriven || isKeyboardShown())
            showFor(field);
        return;
    }
    hideKeyboard();
}

void OnScreenKeyboardController::fieldTouched(QWidget *widget)
{
    if (QLineEdit *field = editableField(widget))
        showFor(field);
}

void OnScreenKeyboardController::showFor(QLineEdit *field)
{
    m_field = field;
    m_fieldWindow = field->window();
    OnScreenKeyboard *keyboard = keyboardFor(m_fieldWindow);
    if (m_active && m_active != keyboard)
        m_active->hide();
    m_active = keyboard;
    if (keyboard->target() != field)
        keyboard->setTarget(field);
    place(keyboard);
    keyboard->show();
    keyboard->raise();
    reserveRoom(keyboard == m_docked ? keyboard->height() : 0);
    keepFieldVisible();
}

// The frame's screens end above the docked keyboard, so whatever sits at
// their bottom (a Connect button) can still be scrolled to and tapped.
void OnScreenKeyboardController::reserveRoom(int height)
{
    QLayout *layout = m_frame ? m_frame->layout() : nullptr;
    if (!layout || layout->contentsMargins().bottom() == height)
        return;
    QMargins margins = layout->contentsMargins();
    margins.setBottom(height);
    layout->setContentsMargins(margins);
    layout->activate();
}

void OnScreenKeyboardController::hideKeyboard()
{
    m_field = nullptr;
    m_fieldWindow = nullptr;
    if (m_active)
        m_active->hide();
    reserveRoom(0);
}

OnScreenKeyboard *OnScreenKeyboardController::keyboardFor(QWidget *window)
{
    if (m_frame && window == m_frame->window()) {
        if (!m_docked) {
            m_docked = new OnScreenKeyboard(m_frame);
            connect(m_docked, &OnScreenKeyboard::hideRequested, this, &OnScreenKeyboardController::hideKeyboard);
        }
        return m_docked;
    }
    // A modal dialog blocks input to every window but its own children, so
    // its fields get a keyboard window that belongs to the dialog and goes
    // with it.
    if (auto *own = window->findChild<OnScreenKeyboard *>(QString(), Qt::FindDirectChildrenOnly))
        return own;
    auto *keyboard = new OnScreenKeyboard(window);
    keyboard->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    connect(keyboard, &OnScreenKeyboard::hideRequested, this, &OnScreenKeyboardController::hideKeyboard);
    return keyboard;
}

void OnScreenKeyboardController::place(OnScreenKeyboard *keyboard)
{
    const int height = keyboard->height();
    if (!keyboard->isWindow()) {
        keyboard->setGeometry(0, m_frame->height() - height, m_frame->width(), height);
        return;
    }
    // The dialog's keyboard covers the same strip as the docked one.
    QRect area;
    if (m_frame && m_frame->isVisible())
        area = globalRect(m_frame);
    else if (QScreen *screen = keyboard->parentWidget()->screen())
        area = screen->availableGeometry();
    keyboard->setGeometry(area.left(), area.bottom() + 1 - height, area.width(), height);
}

void OnScreenKeyboardController::keepFieldVisible()
{
    const QRect keys = globalRect(m_active);
    if (globalRect(m_field).bottom() + kClearance <= keys.top())
        return;
    QScrollArea *area = enclosingScrollArea(m_field);
    if (!area)
        return;
    area->ensureWidgetVisible(m_field);
    // The scroll area's viewport runs on under the keyboard, so "visible"
    // to it may still be hidden by the keys: scroll on as far as it goes.
    const int stillCovered = globalRect(m_field).bottom() + kClearance - keys.top();
    if (stillCovered > 0)
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->value() + stillCovered);
}

} // namespace tamsorel
