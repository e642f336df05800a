#pragma once

#include "models/smart_object.h"
#include "screens/popups/control_popup.h"
#include "services/actions/confirmed_value.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QLabel;

namespace tamsorel {

class DragThrottle;
class GatewayClient;
class PopupButton;
class PopupSlider;

// What a KNX dimmer and a ceiling fan share: a level in percent switched on
// 1.001 and set on 5.001, paced while a finger drags the slider, the final
// level on release, and the popup and the page put back to the last level
// the gateway accepted when a write fails. Subclasses say where the level
// goes, when a switch command also writes it, and how the level reads.
class KnxLevelPopup : public ControlPopup {
    Q_OBJECT
public:
    ~KnxLevelPopup() override;

    double draftValue() const { return m_draft; }

    // Switches and, when given, sets the level; the page sees the new level
    // at once and gets the confirmed one back on failure.
    QCoro::Task<> sendState(bool on, std::optional<double> level);

    void done(int result) override;

protected:
    KnxLevelPopup(const SmartObject &object, GatewayClient &client, std::function<void(double)> onValue,
                  const QString &title, QWidget *parent);

    const SmartObject &object() const { return m_object; }

    // − slider + in one row; the buttons step by `step` percent.
    void addSliderRow(double step);
    // The caption with the level readout beside ON and OFF.
    void addStateRow(const QString &caption, QLabel *readout);
    // Sets the slider and ON/OFF from the draft, then the subclass's readout.
    void refresh();

    virtual void refreshReadout() = 0;
    virtual QString levelAddress() const = 0;
    virtual QString missingLevelAddressText() const = 0;
    // Said when there is no switch address; empty when the level alone does.
    virtual QString missingSwitchAddressText() const { return {}; }
    // The level a command writes besides the switch (none: the switch only);
    // `value` is the given level clamped, or the draft.
    virtual std::optional<double> levelToWrite(bool on, bool levelGiven, double value) const = 0;

private:
    void dragTo(double value);
    void release(double value);
    QCoro::Task<> writeLevel(double value);
    void rollBack();
    void report(double level);

    SmartObject m_object;
    GatewayClient &m_client;
    std::function<void(double)> m_onValue;
    double m_draft = 100;
    // What the gateway last accepted (at first: what the page showed).
    ConfirmedValue<double> m_confirmed{100};
    DragThrottle *m_throttle = nullptr;
    PopupSlider *m_slider = nullptr;
    PopupButton *m_on = nullptr;
    PopupButton *m_off = nullptr;
};

} // namespace tamsorel
