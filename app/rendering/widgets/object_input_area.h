#pragma once

#include "models/smart_object.h"
#include "rendering/widgets/object_widget.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace tamsorel {

// What a canvas object hands back to the dashboard.
struct CanvasCallbacks {
    std::function<void(const SmartObject &object)> onObjectTap;
    std::function<void(const SmartObject &object)> onSwitchPressStart;
    std::function<void(const SmartObject &object)> onSwitchPressEnd;
};

// One placed object: its box on the canvas, the part that draws it, and the
// input it takes. Switches that switch on press and off on release get both
// edges (a cancelled press ends the press too); tappable objects get
// completed taps; everything else lets taps fall through to what is below.
class ObjectInputArea : public QWidget {
    Q_OBJECT
public:
    enum class Input { None, Tap, PressRelease };

    ObjectInputArea(const SmartObject &object, std::shared_ptr<const CanvasCallbacks> callbacks,
        QWidget *parent = nullptr);
    ~ObjectInputArea() override;

    static Input inputFor(const SmartObject &object);

    const SmartObject &object() const { return m_object; }
    Input input() const { return m_input; }
    // The drawing part, or none for types that draw nothing.
    ObjectWidget *part() const { return m_part; }
    void setPart(ObjectWidget *part);
    // Places the area and its part at once, also while hidden (when resize
    // events wait until the canvas is shown or rendered).
    void place(const QRect &box);
    // No more calls to the dashboard, not even the release of a held switch:
    // for when the dashboard itself is going away.
    void detachCallbacks();
    // The object's newest copy; the part is updated by the canvas.
    void setObject(const SmartObject &object);

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyInput();
    void endPress();

    SmartObject m_object;
    std::shared_ptr<const CanvasCallbacks> m_callbacks;
    Input m_input = Input::None;
    QPointer<ObjectWidget> m_part;
    bool m_pressed = false;
    QPointF m_pressPosition;
};

} // namespace tamsorel
