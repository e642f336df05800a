#pragma once

#include "models/project_config.h"
#include "models/smart_object.h"
#include "services/live/system_values.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

namespace tamsorel {

// The live copy of every object of the shown project and the map of named
// system values. Snapshots and stream events replace objects by their
// live-value copies; nothing is ever changed in place, so a page list handed
// out earlier stays as it was while the next one is drawn.
class LiveValueStore final : public QObject {
    Q_OBJECT
public:
    explicit LiveValueStore(QObject *parent = nullptr);

    // The object as a page starts with it: energy-flow lines always start
    // blank, and outside the demo so do analog values that follow a live
    // value, so no stale project value is shown before the first snapshot.
    static SmartObject seedLiveObject(const SmartObject &object, bool isDemo);

    // Rebuilds the store from a project; values seen before are dropped.
    // Objects that show display sensor values are left out when the panel
    // has no display sensors.
    void seed(const ProjectConfig &project, bool isDemo, bool hasDisplaySensors);

    // A page's live objects in page order; empty for an unknown page.
    QList<SmartObject> pageObjects(const QString &pageId) const;
    std::optional<SmartObject> object(const QString &objectId) const;
    // Puts an object's new copy in every place its id is shown (optimistic
    // display of a command, and its roll-back).
    void replaceObject(const SmartObject &object);

    // Objects with a command in flight: snapshots and system values leave
    // them alone so an older value cannot undo what the user just did.
    void beginWrite(const QString &objectId);
    void endWrite(const QString &objectId);
    bool isWritePending(const QString &objectId) const;

    const SystemValueMap &systemValues() const { return m_systemValues; }
    // Values computed on the panel (sun and prayer times, dates), merged
    // into the map at once; the next empty snapshot hands them to objects.
    void setLocalSystemValues(const SystemValueMap &values);
    // Keys the panel computes for its own site ("solar-", "prayer-",
    // "christian-"): a gateway's value for them, computed for the gateway's
    // clock and place, is never taken.
    static bool isPanelComputedKey(const QString &key);
    // Display sensor readings, merged into the map at once.
    void setDisplaySensorValues(const SystemValueMap &values);

    // Each returns whether anything changed, and then also emits changed().
    bool applySnapshot(const QJsonObject &snapshot);
    bool applySystemValueEvent(const QString &valueId, const QJsonValue &value);
    bool applySwitchScheduleTimersEvent(const QString &objectId, const QJsonArray &timers);

    // A value of the map as a number: numbers as they are, booleans 1 or 0,
    // anything else its text read as a number.
    static std::optional<double> systemValueAsNumber(const QJsonValue &value);
    // An ISO 8601 time stamp in microseconds since the epoch, at the full
    // precision of its fraction (digits past the sixth are dropped).
    static std::optional<qint64> parseTimestampMicros(const QString &text);

Q_SIGNALS:
    void changed();
    // A snapshot carried a new irrigation configuration for the project.
    void wateringConfigReceived(const tamsorel::WateringManagerConfig &config);

private:
    struct Slot {
        int page = 0;
        int index = 0;
        QStringList addresses;
        std::optional<QString> systemKey;
        bool isZigbeeRgbLamp = false;
        bool isDimmer = false;
    };
    struct Lookup {
        std::optional<double> value;
        std::optional<QString> text;
    };
    struct PageObjects {
        QString pageId;
        QList<SmartObject> objects;
    };

    const SmartObject &objectAt(const Slot &slot) const;
    Lookup lookUp(const Slot &slot, const QJsonObject &knxValues, const QHash<QString, QJsonObject> &telegrams) const;
    bool applyLookup(const Slot &slot, const Lookup &lookup);
    void rebuildSystemValues(const QJsonArray &gatewayValues);

    QList<PageObjects> m_pages;
    QList<Slot> m_slots;
    QHash<QString, QList<int>> m_slotsByAddress;
    QHash<QString, QList<int>> m_slotsBySystemKey;
    QHash<QString, QList<int>> m_slotsById;
    QList<int> m_zigbeeRgbSlots;
    QSet<QString> m_pendingWrites;
    SystemValueMap m_localSystemValues;
    SystemValueMap m_displaySensorValues;
    SystemValueMap m_systemValues;
};

} // namespace tamsorel
