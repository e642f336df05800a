#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <chrono>

class QAbstractButton;
class QStackedLayout;

namespace tamsorel {

class KeyboardPage;

// The panel's own touch keyboard. A wall panel may have no hardware keyboard,
// and Qt's virtual keyboard needs Qt Quick and a window of its own, so the
// text fields are served by this widget instead.
//
// Every key is delivered as a key press and release to the target field, just
// as a hardware keyboard would, so validators, echo modes, Enter handling and
// shortcuts behave the same either way. The keyboard never takes focus.
class OnScreenKeyboard final : public QWidget {
    Q_OBJECT
public:
    enum class KeyLayout { Letters, Symbols, MoreSymbols, Numeric };
    enum class ShiftState { Off, OneShot, CapsLock };

    static constexpr int kKeyHeight = 56;

    explicit OnScreenKeyboard(QWidget *parent = nullptr);

    // The widget the keys type into; without one they go to the widget that
    // has the keyboard focus. Choosing a target also chooses the layout its
    // input asks for and clears shift.
    void setTarget(QWidget *target);
    QWidget *target() const { return m_target; }

    // The layout a field asks for: digits only (by its hints or by a
    // validator that takes nothing but digits) gets the keypad, number-like
    // input starts on the symbols page, everything else on letters.
    static KeyLayout layoutFor(const QWidget *field);

    KeyLayout keyLayout() const { return m_layout; }
    void setKeyLayout(KeyLayout layout);
    ShiftState shiftState() const { return m_shift; }

    // A key of the page on show, by its name: the character it types in
    // lower case ("a", "1", "@"), or "shift", "backspace", "space", "enter",
    // "hide", "symbols", "letters". Null when the page has no such key.
    QAbstractButton *key(const QString &name) const;

    // Two taps on shift within this interval lock the capitals.
    void setDoubleTapInterval(std::chrono::milliseconds interval);
    // How long backspace must be held before it repeats, and how fast.
    void setRepeatTiming(std::chrono::milliseconds delay, std::chrono::milliseconds interval);

    QSize sizeHint() const override;

Q_SIGNALS:
    void hideRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void typeCharacter(const QString &base);
    void sendKey(int key, const QString &text, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void tapShift();
    void setShift(ShiftState state);
    KeyboardPage *currentPage() const;
    void connectPage(KeyboardPage *page);

    QPointer<QWidget> m_target;
    QStackedLayout *m_pages = nullptr;
    KeyboardPage *m_letters = nullptr;
    KeyboardPage *m_symbols = nullptr;
    KeyboardPage *m_moreSymbols = nullptr;
    KeyboardPage *m_numeric = nullptr;
    KeyLayout m_layout = KeyLayout::Letters;
    ShiftState m_shift = ShiftState::Off;
    QElapsedTimer m_lastShiftTap;
    std::chrono::milliseconds m_doubleTapInterval;
};

} // namespace tamsorel
