#pragma once

#include <QDialog>

#include <QCoro/QCoroTask>

#include <optional>

class QLineEdit;

namespace tamsorel {

class RootNavigator;

// Asks for the PIN of a protected control. Only its own buttons (or Enter)
// close it: a stray tap beside it on a wall panel must not cancel.
class PinDialog final : public QDialog {
    Q_OBJECT
public:
    explicit PinDialog(const QString &prompt, QWidget *parent = nullptr);

    // The field's text, trimmed.
    QString pin() const;

    // Shows the dialog over the navigator's current screen and resolves with
    // the PIN, or nothing when cancelled or when there is no screen.
    static QCoro::Task<std::optional<QString>> ask(RootNavigator *navigator, QString prompt);

Q_SIGNALS:
    void pinConfirmed(const QString &pin);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void confirm();

    QLineEdit *m_field = nullptr;
};

} // namespace tamsorel
