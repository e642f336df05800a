#pragma once

#include "models/smart_object.h"
#include "screens/popups/control_popup.h"
#include "services/actions/confirmed_value.h"

#include <QCoro/QCoroTask>
#include <QPointF>

class QLabel;

namespace tamsorel {

class ColorSwatch;
class ColorWheel;
class GatewayClient;
class PopupButton;
class PopupSlider;
class ProgressRing;

// Sets the colour of one KNX RGB(W) lamp: hue and saturation on the wheel,
// brightness and white by slider, each colour channel and white as 5.001
// percent, power on 1.001. Nothing goes out while the finger moves on the
// wheel; lifting it sends the colour. A failed write puts the control back
// to the last colour the gateway accepted.
class RgbPopup final : public ControlPopup {
    Q_OBJECT
public:
    RgbPopup(const SmartObject &object, GatewayClient &client, QWidget *parent = nullptr);
    ~RgbPopup() override;

    bool isLoading() const { return m_loading; }
    double hue() const { return m_color.hue; }
    double saturation() const { return m_color.saturation; }
    double brightness() const { return m_color.brightness; }
    double white() const { return m_color.white; }

    void updateFromWheel(QPointF point);
    QCoro::Task<> sendColor();
    QCoro::Task<> sendWhite(double value);
    QCoro::Task<> sendPower(bool on);
    void stepBrightness(int direction);

private:
    struct Color {
        double hue = 0;
        double saturation = 100;
        double brightness = 100;
        double white = 0;
    };

    QCoro::Task<> load();
    void refresh();
    QString subject(const QString &fallback) const;

    SmartObject m_object;
    GatewayClient &m_client;
    Color m_color;
    // The colour channels and the white channel are written apart, so each
    // keeps what the gateway last accepted of it.
    ConfirmedValue<Color> m_confirmedColor{Color{}};
    ConfirmedValue<double> m_confirmedWhite{0};
    bool m_loading = true;

    ProgressRing *m_spinner = nullptr;
    QWidget *m_controls = nullptr;
    ColorWheel *m_wheel = nullptr;
    ColorSwatch *m_swatch = nullptr;
    PopupSlider *m_brightnessSlider = nullptr;
    QLabel *m_brightnessLabel = nullptr;
    PopupSlider *m_whiteSlider = nullptr;
    QLabel *m_whiteLabel = nullptr;
    PopupButton *m_power = nullptr;
};

} // namespace tamsorel
