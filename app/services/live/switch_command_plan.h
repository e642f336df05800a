#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

namespace tamsorel {

class SmartObject;

// One telegram of a switch: the value and the datapoint type to send it in.
struct SwitchCommand {
    QJsonValue value;
    QString dpt;

    bool operator==(const SwitchCommand &) const = default;
};

// What a switch sends when pressed and when released; a normal on/off switch
// has the empty plan and toggles instead.
struct SwitchCommandPlan {
    std::optional<SwitchCommand> press;
    std::optional<SwitchCommand> release;

    bool isEmpty() const { return !press && !release; }
    bool operator==(const SwitchCommandPlan &) const = default;
};

// One of the nine switching modes; anything else is "on-off-normal-open".
QString normalizeSwitchMode(const QString &mode);

bool isNormalOnOffSwitch(const SmartObject &object);
// A plain switch whose mode sends on press and/or release instead of
// toggling; the dashboard then wires pointer down and up to the plan.
bool usesPressReleaseSwitch(const SmartObject &object);

// The datapoint type the "value" modes send in, from the object's free-form
// type text.
QString getSwitchValueDpt(const SmartObject &object);
// The value the "value" modes send: the object's current value when it has
// one, else the "on" or "off" of the type.
QJsonValue getSwitchSendValue(const SmartObject &object, const QString &dpt);
SwitchCommandPlan getSwitchCommandPlan(const SmartObject &object);

} // namespace tamsorel
