#pragma once

#include "models/smart_object.h"
#include "screens/popups/knx_level_popup.h"

#include <QList>

#include <functional>
#include <optional>

class QLabel;

namespace tamsorel {

class GatewayClient;
class PopupButton;

// Runs one KNX ceiling fan: on/off (1.001) and speed (5.001), by slider or
// by preset. Four-speed and triac controllers run in four levels; a
// four-speed one has no slider. A failed write puts the popup and the page
// back to the last speed the gateway accepted.
class FanPopup final : public KnxLevelPopup {
    Q_OBJECT
public:
    FanPopup(const SmartObject &object, GatewayClient &client, std::function<void(double)> onValue,
             QWidget *parent = nullptr);
    ~FanPopup() override;

    QString controller() const { return m_controller; }
    bool isLeveled() const;
    QString speedAddress() const;
    // 0 (off) to 4, from a speed in percent.
    static int levelOf(double speed);

private:
    struct Preset {
        QString label;
        PopupButton *button = nullptr;
        std::function<bool(double)> selectedAt;
    };

    void addPreset(QList<PopupButton *> &row, const QString &label, std::function<bool(double)> selectedAt,
                   std::function<void()> action);
    void refreshReadout() override;
    QString levelAddress() const override { return speedAddress(); }
    QString missingLevelAddressText() const override;
    std::optional<double> levelToWrite(bool on, bool levelGiven, double value) const override;

    QString m_controller;
    QList<Preset> m_presets;
    QLabel *m_readout = nullptr;
};

} // namespace tamsorel
