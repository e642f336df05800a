#pragma once

#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <chrono>

class QDialog;
class QLabel;
class QStackedLayout;
class QTimer;

namespace tamsorel {

// The application's one root navigator: a stack of screens, modal dialogs
// over the current screen, and a transient message at the bottom. Anything
// that has no screen of its own at hand (the PIN retry, remote commands)
// reaches the user through `current()`.
class RootNavigator final : public QWidget {
    Q_OBJECT
public:
    explicit RootNavigator(QWidget *parent = nullptr);
    ~RootNavigator() override;

    // The navigator of the running application, or null before the frame
    // exists and after it is gone.
    static RootNavigator *current();

    void push(QWidget *screen);
    // Replaces the top screen; the old one is deleted.
    void replace(QWidget *screen);
    // Replaces every screen by this one.
    void replaceAll(QWidget *screen);
    // Removes the top screen unless it is the last one.
    void pop();
    QWidget *top() const;
    int depth() const;

    // Shows a modal dialog over the current screen without blocking the event
    // loop; resolves with the dialog's result code. The navigator owns the
    // dialog from here on and deletes it once it is closed.
    QCoro::Task<int> showDialog(QDialog *dialog);
    // The same, drawn inside the window as a child covering the current
    // screen (and following its size): for dialogs that dim what lies
    // behind them, which a translucent window of their own cannot do on a
    // panel without a compositor. The dialog goes with the screen.
    QCoro::Task<int> showOverlay(QDialog *dialog);

    // A short message at the bottom of the screen; a new one replaces the
    // one still showing.
    void showMessage(const QString &text, std::chrono::milliseconds duration = std::chrono::seconds(4));
    QString currentMessage() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeMessage();

    QStackedLayout *m_stack = nullptr;
    QLabel *m_message = nullptr;
    QTimer *m_messageTimer = nullptr;
};

} // namespace tamsorel
