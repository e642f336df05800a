#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace tamsorel {

// What a command object asks for when tapped; each is derived from the
// object's "systemCommandId" and "commandParameters".

// A command for the panels' own screens (pages, popups, header, sounds).
struct UiCommand {
    QString commandId;
    QJsonObject parameters;
    bool operator==(const UiCommand &) const = default;
};

// A command of the CAN bus interface.
struct CanAction {
    QString canCommandId;
    std::optional<QString> value;
    bool operator==(const CanAction &) const = default;
};

// A network command (HTTP, TCP, UDP, wake-on-LAN, inputs and outputs).
struct NetworkAction {
    QString commandId;
    QJsonObject parameters;
    bool operator==(const NetworkAction &) const = default;
};

// A Modbus command to run, or a Modbus value to write.
struct ModbusAction {
    QString identifier;
    bool isRunCommand = false;
    QString value;
    bool operator==(const ModbusAction &) const = default;
};

// A command of an integration (Hue, Lutron, BACnet, Apple TV, IR).
struct IntegrationAction {
    QString commandId;
    QJsonObject parameters;
    bool operator==(const IntegrationAction &) const = default;
};

// Which panels a UI command reaches: "all", "user", "client" or "server";
// none for an id that is not a UI command.
std::optional<QString> uiCommandScope(const QString &commandId);

} // namespace tamsorel
