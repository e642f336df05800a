/*
 * Switches one load with ON and OFF buttons and a status line, writing DPT 1.001 through the
 * gateway. send shows the requested state at once, in the popup and on the page through the
 * onValue callback, then writes it. On failure both go back to the previous state and the error is
 * shown. m_busy blocks further presses until the write returns.
 */
#include "screens/popups/switch_popup.h"

#include "screens/popups/popup_button.h"
#include "screens/popups/popup_palette.h"
#include "services/actions/object_actions_decision.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace tamsorel {

using namespace popup_palette;

// The starting state is on for any display value above zero, and off when the value is zero or
// unknown.
SwitchPopup::SwitchPopup(const SmartObject &object, GatewayClient &client, std::function<void(double)> onValue,
                         TimerScheduleLink schedule, QWidget *parent)
    : ControlPopup(titleFor(object, QStringLiteral("Switch")), 320, parent), m_object(object), m_client(client),
      m_onValue(std::move(onValue)), m_isOn(object.displayValue().value_or(0) > 0)
{
    setObjectName(QStringLiteral("switch-popup"));
    m_on = new PopupButton(QStringLiteral("ON"), PopupButton::Shape::State);
    m_on->setObjectName(QStringLiteral("state-on"));
    m_off = new PopupButton(QStringLiteral("OFF"), PopupButton::Shape::State);
    m_off->setObjectName(QStringLiteral("state-off"));
    connect(m_on, &QAbstractButton::clicked, this, [this] { send(true); });
    connect(m_off, &QAbstractButton::clicked, this, [this] { send(false); });
    body()->addLayout(pairRow(m_on, m_off));

    auto *statusBox = new QWidget;
    auto *statusLayout = new QVBoxLayout(statusBox);
    statusLayout->setContentsMargins(0, 4, 0, 4);
    statusLayout->setSpacing(2);
    statusLayout->addWidget(makeLabel(QStringLiteral("Status"), 12, QFont::Normal, kFaintText));
    m_status = makeLabel(QString(), 18, QFont::Bold, kAccent);
    m_status->setObjectName(QStringLiteral("switch-status"));
    statusLayout->addWidget(m_status);
    body()->addWidget(statusBox);
    if (object.timeSchedule())
        body()->addWidget(new ConfigureTimeButton(this, object, client, std::move(schedule), false));
    refresh();
}

void SwitchPopup::refresh()
{
    m_on->setSelected(m_isOn);
    m_off->setSelected(!m_isOn);
    m_status->setText(m_isOn ? QStringLiteral("ON") : QStringLiteral("OFF"));
    QPalette palette = m_status->palette();
    palette.setColor(QPalette::WindowText, m_isOn ? kAccent : kFaintText);
    m_status->setPalette(palette);
}

void SwitchPopup::report(bool on)
{
    // The page is told 1.0 for on and 0.0 for off; a popup built without a callback only updates
    // itself.
    if (m_onValue)
        m_onValue(on ? 1.0 : 0.0);
}

QCoro::Task<> SwitchPopup::send(bool requested)
{
    // A press during a write, or a press for the state already shown, sends nothing.
    if (m_busy || requested == m_isOn)
        co_return;
    const QString groupAddress = m_object.groupAddress().value_or(QString());
    if (groupAddress.isEmpty()) {
        setErrorText(QStringLiteral("Set a group address for ") + labelOr(m_object, QStringLiteral("this switch")) +
                     QStringLiteral("."));
        co_return;
    }
    // previous is the state that both the popup and the page go back to if the write fails.
    const bool previous = m_isOn;
    m_isOn = requested;
    m_busy = true;
    setErrorText(QString());
    refresh();
    report(requested);

    QPointer<SwitchPopup> self(this);
    GatewayClient &client = m_client;
    // Kept here: the page must be put back even when the popup is closed
    // before the gateway answers.
    const std::function<void(double)> onValue = m_onValue;
    const QString dpt = QStringLiteral("1.001");
    const QJsonValue value(requested ? 1 : 0);
    std::optional<ControlFailure> failure;
    try {
        co_await writeKnxAccepted(client, dpt, groupAddress, value);
    } catch (...) {
        failure = currentControlFailure();
    }
    // The page is rolled back before the popup check, so the rollback happens even when the popup
    // is gone.
    if (failure && onValue)
        onValue(previous ? 1.0 : 0.0);
    if (!self)
        co_return;
    if (failure) {
        m_isOn = previous;
        refresh();
        showFailure(*failure);
    }
    // Cleared only while the popup still exists; after a failure the buttons work again, showing
    // the old state.
    m_busy = false;
}

} // namespace tamsorel
