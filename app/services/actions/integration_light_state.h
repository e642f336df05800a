#pragma once

#include "services/actions/color_conversions.h"
#include "services/live/system_values.h"

#include <QJsonObject>
#include <QStringList>

#include <optional>

namespace tamsorel {

class SmartObject;

// How a Hue or Zigbee light stands when its popup opens, read from the
// system values its bindings name. What a binding does not give keeps the
// popup's default: off, full brightness, red at full saturation, 326.5 mired.
struct LightStartState {
    bool on = false;
    double brightness = 100;
    HsvColor color{0, 100};
    double colorTemp = 326.5;
    friend bool operator==(const LightStartState &, const LightStartState &) = default;
};

// Hue: bindings "on", "brightness", "color" ("r,g,b" bytes) and "colorTemp".
LightStartState hueLightStartState(const SmartObject &object, const SystemValueMap &values);
// Zigbee: bindings "onOff", "brightness" and "color" ({r, g, b}, a missing
// channel counting as 255).
LightStartState zigbeeLightStartState(const SmartObject &object, const SystemValueMap &values);

// The binding keys each popup reads.
QStringList hueLightBindingKeys();
QStringList zigbeeLightBindingKeys();

// Whether every value the object's bindings name among `keys` is in the
// map, so the popup can start from it without asking the gateway.
bool hasBoundValues(const SmartObject &object, const QStringList &keys, const SystemValueMap &values);

// The system values of an initial snapshot ("systemValues": entries with
// "valueId" and "value"); the first entry of an id wins.
SystemValueMap snapshotSystemValues(const QJsonObject &snapshot);

} // namespace tamsorel
