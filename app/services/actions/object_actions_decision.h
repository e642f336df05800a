#pragma once

#include "models/object_command.h"
#include "services/actions/object_actions_host.h"

#include <QJsonValue>
#include <QString>

#include <optional>
#include <variant>

namespace tamsorel {

class SmartObject;

// What a tap on an object does, decided from its roles alone; running it
// is ObjectActions' job.
namespace tap {
struct Navigate {
    QString pageId;
    bool toAllClients = false;
};
struct OpenPopup {
    PopupKind kind;
};
struct ToggleKnx {};
struct ToggleZigbee {};
struct ToggleHue {};
struct ToggleLutron {};
struct RunCan {
    CanAction action;
};
struct GoBack {};
struct RunUiCommand {
    UiCommand command;
};
struct RunNetwork {
    NetworkAction action;
};
struct RunModbus {
    ModbusAction action;
};
struct RunIntegration {
    IntegrationAction action;
};
struct SendKnx {
    QString dpt;
    QString groupAddress;
    QJsonValue value;
};
// A command the installer left incomplete: tell the user what is missing.
struct ShowMessage {
    QString text;
};
struct Nothing {};
} // namespace tap

using TapOutcome = std::variant<tap::Navigate, tap::OpenPopup, tap::ToggleKnx, tap::ToggleZigbee, tap::ToggleHue,
                                tap::ToggleLutron, tap::RunCan, tap::GoBack, tap::RunUiCommand, tap::RunNetwork,
                                tap::RunModbus, tap::RunIntegration, tap::SendKnx, tap::ShowMessage, tap::Nothing>;

// The first role of the object that takes the tap wins. `defaultPanelId` is
// where a page change without its own target goes.
TapOutcome decideObjectTap(const SmartObject &object, const std::optional<QString> &defaultPanelId);

// The object's label, or `fallback` when it has none, for messages.
QString labelOr(const SmartObject &object, const QString &fallback);

} // namespace tamsorel
