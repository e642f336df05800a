#pragma once

#include "rendering/widgets/object_widget.h"

#include <QColor>
#include "services/objects/hvac_reading.h"

#include <chrono>

namespace tamsorel {

class GatewayClient;
class HvacTileFeed;

// The "hvac" object: a small dark tile with a snowflake and the room
// temperature, violet while the unit runs. Its own reading of the unit
// comes from the gateway's snapshot every few seconds; a tap goes to the
// dashboard, which opens the unit's popup.
class HvacObjectWidget : public ObjectWidget {
    Q_OBJECT
public:
    static inline const QColor kOnViolet{0xFF5A3FF0};

    HvacObjectWidget(const SmartObject &object, GatewayClient *client, double textFactor,
        std::chrono::milliseconds refreshPeriod = std::chrono::seconds(5), QWidget *parent = nullptr);

    HvacTileFeed *feed() const { return m_feed; }
    bool isOn() const;
    QString temperatureText() const;

protected:
    void objectChanged() override;
    void paintEvent(QPaintEvent *event) override;

private:
    HvacTileFeed *m_feed;
};

} // namespace tamsorel
