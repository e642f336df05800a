#pragma once

#include <QJsonObject>
#include <QString>

namespace tamsorel {

// One of the gateway's event actions (something it does on an event or at a
// time) that a user may switch on and off.
class EventActionRow {
public:
    // The id may be any JSON value and is kept as text; the other texts raise
    // AnswerFormatError when present with another JSON type.
    static EventActionRow fromJson(const QJsonObject &json);

    QString id() const { return m_id; }
    QString name() const { return m_name; }
    QString eventName() const { return m_eventName; }
    QString time() const { return m_time; } // "07:30", or empty
    // Only an explicit false counts as off; an entry without the flag is on.
    bool enabled() const { return m_enabled; }

    // The same row switched on or off, shown while the change is on its way.
    EventActionRow withEnabled(bool enabled) const;

    bool operator==(const EventActionRow &other) const = default;

private:
    QString m_id;
    QString m_name;
    QString m_eventName;
    QString m_time;
    bool m_enabled = true;
};

} // namespace tamsorel
