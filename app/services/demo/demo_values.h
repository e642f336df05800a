#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <optional>

namespace tamsorel {

class ProjectConfig;
class SmartObject;

// The values the demo gateway invents for the demo project, and how they move.
namespace demo {

// Keys the panel works out itself (prayer, sun and calendar times): the demo
// must never answer for them, or it would fight the panel's own values.
bool isComputedKey(const QString &key);

// A believable reading for a measuring object, judged by its label.
double plausibleMeasurement(const QString &label);

struct KeyValue {
    QJsonValue value;
    bool wanders = false;
};
// A believable value for a system value or integration key.
KeyValue valueForKey(const QString &key);

// One drift step of `value`; `random` is uniform in [0, 1).
double wander(double value, double random);

// Any stable hash of a text: the same on every run and every build.
quint32 stableHash(const QString &text);

// What the demo gateway holds: KNX entries ("value" and "timestamp"), system
// values in the order they were set, and the keys whose numbers drift (a
// group address, or "system:" and a system value id), in the order they
// joined so that a seeded drift repeats exactly.
class DemoValueState {
public:
    const QJsonObject &knxValues() const { return m_knxValues; }
    void setKnxValue(const QString &groupAddress, const QJsonValue &value, const QDateTime &at);

    bool hasSystemValue(const QString &id) const { return m_systemValues.contains(id); }
    QJsonValue systemValue(const QString &id) const { return m_systemValues.value(id); }
    void setSystemValue(const QString &id, const QJsonValue &value);
    // One {"valueId", "value"} object per system value, oldest first.
    QJsonArray systemValueList() const;

    const QStringList &wanderingKeys() const { return m_wanderingKeys; }
    void addWanderingKey(const QString &key);

    // Moves every number named by a wandering key one step; KNX entries get
    // the new value with the time `at`.
    void drift(QRandomGenerator &random, const QDateTime &at);

    // {"knxValues": ...} and, in the full form, "systemValues".
    QJsonObject snapshot(bool full) const;

private:
    QJsonObject m_knxValues;
    QHash<QString, QJsonValue> m_systemValues;
    QStringList m_systemValueOrder;
    QStringList m_wanderingKeys;
};

// Initial values for every object of the project; `at` stamps the KNX entries.
DemoValueState seedValues(const ProjectConfig &project, const QDateTime &at);

// A KNX value as the demo stores it: a boolean becomes 1 or 0, a number stays,
// anything else is read from its text as a number, else 0.
double normalisedKnxValue(const QJsonValue &value);

// The addresses that follow a write to `groupAddress` on `object`: its
// brightness candidates for a dimmer written on one of them, else its bus
// value candidates; empty when the object does not listen to the address.
QStringList followingAddresses(const SmartObject &object, const QString &groupAddress);

// Feedback addresses a real device would set after a write to one of its
// command addresses, with the value each reports: a climate unit's
// set-point, mode and fan stage, a lamp's colour channels and white, and a
// shutter that a move runs to its end (down: 100 % closed, up: open).
QList<QPair<QString, double>> commandFeedback(const SmartObject &object, const QString &groupAddress, double value);

// The history answer for a channel: 97 samples of a smooth curve over the
// day, week, month or year starting at local midnight of `date` (eight digits
// "yyyyMMdd" or ISO; anything unreadable means `today`).
QJsonObject historyCurve(const QString &channelId, const QString &date, const QString &range, const QDate &today);

// Twelve months of a meter ending with the month of `today`.
QJsonObject energyMeterHistory(const QDate &today);

// Thirty days of solar yield ending with `today`.
QJsonObject solarPanelHistory(const QDate &today);

} // namespace demo
} // namespace tamsorel
