#pragma once

#include <QWidget>

#include <optional>

class QLabel;

namespace tamsorel {

class DeviceSwitch;
class DisplayLight;

// The room's light level and the automatic dimming switch. While shown it
// keeps the light sensor running.
class DisplayLightControls final : public QWidget {
    Q_OBJECT
public:
    explicit DisplayLightControls(DisplayLight &light, QWidget *parent = nullptr);
    ~DisplayLightControls() override;

    static QString luxText(std::optional<double> lux);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    DisplayLight &m_light;
    QLabel *m_level = nullptr;
    DeviceSwitch *m_switch = nullptr;
    bool m_retaining = false;
};

} // namespace tamsorel
