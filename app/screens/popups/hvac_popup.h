#pragma once

#include "models/smart_object.h"
#include "screens/popups/control_popup.h"
#include "services/actions/confirmed_value.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <optional>

class QLabel;
class QWidget;

namespace tamsorel {

class DragThrottle;
class GatewayClient;
class PopupButton;
class PopupSlider;

// Controls one KNX room climate unit: on/off (1.001), set-point (9.001, in
// half degrees from 16 to 30), mode and fan stage (5.010). Its starting
// values are read from the gateway; a refused write puts the control back.
class HvacPopup final : public ControlPopup {
    Q_OBJECT
public:
    HvacPopup(const SmartObject &object, GatewayClient &client, QWidget *parent = nullptr);
    ~HvacPopup() override;

    bool isLoading() const { return m_loading; }
    bool isOn() const { return m_isOn; }
    double setpoint() const { return m_setpoint; }
    std::optional<double> actualTemperature() const { return m_actual; }
    std::optional<double> mode() const { return m_mode; }
    std::optional<double> fanSpeed() const { return m_fanSpeed; }

    QCoro::Task<> writeOnOff(bool on);
    QCoro::Task<> writeMode(double value);
    QCoro::Task<> writeFan(double value);
    // Steps the set-point by half a degree and sends it at once.
    void step(int direction);

    // Within 16..30 °C, on the nearest half degree.
    static double clampSetpoint(double value);

    void done(int result) override;

private:
    struct Choice {
        QString label;
        double value = 0;
        PopupButton *button = nullptr;
    };

    QCoro::Task<> load();
    QCoro::Task<> writeSetpoint(double value);
    QCoro::Task<> writeStage(QString address, double value, std::optional<double> HvacPopup::*field);
    QWidget *buildChoices(const QString &caption, QList<Choice> &choices, int columns,
                          std::optional<double> HvacPopup::*field);
    void refresh();
    QString subject() const;

    SmartObject m_object;
    GatewayClient &m_client;
    double m_setpoint = 24;
    ConfirmedValue<double> m_confirmedSetpoint{24};
    bool m_isOn = false;
    std::optional<double> m_actual;
    std::optional<double> m_mode;
    std::optional<double> m_fanSpeed;
    bool m_loading = true;

    DragThrottle *m_throttle = nullptr;
    QWidget *m_controls = nullptr;
    QLabel *m_actualLabel = nullptr;
    PopupSlider *m_slider = nullptr;
    QWidget *m_bar = nullptr;
    QLabel *m_setpointLabel = nullptr;
    PopupButton *m_on = nullptr;
    PopupButton *m_off = nullptr;
    QList<Choice> m_modes;
    QList<Choice> m_fans;
};

} // namespace tamsorel
