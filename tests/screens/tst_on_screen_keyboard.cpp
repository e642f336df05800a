// Clicks go through the window system, as a panel's do: a window blocked by
// a modal dialog really drops them, and presses really move the focus.
#define QTEST_QPA_MOUSE_HANDLING

#include "task_runner.h"

#include "screens/pin_dialog.h"
#include "screens/root_navigator.h"
#include "screens/widgets/on_screen_keyboard.h"
#include "screens/widgets/on_screen_keyboard_controller.h"

#include <QAbstractButton>
#include <QApplication>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

using namespace tamsorel;
using namespace tamsorel::testing;
using namespace std::chrono_literals;

using FieldSetup = std::function<void(QLineEdit *)>;
// QTest data columns need a registered metatype, so the std::function alias and both keyboard
// enums are declared here.
Q_DECLARE_METATYPE(FieldSetup)
Q_DECLARE_METATYPE(OnScreenKeyboard::KeyLayout)
Q_DECLARE_METATYPE(OnScreenKeyboard::ShiftState)

namespace {

// initTestCase and cleanup unset this variable, so a value set by one test never reaches the next.
const char *const kVariable = "TAMSOREL_ONSCREEN_KEYBOARD";

// Screen coordinates let a keyboard in its own top-level window be compared with the frame that
// holds the field.
QRect globalRect(const QWidget *widget)
{
    return {widget->mapToGlobal(QPoint(0, 0)), widget->size()};
}

// A window with one focused field and a keyboard typing into it.
struct TypingFixture {
    // Declared first so it exists before the field and keyboard are parented to it; it deletes
    // both when the fixture goes away.
    QWidget window;
    QLineEdit *field = new QLineEdit(&window);
    OnScreenKeyboard *keyboard = new OnScreenKeyboard(&window);

    // setup runs before setTarget, so echo mode, hints or validators it sets are already in place
    // when the keyboard picks its layout from the field.
    explicit TypingFixture(const FieldSetup &setup = {})
    {
        if (setup)
            setup(field);
        window.resize(800, 480);
        field->setGeometry(20, 20, 300, 48);
        // Docks the keyboard along the bottom of the 800×480 window at its own height.
        keyboard->setGeometry(0, 480 - keyboard->height(), 800, keyboard->height());
        keyboard->setTarget(field);
        keyboard->show();
        window.show();
        // An active window and a focused field are what let the keyboard's key events land in the
        // field.
        QApplication::setActiveWindow(&window);
        field->setFocus();
    }

    // Taps the keys by name; false when the page on show lacks one.
    bool tap(const QStringList &names)
    {
        for (const QString &name : names) {
            // Names are looked up on the page now on show, so a key from another page gives null.
            QAbstractButton *key = keyboard->key(name);
            if (!key)
                return false;
            // With QTEST_QPA_MOUSE_HANDLING the click goes through the window system, as a panel's
            // would.
            QTest::mouseClick(key, Qt::LeftButton);
        }
        return true;
    }
};

// A window the controller serves: a field, a second field and a button.
struct PanelFixture {
    QWidget frame;
    QLineEdit *field = new QLineEdit(&frame);
    QLineEdit *digits = new QLineEdit(&frame);
    QPushButton *button = new QPushButton(QStringLiteral("Go"), &frame);
    // Takes the frame to serve; no keyboard is shown until its rules call for one.
    OnScreenKeyboardController controller{&frame};

    PanelFixture()
    {
        frame.resize(800, 480);
        field->setGeometry(20, 20, 300, 48);
        digits->setGeometry(20, 80, 300, 48);
        // The second field asks for digits, so moving to it should switch the keyboard to its
        // keypad.
        digits->setInputMethodHints(Qt::ImhDigitsOnly);
        button->setGeometry(340, 20, 120, 48);
        frame.show();
        QApplication::setActiveWindow(&frame);
        QVERIFY(QTest::qWaitForWindowActive(&frame));
    }

    // Presses and releases touch point 0 at the widget's centre, in frame coordinates;
    // processEvents lets focus changes and the controller's response settle before the test checks
    // them.
    void touchTap(QWidget *target, QPointingDevice *device)
    {
        const QPoint point = target->mapTo(&frame, target->rect().center());
        QTest::touchEvent(&frame, device).press(0, point, &frame);
        QTest::touchEvent(&frame, device).release(0, point, &frame);
        QCoreApplication::processEvents();
    }
};

} // namespace

class TestOnScreenKeyboard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void typesIntoTheFieldLikeAHardwareKeyboard();
    void shift_data();
    void shift();
    void symbolsPageTypesDigitsAndSymbols();
    void backspaceDeletesAndRepeatsWhileHeld();
    void enterReachesTheFieldsReturnHandling();
    void passwordFieldGetsTheTextAndShowsBullets();
    void layoutForTheField_data();
    void layoutForTheField();
    void numericFieldRefusesLettersThroughItsValidator();
    void neverTakesFocus();

    void touchTapShowsTheKeyboard_data();
    void touchTapShowsTheKeyboard();
    void mouseClickOnAPcDoesNotShowIt();
    void environmentVariableShowsItOnFocus_data();
    void environmentVariableShowsItOnFocus();
    void hideKeyHidesUntilTheNextTap();
    void followsFocusToTheNextField();
    void fieldFocusedAfterATouchShowsIt();
    void modalDialogGetsAKeyboardItCanUse();
    void keepsACoveredFieldInView();

private:
    QPointingDevice *m_touch = nullptr;
    QPointingDevice *m_touchPad = nullptr;
};

void TestOnScreenKeyboard::initTestCase()
{
    // One touchscreen and one touch pad: the touch pad case checks that a tap from it does not
    // count as a panel touch.
    m_touch = QTest::createTouchDevice();
    m_touchPad = QTest::createTouchDevice(QInputDevice::DeviceType::TouchPad);
    qunsetenv(kVariable);
}

void TestOnScreenKeyboard::cleanup()
{
    qunsetenv(kVariable);
}

void TestOnScreenKeyboard::typesIntoTheFieldLikeAHardwareKeyboard()
{
    TypingFixture fixture;
    QSignalSpy edited(fixture.field, &QLineEdit::textEdited);
    QVERIFY(fixture.tap({"h", "e", "l", "l", "o", "space", "w"}));
    QCOMPARE(fixture.field->text(), QStringLiteral("hello w"));
    // textEdited fires only for typing, never for programmatic changes.
    QCOMPARE(edited.count(), 7);
    QCOMPARE(fixture.field->cursorPosition(), 7);
}

void TestOnScreenKeyboard::shift_data()
{
    QTest::addColumn<QStringList>("taps");
    QTest::addColumn<bool>("quickTaps");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<OnScreenKeyboard::ShiftState>("shiftAfter");

    using S = OnScreenKeyboard::ShiftState;
    QTest::newRow("one tap capitalises the next letter only")
        << QStringList{"shift", "a", "b"} << true << "Ab" << S::Off;
    QTest::newRow("double tap locks capitals")
        << QStringList{"shift", "shift", "a", "b"} << true << "AB" << S::CapsLock;
    QTest::newRow("a tap on the lock releases it")
        << QStringList{"shift", "shift", "a", "shift", "b"} << true << "Ab" << S::Off;
    // With a 0 ms double-tap interval the second shift tap cannot lock, so it turns the first one
    // off.
    QTest::newRow("two slow taps cancel each other") << QStringList{"shift", "shift", "a"} << false << "a" << S::Off;
    QTest::newRow("a symbol uses up the one-shot shift")
        << QStringList{"shift", "symbols", "1", "letters", "a"} << true << "1a" << S::Off;
    QTest::newRow("caps lock stays through symbols")
        << QStringList{"shift", "shift", "symbols", "-", "letters", "x"} << true << "-X" << S::CapsLock;
}

void TestOnScreenKeyboard::shift()
{
    QFETCH(QStringList, taps);
    QFETCH(bool, quickTaps);
    QFETCH(QString, typed);
    QFETCH(OnScreenKeyboard::ShiftState, shiftAfter);

    TypingFixture fixture;
    // One hour makes any two shift taps a double tap; 0 ms makes none.
    fixture.keyboard->setDoubleTapInterval(quickTaps ? 1h : 0ms);
    QVERIFY(fixture.tap(taps));
    QCOMPARE(fixture.field->text(), typed);
    QCOMPARE(fixture.keyboard->shiftState(), shiftAfter);
    // The letters show the case they will type.
    QCOMPARE(fixture.keyboard->key("q")->text(),
             shiftAfter == OnScreenKeyboard::ShiftState::Off ? QStringLiteral("q") : QStringLiteral("Q"));
}

void TestOnScreenKeyboard::symbolsPageTypesDigitsAndSymbols()
{
    TypingFixture fixture;
    QVERIFY(fixture.tap({"symbols"}));
    QCOMPARE(fixture.keyboard->keyLayout(), OnScreenKeyboard::KeyLayout::Symbols);
    for (const char *digit : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"})
        QVERIFY2(fixture.keyboard->key(digit), digit);
    QVERIFY(fixture.tap({"1", "9", "2", ".", ":", "/", "-", "_", "@", "!", "\""}));
    // The second page has the rest of what a password may hold.
    QVERIFY(fixture.tap({"more-symbols", "{", "\\", "|", "~", "`", "symbols", "#"}));
    QVERIFY(fixture.tap({"letters", "a"}));
    QCOMPARE(fixture.keyboard->keyLayout(), OnScreenKeyboard::KeyLayout::Letters);
    QCOMPARE(fixture.field->text(), QStringLiteral("192.:/-_@!\"{\\|~`#a"));
}

void TestOnScreenKeyboard::backspaceDeletesAndRepeatsWhileHeld()
{
    TypingFixture fixture;
    fixture.field->setText(QStringLiteral("abcdefgh"));
    // Cursor after "d"; backspace removes the character before it.
    fixture.field->setCursorPosition(4);
    QVERIFY(fixture.tap({"backspace"}));
    QCOMPARE(fixture.field->text(), QStringLiteral("abcefgh"));

    // Held down, it keeps deleting until released.
    fixture.keyboard->setRepeatTiming(1ms, 1ms);
    QAbstractButton *backspace = fixture.keyboard->key("backspace");
    QTest::mousePress(backspace, Qt::LeftButton);
    // The cursor now sits at 3 in "abcefgh", so repeats delete "c", "b", "a" and then have nothing
    // before the cursor, leaving "efgh".
    QTRY_COMPARE(fixture.field->text(), QStringLiteral("efgh"));
    QTest::mouseRelease(backspace, Qt::LeftButton);
    // After release the text must stay as it was when the key came up.
    QCOMPARE(fixture.field->text(), QStringLiteral("efgh"));
}

void TestOnScreenKeyboard::enterReachesTheFieldsReturnHandling()
{
    TypingFixture fixture;
    QSignalSpy returned(fixture.field, &QLineEdit::returnPressed);
    QVERIFY(fixture.tap({"o", "k", "enter"}));
    QCOMPARE(returned.count(), 1);
    QCOMPARE(fixture.field->text(), QStringLiteral("ok"));

    // The keypad's Enter does the same.
    fixture.keyboard->setKeyLayout(OnScreenKeyboard::KeyLayout::Numeric);
    QVERIFY(fixture.tap({"enter"}));
    QCOMPARE(returned.count(), 2);
}

void TestOnScreenKeyboard::passwordFieldGetsTheTextAndShowsBullets()
{
    TypingFixture fixture([](QLineEdit *field) {
        field->setEchoMode(QLineEdit::Password);
        // Sets the password character so displayText can be compared with the bullets below.
        field->setStyleSheet(QStringLiteral("lineedit-password-character: 8226;"));
    });
    QCOMPARE(fixture.keyboard->keyLayout(), OnScreenKeyboard::KeyLayout::Letters);
    // One-shot shift capitalises only "p"; "7" comes from the symbols page.
    QVERIFY(fixture.tap({"shift", "p", "w", "symbols", "7"}));
    QCOMPARE(fixture.field->text(), QStringLiteral("Pw7"));
    QCOMPARE(fixture.field->displayText(), QString(3, QChar(0x2022)));
}

void TestOnScreenKeyboard::layoutForTheField_data()
{
    QTest::addColumn<FieldSetup>("setup");
    QTest::addColumn<OnScreenKeyboard::KeyLayout>("layout");

    using L = OnScreenKeyboard::KeyLayout;
    QTest::newRow("plain text") << FieldSetup([](QLineEdit *) {}) << L::Letters;
    QTest::newRow("password") << FieldSetup([](QLineEdit *f) { f->setEchoMode(QLineEdit::Password); }) << L::Letters;
    // The rows show the rule: input limited to digits by hint or validator gets the keypad, while
    // digits with a sign, a dot or only a preference for numbers get the symbols page.
    QTest::newRow("digits-only hint")
        << FieldSetup([](QLineEdit *f) { f->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData); })
        << L::Numeric;
    QTest::newRow("digit pattern validator") << FieldSetup([](QLineEdit *f) {
        f->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,8}")), f));
    }) << L::Numeric;
    QTest::newRow("positive integer validator")
        << FieldSetup([](QLineEdit *f) { f->setValidator(new QIntValidator(0, 9999, f)); }) << L::Numeric;
    // The keypad has no minus sign, so signed numbers get the symbols page.
    QTest::newRow("signed integer validator")
        << FieldSetup([](QLineEdit *f) { f->setValidator(new QIntValidator(-50, 50, f)); }) << L::Symbols;
    QTest::newRow("address pattern validator") << FieldSetup([](QLineEdit *f) {
        f->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), f));
    }) << L::Symbols;
    QTest::newRow("prefers numbers")
        << FieldSetup([](QLineEdit *f) { f->setInputMethodHints(Qt::ImhPreferNumbers); }) << L::Symbols;
    QTest::newRow("letters validator") << FieldSetup([](QLineEdit *f) {
        f->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[a-z]*")), f));
    }) << L::Letters;
}

void TestOnScreenKeyboard::layoutForTheField()
{
    QFETCH(FieldSetup, setup);
    QFETCH(OnScreenKeyboard::KeyLayout, layout);
    TypingFixture fixture(setup);
    QCOMPARE(fixture.keyboard->keyLayout(), layout);
    // Choosing the target again (say, after typing on another page) starts
    // from the field's own layout.
    using L = OnScreenKeyboard::KeyLayout;
    // A layout different from the expected one, so the check after setTarget shows it was reset
    // rather than left alone.
    fixture.keyboard->setKeyLayout(layout == L::Letters ? L::Symbols : L::Letters);
    fixture.keyboard->setTarget(fixture.field);
    QCOMPARE(fixture.keyboard->keyLayout(), layout);
}

void TestOnScreenKeyboard::numericFieldRefusesLettersThroughItsValidator()
{
    TypingFixture fixture([](QLineEdit *field) {
        field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), field));
    });
    QCOMPARE(fixture.keyboard->keyLayout(), OnScreenKeyboard::KeyLayout::Numeric);
    // The keypad offers neither letter keys nor a way to the letters page.
    QVERIFY(!fixture.keyboard->key("a"));
    QVERIFY(!fixture.keyboard->key("letters"));
    // "420", then backspace drops the "0" and "7" follows, giving "427".
    QVERIFY(fixture.tap({"4", "2", "0", "backspace", "7"}));
    QCOMPARE(fixture.field->text(), QStringLiteral("427"));
    // Found by object name; every keypad key is checked to be at least 48 pixels tall.
    const auto *keypadPage = fixture.keyboard->findChild<QWidget *>("keyboard-page-numeric");
    const auto keypad = keypadPage->findChildren<QAbstractButton *>();
    for (QAbstractButton *key : keypad)
        QVERIFY2(key->height() >= 48, qPrintable(key->objectName()));

    // Keys are key events, not inserts: the validator refuses letters typed
    // on the keyboard as it does from a hardware one.
    fixture.keyboard->setKeyLayout(OnScreenKeyboard::KeyLayout::Letters);
    QVERIFY(fixture.tap({"a", "symbols", "-"}));
    QCOMPARE(fixture.field->text(), QStringLiteral("427"));
}

void TestOnScreenKeyboard::neverTakesFocus()
{
    TypingFixture fixture;
    // Neither the keyboard nor any of its keys may take focus, or tapping a key would pull focus
    // away from the field.
    QVERIFY(fixture.keyboard->testAttribute(Qt::WA_ShowWithoutActivating));
    QCOMPARE(fixture.keyboard->focusPolicy(), Qt::NoFocus);
    const auto keys = fixture.keyboard->findChildren<QAbstractButton *>();
    // More than 40 keys shows findChildren found the real key set, so the loop below is not
    // checking an empty list.
    QVERIFY(keys.size() > 40);
    for (QAbstractButton *key : keys)
        QCOMPARE(key->focusPolicy(), Qt::NoFocus);

    // Shift makes "A", "1" comes from symbols, backspace removes that "1", then "b" and a space:
    // "Ab ".
    QVERIFY(fixture.tap({"shift", "a", "symbols", "1", "letters", "backspace", "b", "space"}));
    QCOMPARE(QApplication::focusWidget(), fixture.field);
    QCOMPARE(fixture.field->text(), QStringLiteral("Ab "));

    // The hardware keyboard goes on working beside it.
    QTest::keyClicks(fixture.field, QStringLiteral("cd"));
    QCOMPARE(fixture.field->text(), QStringLiteral("Ab cd"));
}

void TestOnScreenKeyboard::touchTapShowsTheKeyboard_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("fromTouchPad");
    QTest::addColumn<bool>("shown");
    QTest::newRow("editable field") << false << false << true;
    // A read-only field and a touch pad tap must both leave the keyboard down.
    QTest::newRow("read-only field") << true << false << false;
    QTest::newRow("laptop touch pad") << false << true << false;
}

void TestOnScreenKeyboard::touchTapShowsTheKeyboard()
{
    QFETCH(bool, readOnly);
    QFETCH(bool, fromTouchPad);
    QFETCH(bool, shown);
    PanelFixture panel;
    panel.field->setReadOnly(readOnly);
    panel.touchTap(panel.field, fromTouchPad ? m_touchPad : m_touch);
    // Whether the tap showed the keyboard is the controller's decision, read back here.
    QCOMPARE(panel.controller.isKeyboardShown(), shown);
    if (!shown)
        return;

    OnScreenKeyboard *keyboard = panel.controller.keyboard();
    QCOMPARE(keyboard->target(), panel.field);
    QCOMPARE(QApplication::focusWidget(), panel.field);
    // Docked along the bottom of the frame, over everything in it.
    QCOMPARE(keyboard->parentWidget(), &panel.frame);
    // Full width at the bottom of the frame; after the resize below it must follow the new size.
    QCOMPARE(keyboard->geometry(), QRect(0, 480 - keyboard->height(), 800, keyboard->height()));
    panel.frame.resize(1024, 600);
    QCOMPARE(keyboard->geometry(), QRect(0, 600 - keyboard->height(), 1024, keyboard->height()));

    // Typing by touch reaches the field.
    panel.touchTap(keyboard->key("z"), m_touch);
    QCOMPARE(panel.field->text(), QStringLiteral("z"));
    QCOMPARE(QApplication::focusWidget(), panel.field);

    // Focus leaving for a button puts it away.
    panel.touchTap(panel.button, m_touch);
    QCOMPARE(QApplication::focusWidget(), panel.button);
    QVERIFY(!panel.controller.isKeyboardShown());
}

void TestOnScreenKeyboard::mouseClickOnAPcDoesNotShowIt()
{
    PanelFixture panel;
    // A mouse click focuses the field but, with the variable unset, is not a touch and must not
    // show the keyboard.
    QTest::mouseClick(panel.field, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), panel.field);
    QVERIFY(!panel.controller.isKeyboardShown());
    // Tabbing into the next field by hardware keyboard does not either.
    QTest::keyClicks(panel.field, QStringLiteral("pc"));
    // TabFocusReason gives the focus change the reason hardware Tab would.
    panel.digits->setFocus(Qt::TabFocusReason);
    QVERIFY(!panel.controller.isKeyboardShown());
    QCOMPARE(panel.field->text(), QStringLiteral("pc"));
}

void TestOnScreenKeyboard::environmentVariableShowsItOnFocus_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("shown");
    QTest::newRow("1") << QByteArray("1") << true;
    QTest::newRow("0") << QByteArray("0") << false;
    // Only "1" turns the variable on; "yes" counts as off.
    QTest::newRow("yes") << QByteArray("yes") << false;
}

void TestOnScreenKeyboard::environmentVariableShowsItOnFocus()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, shown);
    qputenv(kVariable, value);
    PanelFixture panel;
    // With the variable set, focus alone is enough to show the keyboard.
    panel.field->setFocus();
    QCOMPARE(panel.controller.isKeyboardShown(), shown);
    panel.button->setFocus();
    QVERIFY(!panel.controller.isKeyboardShown());
    // Such panels deliver touch as mouse: a press on the field brings it back.
    QTest::mouseClick(panel.field, Qt::LeftButton);
    QCOMPARE(panel.controller.isKeyboardShown(), shown);
}

void TestOnScreenKeyboard::hideKeyHidesUntilTheNextTap()
{
    PanelFixture panel;
    panel.touchTap(panel.field, m_touch);
    QVERIFY(panel.controller.isKeyboardShown());
    // The hide key puts the keyboard away but leaves focus on the field, and the next tap shows it
    // again.
    panel.touchTap(panel.controller.keyboard()->key("hide"), m_touch);
    QVERIFY(!panel.controller.isKeyboardShown());
    QCOMPARE(QApplication::focusWidget(), panel.field);
    panel.touchTap(panel.field, m_touch);
    QVERIFY(panel.controller.isKeyboardShown());
}

void TestOnScreenKeyboard::followsFocusToTheNextField()
{
    PanelFixture panel;
    // The screen's Enter handling moves on to the next field.
    QObject::connect(panel.field, &QLineEdit::returnPressed, panel.digits, [&panel] { panel.digits->setFocus(); });
    panel.touchTap(panel.field, m_touch);
    OnScreenKeyboard *keyboard = panel.controller.keyboard();
    QCOMPARE(keyboard->keyLayout(), OnScreenKeyboard::KeyLayout::Letters);
    panel.touchTap(keyboard->key("enter"), m_touch);
    // The keyboard stays up across the focus move, takes the new field as its target and switches
    // to the keypad for the digits hint.
    QVERIFY(panel.controller.isKeyboardShown());
    QCOMPARE(keyboard->target(), panel.digits);
    QCOMPARE(keyboard->keyLayout(), OnScreenKeyboard::KeyLayout::Numeric);
    panel.touchTap(keyboard->key("5"), m_touch);
    QCOMPARE(panel.digits->text(), QStringLiteral("5"));
}

void TestOnScreenKeyboard::fieldFocusedAfterATouchShowsIt()
{
    // A tapped control that opens a prompt focuses its field itself; the
    // user should not have to tap the field as well.
    PanelFixture panel;
    // The button's handler focuses the digits field itself, as a control opening a prompt would.
    QObject::connect(panel.button, &QPushButton::clicked, panel.digits, [&panel] { panel.digits->setFocus(); });
    panel.touchTap(panel.button, m_touch);
    QCOMPARE(QApplication::focusWidget(), panel.digits);
    QVERIFY(panel.controller.isKeyboardShown());
    QCOMPARE(panel.controller.keyboard()->keyLayout(), OnScreenKeyboard::KeyLayout::Numeric);

    // After a mouse click the same control leaves the keyboard down.
    panel.field->setFocus();
    // Focusing the field and then the button puts the keyboard down before the mouse click.
    panel.button->setFocus();
    QVERIFY(!panel.controller.isKeyboardShown());
    QTest::mouseClick(panel.button, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), panel.digits);
    // The focus came from a mouse click, so the keyboard stays down.
    QVERIFY(!panel.controller.isKeyboardShown());
}

void TestOnScreenKeyboard::modalDialogGetsAKeyboardItCanUse()
{
    // The variable lets the dialog's focused field show a keyboard with no touch.
    qputenv(kVariable, "1");
    QWidget frame;
    auto *navigator = new RootNavigator(&frame);
    (new QVBoxLayout(&frame))->addWidget(navigator);
    // Gives the navigator a page to hold before the dialog is asked for.
    navigator->push(new QWidget);
    frame.resize(800, 480);
    frame.show();
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    OnScreenKeyboardController controller(&frame);

    QPointer<OnScreenKeyboard> dialogKeyboard;
    QRect keyboardRect;
    bool keyboardWasWindow = false;
    OnScreenKeyboard::KeyLayout layout = OnScreenKeyboard::KeyLayout::Letters;
    // run() below waits inside an event loop, so this timer fires while the dialog is open; it
    // waits until a keyboard shows, records what it looks like and types the PIN, stopping itself
    // so this happens once.
    auto *poll = new QTimer(&frame);
    QObject::connect(poll, &QTimer::timeout, poll, [&] {
        if (!controller.isKeyboardShown())
            return;
        poll->stop();
        dialogKeyboard = controller.keyboard();
        // Captured while shown, since the keyboard goes away when the dialog closes.
        keyboardRect = globalRect(dialogKeyboard);
        keyboardWasWindow = dialogKeyboard->isWindow();
        layout = dialogKeyboard->keyLayout();
        // Clicks go through the window system, which drops them for a
        // window the modal dialog blocks.
        for (const char *name : {"2", "4", "6", "8", "enter"})
            QTest::mouseClick(dialogKeyboard->key(name), Qt::LeftButton);
    });
    poll->start(5);

    const QString prompt = QStringLiteral("This control is protected. Enter your PIN to continue.");
    std::optional<QString> pin;
    try {
        // run() waits up to five seconds and throws TaskNotFinished if the dialog has not finished
        // by then.
        pin = run(PinDialog::ask(navigator, prompt), 5s);
    } catch (const TaskNotFinished &) {
        QFAIL("the PIN typed on the keyboard never reached the dialog");
    }
    // The four digit keys followed by Enter must give the dialog exactly "2468".
    QCOMPARE(pin, std::optional<QString>(QStringLiteral("2468")));
    // The keyboard is its own window, so the modal dialog does not block its clicks.
    QVERIFY(keyboardWasWindow);
    QCOMPARE(layout, OnScreenKeyboard::KeyLayout::Numeric);
    const QRect frameRect = globalRect(&frame);
    // In screen coordinates the keyboard lines up with the frame's bottom edge and spans its full
    // width.
    QCOMPARE(keyboardRect.bottom(), frameRect.bottom());
    QCOMPARE(keyboardRect.width(), frameRect.width());
    // Closing the dialog takes its keyboard away.
    QVERIFY(!controller.isKeyboardShown());
    // QTRY_VERIFY waits until the keyboard object is destroyed, which the QPointer reports as
    // null.
    QTRY_VERIFY(!dialogKeyboard);
}

void TestOnScreenKeyboard::keepsACoveredFieldInView()
{
    qputenv(kVariable, "1");
    QWidget frame;
    auto *area = new QScrollArea(&frame);
    (new QVBoxLayout(&frame))->setContentsMargins(0, 0, 0, 0);
    frame.layout()->addWidget(area);
    auto *content = new QWidget;
    content->setFixedSize(760, 1200);
    auto *field = new QLineEdit(content);
    // At y 400 to 448 in a 480-pixel frame, the field sits where the docked keyboard covers it.
    field->setGeometry(20, 400, 300, 48);
    area->setWidget(content);
    frame.resize(800, 480);
    frame.show();
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    OnScreenKeyboardController controller(&frame);

    field->setFocus();
    QVERIFY(controller.isKeyboardShown());
    // A nonzero scroll value shows the controller scrolled the field up into view.
    QVERIFY(area->verticalScrollBar()->value() > 0);
    const QRect keys = globalRect(controller.keyboard());
    const QRect shownField = globalRect(field);
    QVERIFY(shownField.bottom() < keys.top());
    // The field must stay below the top of the viewport, not be scrolled past it.
    QVERIFY(shownField.top() >= globalRect(area->viewport()).top());
    // The frame's content ends above the keys, so its bottom can be reached;
    // hiding gives the room back.
    QVERIFY(globalRect(area->viewport()).bottom() < keys.top());
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    QVERIFY(globalRect(content).bottom() < keys.top());
    field->clearFocus();
    QVERIFY(!controller.isKeyboardShown());
    // With the keyboard hidden, the scroll area regains the frame's full height.
    QCOMPARE(area->height(), frame.height());
}

QTEST_MAIN(TestOnScreenKeyboard)
#include "tst_on_screen_keyboard.moc"
