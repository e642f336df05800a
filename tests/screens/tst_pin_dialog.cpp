/*
 * Checks the PIN prompt that PinDialog::ask shows over a RootNavigator. Each test starts ask()
 * through run(), which waits for the task's result, so the test cannot act on the dialog from its
 * own code. whenShown therefore sets a timer that the event loop fires during that wait: it finds
 * the dialog by object name and types, clicks or rejects on the test's behalf. The values the
 * callback records are checked only after run() returns.
 */
#include "task_runner.h"

#include "screens/pin_dialog.h"
#include "screens/root_navigator.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>

using namespace tamsorel;
using namespace tamsorel::testing;
using namespace std::chrono_literals;

namespace {
// Searches every descendant of the navigator, so this returns null until ask() has built the
// dialog.
PinDialog *openDialog(RootNavigator &navigator)
{
    return navigator.findChild<PinDialog *>(QStringLiteral("pin-dialog"));
}

// Acts on the dialog once it is on screen.
void whenShown(RootNavigator &navigator, std::function<void(PinDialog *)> act)
{
    // Parented to the navigator, so an unused timer is destroyed with the navigator. Polling every
    // 10 ms repeats until the dialog exists and is visible, because a dialog that exists but is
    // not yet shown cannot take keys or focus.
    auto *poll = new QTimer(&navigator);
    QObject::connect(poll, &QTimer::timeout, poll, [&navigator, act, poll] {
        PinDialog *dialog = openDialog(navigator);
        if (!dialog || !dialog->isVisible())
            return;
        // Deletion is scheduled before the callback runs, so the timer stops polling once the
        // dialog has been acted on.
        poll->deleteLater();
        act(dialog);
    });
    poll->start(10);
}
} // namespace

class TestPinDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void looksAsAPinPrompt();
    void enterConfirmsWithTheTrimmedPin();
    void cancelGivesNoPin();
    void noScreenGivesNoPin();
};

void TestPinDialog::looksAsAPinPrompt()
{
    RootNavigator navigator;
    // A base screen goes under the dialog; the tap outside it later lands on this widget through
    // navigator.top().
    navigator.push(new QWidget);
    navigator.resize(800, 480);
    navigator.show();
    QString title, prompt, echoed;
    bool focused = false;
    bool stillOpenAfterTapOutside = false;
    int bullet = 0;
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    Qt::InputMethodHints hints;
    QStringList buttons;
    // Everything is captured by reference and only recorded here, because the QCOMPARE checks must
    // run after run() has returned.
    whenShown(navigator, [&](PinDialog *dialog) {
        title = dialog->windowTitle();
        auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("pin-dialog-field"));
        echo = field->echoMode();
        // The bullet is the password character the field's own style reports, not one set on the
        // field.
        bullet = field->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, field);
        hints = field->inputMethodHints();
        // Either test is accepted, since hasFocus() can be false while the test window is not the
        // active one.
        focused = field->hasFocus() || dialog->focusWidget() == field;
        for (auto *button : dialog->findChildren<QPushButton *>())
            buttons.append(button->text());
        const auto labels = dialog->findChildren<QLabel *>();
        // Each label text is followed by '|', so a label reading exactly "PIN" shows up as "|PIN|"
        // in the joined prompt.
        for (auto *label : labels)
            prompt += label->text() + QLatin1Char('|');
        // A tap on the screen beside the dialog leaves it open.
        QTest::mouseClick(navigator.top(), Qt::LeftButton, {}, QPoint(5, 5));
        stillOpenAfterTapOutside = dialog->isVisible();
        // Rejecting closes the dialog and lets ask() finish with no PIN, which the QCOMPARE on
        // run() then expects.
        dialog->reject();
    });
    QCOMPARE(run(PinDialog::ask(&navigator, QStringLiteral("This control is protected. Enter your PIN to continue."))), std::nullopt);
    QCOMPARE(title, QStringLiteral("Enter PIN"));
    QVERIFY(prompt.contains(QStringLiteral("This control is protected. Enter your PIN to continue.")));
    QVERIFY(prompt.contains(QStringLiteral("|PIN|")));
    QCOMPARE(echo, QLineEdit::Password);
    QCOMPARE(bullet, 0x2022);
    QVERIFY(hints.testFlag(Qt::ImhDigitsOnly));
    QVERIFY(focused);
    QVERIFY(stillOpenAfterTapOutside);
    // Sorting makes the check independent of the order in which findChildren returns the buttons.
    buttons.sort();
    QCOMPARE(buttons, (QStringList{QStringLiteral("Cancel"), QStringLiteral("Confirm")}));
}

void TestPinDialog::enterConfirmsWithTheTrimmedPin()
{
    RootNavigator navigator;
    navigator.push(new QWidget);
    navigator.show();
    whenShown(navigator, [](PinDialog *dialog) {
        auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("pin-dialog-field"));
        // The surrounding spaces must be trimmed, so " 2468 " comes back as "2468".
        field->setText(QStringLiteral(" 2468 "));
        QTest::keyClick(field, Qt::Key_Return);
    });
    QCOMPARE(run(PinDialog::ask(&navigator, QStringLiteral("Wrong PIN. Try again."))), std::optional<QString>(QStringLiteral("2468")));
}

void TestPinDialog::cancelGivesNoPin()
{
    RootNavigator navigator;
    navigator.push(new QWidget);
    navigator.show();
    whenShown(navigator, [](PinDialog *dialog) {
        // The typed PIN is ignored: Cancel still yields std::nullopt.
        dialog->findChild<QLineEdit *>(QStringLiteral("pin-dialog-field"))->setText(QStringLiteral("1234"));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("pin-dialog-cancel")), Qt::LeftButton);
    });
    QCOMPARE(run(PinDialog::ask(&navigator, QStringLiteral("x"))), std::nullopt);
}

void TestPinDialog::noScreenGivesNoPin()
{
    // Without a parent screen, ask() finishes at once with no PIN, so no timer is needed.
    QCOMPARE(run(PinDialog::ask(nullptr, QStringLiteral("x"))), std::nullopt);
}

QTEST_MAIN(TestPinDialog)
#include "tst_pin_dialog.moc"
