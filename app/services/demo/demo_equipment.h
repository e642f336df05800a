#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace tamsorel {
class SmartObject;
}

namespace tamsorel::demo {

// The fixed readings of the demo's equipment, in the gateway's answer form.
QJsonObject upsStatusJson(const QString &mode);
QJsonObject gensetStatusJson(const QString &mode);
QJsonObject solarStatusJson();
QJsonObject networkStatusJson();
QJsonArray networkEventsJson(const QDateTime &now);

// The system values the facility panels read that no object role names: the
// network summary and state (when a network object is on a page), and the
// bindings of the AC panels' additional
// units ("additionalUnits" → "fieldBindings"), as id and value.
QList<QPair<QString, QJsonValue>> facilitySystemValues(const QList<SmartObject> &objects);

// The genset mode a command asks for; the current one when it names none.
QString gensetModeAfter(const QString &command, const QString &currentMode);

// The demo's air-conditioning units: the project's unit list and the state
// each unit is left in by the commands.
class DemoAcUnits {
public:
    struct Control {
        std::optional<bool> onOff;
        std::optional<double> setpoint;
        std::optional<int> mode;
        std::optional<int> fanVolume;
    };

    // `units` is the project's list; entries that are not objects are skipped.
    explicit DemoAcUnits(QJsonArray units = {});

    // {"adapterConnected": true, "units": [...]}.
    QJsonObject status();
    void control(const QString &unitId, const Control &control);
    void controlAll(const Control &control);

private:
    struct UnitState {
        bool onOff = false;
        double setpoint = 23.0;
        int mode = 2;
        int fanVolume = 2;
    };
    struct UnitEntry {
        QString id;
        QString name;
        QJsonValue group;
        QJsonValue unitInGroup;
        // Units without an id, counted before this one.
        int idlessBefore = 0;
    };

    UnitState &stateFor(const QString &unitId, bool startsOn);

    QList<UnitEntry> m_entries;
    QHash<QString, UnitState> m_states;
};

} // namespace tamsorel::demo
