/*
 * Keeps a stack of screen widgets in a stacked layout and lets callers await dialogs as
 * coroutines. The last widget in the layout is both the top screen and the one shown, and a timed
 * message label floats above whichever screen is current. push, replace and replaceAll add the new
 * screen first and only then remove the old ones and schedule their deletion, so the layout is not
 * left empty in between. The constructor registers the instance in a file-level guarded pointer
 * that current() reads and the destructor clears. showDialog and showOverlay both parent the
 * dialog to the top screen and resolve through DialogEnd, whether the dialog finishes or is
 * destroyed.
 */
#include "root_navigator.h"

#include <QDialog>
#include <QLabel>
#include <QStackedLayout>
#include <QTimer>

#include <QCoro/QCoroSignal>

namespace tamsorel {

namespace {
// A function-local static, so the pointer exists on first use; being a QPointer, it also reads
// null once the registered navigator object is destroyed.
QPointer<RootNavigator> &currentNavigator()
{
    static QPointer<RootNavigator> navigator;
    return navigator;
}

constexpr int kMessageMargin = 16;

// Reports the end of a dialog however it ends: closed with a result, or
// deleted from under the caller (for instance when every screen is replaced).
class DialogEnd final : public QObject {
    Q_OBJECT
public:
    explicit DialogEnd(QDialog *dialog)
    {
        connect(dialog, &QDialog::finished, this, &DialogEnd::ended);
        // A dialog deleted before it finishes still emits ended, as Rejected, so a coroutine
        // awaiting it resumes instead of waiting forever.
        connect(dialog, &QObject::destroyed, this, [this] { Q_EMIT ended(QDialog::Rejected); });
    }

Q_SIGNALS:
    void ended(int result);
};
// Keeps an overlay dialog over the whole of the screen it was shown on.
class CoverHost final : public QObject {
public:
    explicit CoverHost(QWidget *overlay) : QObject(overlay), m_overlay(overlay)
    {
        // The filter watches the parent rather than the overlay, because the parent's resize is
        // what the overlay must follow; CoverHost is a child of the overlay, so it goes away with
        // it.
        overlay->parentWidget()->installEventFilter(this);
        overlay->setGeometry(overlay->parentWidget()->rect());
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && watched == m_overlay->parentWidget())
            m_overlay->setGeometry(m_overlay->parentWidget()->rect());
        // Returning false lets the parent handle its own resize as usual.
        return false;
    }

private:
    QWidget *m_overlay;
};
} // namespace

RootNavigator::RootNavigator(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("root-navigator"));
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("root-message"));
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_message->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_message->setStyleSheet(QStringLiteral(
        "QLabel#root-message { background: #323238; color: #f2f2f5; border-radius: 8px;"
        " padding: 14px 18px; font-size: 15px; }"));
    m_message->hide();

    m_messageTimer = new QTimer(this);
    m_messageTimer->setSingleShot(true);
    connect(m_messageTimer, &QTimer::timeout, m_message, &QWidget::hide);

    currentNavigator() = this;
}

RootNavigator::~RootNavigator()
{
    // Clears the registration only if it still points here, so destroying an older navigator does
    // not unset a newer one.
    if (currentNavigator() == this)
        currentNavigator() = nullptr;
}

RootNavigator *RootNavigator::current()
{
    return currentNavigator();
}

void RootNavigator::push(QWidget *screen)
{
    m_stack->addWidget(screen);
    m_stack->setCurrentWidget(screen);
    // Raising keeps the message above the screen that was just added.
    m_message->raise();
}

void RootNavigator::replace(QWidget *screen)
{
    QWidget *old = top();
    push(screen);
    if (old) {
        m_stack->removeWidget(old);
        // Deletion is deferred to the event loop, so the old screen stays valid until control
        // returns there.
        old->deleteLater();
    }
}

void RootNavigator::replaceAll(QWidget *screen)
{
    // The snapshot is taken before push, so the new screen is not in the list of widgets to
    // remove.
    QList<QWidget *> old;
    for (int i = 0; i < m_stack->count(); ++i)
        old.append(m_stack->widget(i));
    push(screen);
    for (QWidget *widget : old) {
        m_stack->removeWidget(widget);
        widget->deleteLater();
    }
}

void RootNavigator::pop()
{
    // At least one screen always stays; popping the last one does nothing.
    if (m_stack->count() <= 1)
        return;
    QWidget *old = top();
    m_stack->removeWidget(old);
    old->deleteLater();
    // Selects the new last widget explicitly instead of relying on the layout's choice after the
    // removal.
    m_stack->setCurrentIndex(m_stack->count() - 1);
}

QWidget *RootNavigator::top() const
{
    return m_stack->count() > 0 ? m_stack->widget(m_stack->count() - 1) : nullptr;
}

int RootNavigator::depth() const
{
    return m_stack->count();
}

QCoro::Task<int> RootNavigator::showDialog(QDialog *dialog)
{
    DialogEnd end(dialog);
    // Parents the dialog to the top screen, or to the navigator when the stack is empty;
    // Qt::Dialog keeps it a window of its own, and WindowModal blocks only that window.
    dialog->setParent(top() ? top() : this, dialog->windowFlags() | Qt::Dialog);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    // The DialogEnd lives in the coroutine frame until this await completes, so its connections
    // stay alive for as long as the dialog is awaited.
    co_return co_await qCoro(&end, &DialogEnd::ended);
}

QCoro::Task<int> RootNavigator::showOverlay(QDialog *dialog)
{
    DialogEnd end(dialog);
    // With the Qt::Widget flag the dialog becomes a plain child drawn inside the parent rather
    // than a window, and CoverHost then sizes it to that parent.
    dialog->setParent(top() ? top() : this, Qt::Widget);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    new CoverHost(dialog);
    dialog->show();
    dialog->raise();
    dialog->setFocus();
    co_return co_await qCoro(&end, &DialogEnd::ended);
}

void RootNavigator::showMessage(const QString &text, std::chrono::milliseconds duration)
{
    m_message->setText(text);
    placeMessage();
    m_message->show();
    m_message->raise();
    // Restarting the timer cancels any earlier countdown, so the new message gets its full
    // duration.
    m_messageTimer->start(duration);
}

QString RootNavigator::currentMessage() const
{
    return m_message->isVisible() ? m_message->text() : QString();
}

void RootNavigator::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeMessage();
}

void RootNavigator::placeMessage()
{
    // In a 400-wide navigator the label is 368 wide; from 752 wide upward it stays at 720, and max
    // with 0 guards widths below 32.
    const int messageWidth = std::min(width() - 2 * kMessageMargin, 720);
    m_message->setFixedWidth(std::max(messageWidth, 0));
    m_message->adjustSize();
    // Centred horizontally, with its bottom edge 16 px above the navigator's bottom.
    m_message->move((this->width() - m_message->width()) / 2,
                    height() - m_message->height() - kMessageMargin);
}

} // namespace tamsorel

#include "root_navigator.moc"
