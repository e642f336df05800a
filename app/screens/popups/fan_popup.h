#pragma once

#include "models/smart_object.h"
#include "screens/popups/control_popup.h"
#include "services/actions/confirmed_value.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <functional>
#include <optional>

class QLabel;

namespace tamsorel {

class DragThrottle;
class GatewayClient;
class PopupButton;
class PopupSlider;

// Runs one KNX ceiling fan: on/off (1.001) and speed (5.001), by slider or
// by preset. Four-speed and triac controllers run in four levels; a
// four-speed one has no slider. A failed write puts the popup and the page
// back to the last speed the gateway accepted.
class FanPopup final : public ControlPopup {
    Q_OBJECT
public:
    FanPopup(const SmartObject &object, GatewayClient &client, std::function<void(double)> onValue,
             QWidget *parent = nullptr);
    ~FanPopup() override;

    double draftValue() const { return m_draft; }
    QString controller() const { return m_controller; }
    bool isLeveled() const;
    QString speedAddress() const;
    // 0 (off) to 4, from a speed in percent.
    static int levelOf(double speed);

    QCoro::Task<> sendState(bool on, std::optional<double> speed);

    void done(int result) override;

private:
    struct Preset {
        QString label;
        PopupButton *button = nullptr;
        std::function<bool(double)> selectedAt;
    };

    void dragTo(double value);
    void release(double value);
    QCoro::Task<> writeSpeed(double value);
    void addPreset(QList<PopupButton *> &row, const QString &label, std::function<bool(double)> selectedAt,
                   std::function<void()> action);
    void rollBack();
    void refresh();
    void report(double speed);
    QString missingSpeedAddressText() const;

    SmartObject m_object;
    GatewayClient &m_client;
    std::function<void(double)> m_onValue;
    QString m_controller;
    double m_draft = 100;
    // What the gateway last accepted (at first: what the page showed).
    ConfirmedValue<double> m_confirmed{100};
    DragThrottle *m_throttle = nullptr;
    PopupSlider *m_slider = nullptr;
    QList<Preset> m_presets;
    QLabel *m_readout = nullptr;
    PopupButton *m_on = nullptr;
    PopupButton *m_off = nullptr;
};

} // namespace tamsorel
