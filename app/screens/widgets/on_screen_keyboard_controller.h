#pragma once

#include <QObject>
#include <QPointer>

class QLineEdit;
class QWidget;

namespace tamsorel {

class OnScreenKeyboard;

// Brings up the on-screen keyboard for the text field a finger tapped, and
// puts it away when focus leaves editable fields, when the field's window
// closes, or on the keyboard's hide key.
//
// Only touch brings it up (a tap on a field, or a field gaining focus right
// after a tap elsewhere): a PC user with a mouse and a hardware keyboard
// never sees it. Panels whose touch screen reports as a mouse set the
// environment variable TAMSOREL_ONSCREEN_KEYBOARD=1, and then any field that
// gains focus or is pressed brings it up.
class OnScreenKeyboardController final : public QObject {
    Q_OBJECT
public:
    // The keyboard docks at the bottom of `frame`. A field in another window
    // (a modal dialog blocks input to every window but its own) gets a
    // keyboard of that window's own, placed over the same strip.
    explicit OnScreenKeyboardController(QWidget *frame);
    ~OnScreenKeyboardController() override;

    // The keyboard serving the current field, or null before the first one.
    OnScreenKeyboard *keyboard() const;
    bool isKeyboardShown() const;
    QLineEdit *field() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void focusChanged(QWidget *previous, QWidget *now);
    void fieldTouched(QWidget *widget);
    void showFor(QLineEdit *field);
    void hideKeyboard();
    void reserveRoom(int height);
    OnScreenKeyboard *keyboardFor(QWidget *window);
    void place(OnScreenKeyboard *keyboard);
    void keepFieldVisible();
    QWidget *touchedWidget(QObject *watched, QEvent *event) const;

    QPointer<QWidget> m_frame;
    QPointer<OnScreenKeyboard> m_docked;
    QPointer<OnScreenKeyboard> m_active;
    QPointer<QLineEdit> m_field;
    QPointer<QWidget> m_fieldWindow;
    bool m_showOnFocus = false;
    // Whether the last press came from the touch screen: a field that then
    // gains focus (the PIN prompt a tapped control opens) brings the
    // keyboard up without a second tap.
    bool m_touchDriven = false;
};

} // namespace tamsorel
