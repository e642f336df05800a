/*
 * A modal dialog with a masked PIN field, a Cancel button and a Confirm button. Confirm or Enter
 * emits pinConfirmed with the trimmed text and then accepts; Cancel rejects. The static ask builds
 * a dialog and shows it through the navigator. It records the confirmed PIN in shared storage and
 * returns it once the dialog is done, or returns nothing when the dialog was cancelled.
 */
#include "pin_dialog.h"

#include "root_navigator.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tamsorel {

PinDialog::PinDialog(const QString &prompt, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("pin-dialog"));
    setWindowTitle(QStringLiteral("Enter PIN"));
    setModal(true);

    auto *title = new QLabel(QStringLiteral("Enter PIN"), this);
    title->setObjectName(QStringLiteral("pin-dialog-title"));
    title->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: 600;"));
    auto *promptLabel = new QLabel(prompt, this);
    promptLabel->setObjectName(QStringLiteral("pin-dialog-prompt"));
    promptLabel->setWordWrap(true);

    auto *fieldLabel = new QLabel(QStringLiteral("PIN"), this);
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("pin-dialog-field"));
    m_field->setEchoMode(QLineEdit::Password);
    // The bullet the panel shows for every hidden character.
    m_field->setStyleSheet(QStringLiteral("lineedit-password-character: 8226;"));
    // The hints ask an on-screen keyboard for digits and keep the text out of prediction. They do
    // not stop other characters from being typed.
    m_field->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    fieldLabel->setBuddy(m_field);

    auto *buttons = new QDialogButtonBox(this);
    auto *cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("pin-dialog-cancel"));
    // Not auto-default, so Enter in the field cannot land on Cancel; Confirm is the default button
    // instead.
    cancel->setAutoDefault(false);
    auto *confirmButton = buttons->addButton(QStringLiteral("Confirm"), QDialogButtonBox::AcceptRole);
    confirmButton->setObjectName(QStringLiteral("pin-dialog-confirm"));
    confirmButton->setDefault(true);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, this, &PinDialog::confirm);
    connect(m_field, &QLineEdit::returnPressed, this, &PinDialog::confirm);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(12);
    layout->addWidget(title);
    layout->addWidget(promptLabel);
    layout->addWidget(fieldLabel);
    layout->addWidget(m_field);
    layout->addWidget(buttons);
    setMinimumWidth(320);
    m_field->setFocus();
}

QString PinDialog::pin() const
{
    return m_field->text().trimmed();
}

void PinDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Focus set before the dialog was visible may not stick, so it is set again once the dialog is
    // shown.
    m_field->setFocus(Qt::PopupFocusReason);
}

void PinDialog::confirm()
{
    // Emitted before accept, so the handler in ask holds the PIN before the dialog closes.
    Q_EMIT pinConfirmed(pin());
    accept();
}

QCoro::Task<std::optional<QString>> PinDialog::ask(RootNavigator *navigator, QString prompt)
{
    if (!navigator)
        co_return std::nullopt;
    auto *dialog = new PinDialog(prompt);
    // Taken when confirmed: the navigator deletes the dialog once it closes.
    auto entered = std::make_shared<std::optional<QString>>();
    connect(dialog, &PinDialog::pinConfirmed, dialog, [entered](const QString &pin) { *entered = pin; });
    co_await navigator->showDialog(dialog);
    // A confirmed but blank entry gives an empty string, not nothing. Only a cancel leaves the
    // optional unset.
    co_return *entered;
}

} // namespace tamsorel
