/*
 * Holds the KNX level logic that the dimmer and fan popups share. Subclasses build their rows with
 * addSliderRow and addStateRow, and supply the readout, the level address and levelToWrite. While
 * a finger drags, positions go through a DragThrottle into writeLevel, which writes only the 5.001
 * level. Release, the ± buttons and ON/OFF go through sendState, which writes the 1.001 switch
 * and, when levelToWrite gives one, the level. Each write takes a serial from the confirmed-value
 * tracker. A failure rolls the draft back only while its write is still the newest, and the page
 * learns each level through the onValue callback.
 */
#include "screens/popups/knx_level_popup.h"

#include "screens/popups/popup_button.h"
#include "screens/popups/popup_slider.h"
#include "services/actions/drag_throttle.h"
#include "services/actions/object_actions_decision.h"
#include "services/actions/percent.h"

#include <QHBoxLayout>
#include <QPointer>

#include <cmath>

namespace tamsorel {

KnxLevelPopup::KnxLevelPopup(const SmartObject &object, GatewayClient &client, std::function<void(double)> onValue,
                             const QString &title, QWidget *parent)
    : ControlPopup(title, 360, parent), m_object(object), m_client(client), m_onValue(std::move(onValue))
{
    // Uses the page's level clamped to 0..100, or 100 when the object shows none.
    m_draft = object.displayValue() ? clampedPercent(*object.displayValue()) : 100;
    m_confirmed.reset(m_draft);
    // Paced drag values end up in writeLevel. The throttle gets the popup as its parent.
    m_throttle = new DragThrottle([this](double value) { writeLevel(value); }, Clock::system(),
                                  DragThrottle::kDefaultInterval, this);
}

KnxLevelPopup::~KnxLevelPopup() = default;

void KnxLevelPopup::done(int result)
{
    // Drops any paced value still waiting, so nothing is written once the popup closes.
    m_throttle->cancel();
    ControlPopup::done(result);
}

void KnxLevelPopup::addSliderRow(double step)
{
    const StepSliderRow row = stepSliderRow(0, 100);
    m_slider = row.slider;
    body()->addLayout(row.layout);
    connect(m_slider, &PopupSlider::moved, this, &KnxLevelPopup::dragTo);
    connect(m_slider, &PopupSlider::released, this, &KnxLevelPopup::release);
    // Minus switches off once the step reaches zero. With a draft of 5 and a step of 10 it sends
    // off with level 0; with a draft of 30 it sends on with level 20.
    connect(row.minus, &QAbstractButton::clicked, this,
            [this, step] { sendState(m_draft - step > 0, clampedPercent(m_draft - step)); });
    connect(row.plus, &QAbstractButton::clicked, this,
            [this, step] { sendState(true, clampedPercent(m_draft + step)); });
}

void KnxLevelPopup::addStateRow(const QString &caption, QLabel *readout)
{
    const OnOffRow row = onOffRow(caption, readout);
    m_on = row.on;
    m_off = row.off;
    body()->addLayout(row.layout);
    // ON from a draft of 0 asks for 100 rather than switching on to nothing.
    connect(m_on, &QAbstractButton::clicked, this, [this] { sendState(true, m_draft > 0 ? m_draft : 100); });
    // OFF gives no level, so whether a level is written is left to levelToWrite.
    connect(m_off, &QAbstractButton::clicked, this, [this] { sendState(false, std::nullopt); });
}

void KnxLevelPopup::refresh()
{
    // Either row may be absent, since each is built only when the subclass asks for it. m_off is
    // set together with m_on.
    if (m_slider && !m_slider->isDragging())
        m_slider->setValue(m_draft);
    if (m_on) {
        m_on->setSelected(m_draft > 0);
        m_off->setSelected(m_draft <= 0);
    }
    refreshReadout();
}

void KnxLevelPopup::report(double level)
{
    // The callback may be empty, and then nothing is reported.
    if (m_onValue)
        m_onValue(level);
}

void KnxLevelPopup::dragTo(double value)
{
    m_draft = clampedPercent(value);
    refresh();
    m_throttle->offer(m_draft);
}

void KnxLevelPopup::release(double value)
{
    // The release carries the final level; a paced value still waiting
    // would only repeat it.
    m_throttle->cancel();
    const double level = clampedPercent(value);
    sendState(level > 0, level);
}

void KnxLevelPopup::rollBack()
{
    // Restores the last accepted level and reports it, so the page also drops the level it was
    // shown early.
    m_draft = m_confirmed.confirmed();
    refresh();
    report(m_draft);
}

QCoro::Task<> KnxLevelPopup::sendState(bool on, std::optional<double> level)
{
    const quint64 serial = m_confirmed.begin();
    // A switch-on with level 0 is shown as 1, which keeps ON selected in refresh. For example,
    // sendState(true, 0) shows 1, sendState(true, std::nullopt) with a draft of 40 shows 40, and
    // any off shows 0.
    const double value = level ? clampedPercent(*level) : m_draft;
    const double shown = !on ? 0 : (value > 0 ? value : 1);
    m_draft = shown;
    refresh();
    report(shown);

    QPointer<KnxLevelPopup> self(this);
    GatewayClient &client = m_client;
    // The switch goes to the object's own group address, and an empty string stands for none.
    const QString switchAddress = m_object.groupAddress().value_or(QString());
    const std::optional<double> written = levelToWrite(on, level.has_value(), value);
    const QString valueAddress = levelAddress();
    const QString switchDpt = QStringLiteral("1.001");
    const QString levelDpt = QStringLiteral("5.001");
    const QJsonValue switchValue(on ? 1 : 0);
    const QJsonValue levelValue(int(std::lround(written.value_or(0))));
    QString missing;
    bool wrote = false;
    std::optional<ControlFailure> failure;
    try {
        // A missing switch address only records a message, which may be empty, and the level is
        // still tried.
        if (!switchAddress.isEmpty()) {
            co_await writeKnxAccepted(client, switchDpt, switchAddress, switchValue);
            wrote = true;
        } else {
            missing = missingSwitchAddressText();
        }
        if (written) {
            if (!valueAddress.isEmpty()) {
                co_await writeKnxAccepted(client, levelDpt, valueAddress, levelValue);
                wrote = true;
            } else {
                // If both addresses are missing, the level message replaces the switch message.
                missing = missingLevelAddressText();
            }
        }
    } catch (...) {
        failure = currentControlFailure();
    }
    if (!self)
        co_return;
    // Only the newest command rolls back, so an older failure cannot undo a level that a later
    // command has already shown.
    if (failure) {
        showFailure(*failure);
        if (m_confirmed.isNewest(serial))
            rollBack();
        co_return;
    }
    if (!missing.isEmpty())
        setErrorText(missing);
    // A write that reached the gateway confirms the shown level, even when the other address was
    // missing.
    if (wrote)
        m_confirmed.confirm(serial, shown);
    else if (m_confirmed.isNewest(serial))
        rollBack(); // nothing reached the gateway: show what it still has
}

QCoro::Task<> KnxLevelPopup::writeLevel(double value)
{
    const QString address = levelAddress();
    // The address is checked before a serial is taken, so a missing address never leaves a pending
    // command in the tracker.
    if (address.isEmpty()) {
        setErrorText(missingLevelAddressText());
        co_return;
    }
    const quint64 serial = m_confirmed.begin();
    QPointer<KnxLevelPopup> self(this);
    GatewayClient &client = m_client;
    const QString dpt = QStringLiteral("5.001");
    const QJsonValue level(int(std::lround(value)));
    std::optional<ControlFailure> failure;
    try {
        co_await writeKnxAccepted(client, dpt, address, level);
    } catch (...) {
        failure = currentControlFailure();
    }
    if (!self)
        co_return;
    if (failure) {
        showFailure(*failure);
        // The finger still holding the slider decides; its release writes.
        if (m_confirmed.isNewest(serial) && !(m_slider && m_slider->isDragging()))
            rollBack();
        co_return;
    }
    // Confirms the raw dragged value; a value at or below 0 is reported to the page as 0.
    m_confirmed.confirm(serial, value);
    // A newer command already told the page its own level.
    if (m_confirmed.isNewest(serial))
        report(value <= 0 ? 0 : value);
}

} // namespace tamsorel
