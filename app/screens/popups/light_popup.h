#pragma once

#include "models/smart_object.h"
#include "screens/popups/control_popup.h"
#include "services/actions/confirmed_value.h"
#include "services/actions/integration_light_state.h"

#include <QCoro/QCoroTask>
#include <QPointF>

#include <functional>

class QLabel;

namespace tamsorel {

class ColorSwatch;
class ColorWheel;
class GatewayClient;
class PopupButton;
class PopupSlider;
class ProgressRing;

// What the Hue and Zigbee light popups share: a colour or white mode, the
// colour wheel with its swatch, a colour-temperature slider from cool to
// warm and a brightness slider, a starting state read from the system
// values the light's bindings name, and commands shown at once and put
// back to the last accepted state when the gateway refuses them.
class LightPopup : public ControlPopup {
    Q_OBJECT
public:
    struct View {
        bool on = false;
        double brightness = 100;
        double hue = 0;
        double saturation = 100;
        bool whiteMode = false;
        double colorTemp = 326.5;
    };
    // Which bindings a light reads, and how.
    struct Reading {
        QStringList keys;
        std::function<LightStartState(const SmartObject &, const SystemValueMap &)> read;
    };

    ~LightPopup() override;

    bool isLoading() const { return m_loading; }
    const View &view() const { return m_view; }

    void updateFromWheel(QPointF point);

protected:
    LightPopup(const QString &title, const SmartObject &object, GatewayClient &client, Reading reading,
               bool brightnessSteps, QWidget *parent = nullptr);

    // The subclass's own rows go below the common ones.
    QVBoxLayout *controls() const { return m_controlsLayout; }
    // Reads the starting state: from the live values when they hold every
    // bound value, else from the gateway's snapshot. Call at the end of the
    // subclass's constructor.
    void start(const SystemValueMap &liveValues);
    // Sends one command; the state shown now is what it stands for.
    QCoro::Task<> run(std::function<QCoro::Task<>()> send);
    void refresh();

    const SmartObject &object() const { return m_object; }
    GatewayClient &client() const { return m_client; }

    View m_view;

private:
    virtual void colorChosen() = 0;
    virtual void colorTempChosen() = 0;
    virtual void brightnessChosen() = 0;
    virtual void brightnessStepped(int direction);
    virtual void refreshOwn() {}

    QCoro::Task<> load();
    void apply(const LightStartState &state);

    SmartObject m_object;
    GatewayClient &m_client;
    Reading m_reading;
    ConfirmedValue<View> m_confirmed{View{}};
    bool m_loading = true;

    ProgressRing *m_spinner = nullptr;
    QWidget *m_controls = nullptr;
    QVBoxLayout *m_controlsLayout = nullptr;
    PopupButton *m_colorMode = nullptr;
    PopupButton *m_whiteMode = nullptr;
    QWidget *m_colorBox = nullptr;
    QWidget *m_whiteBox = nullptr;
    ColorWheel *m_wheel = nullptr;
    ColorSwatch *m_swatch = nullptr;
    PopupSlider *m_temperature = nullptr;
    QLabel *m_temperatureLabel = nullptr;
    PopupSlider *m_brightness = nullptr;
    QLabel *m_brightnessLabel = nullptr;
};

} // namespace tamsorel
