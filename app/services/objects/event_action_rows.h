#pragma once

#include "models/event_action_row.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>

namespace tamsorel {

// An event actions object's settings, from its JSON.
struct EventActionsSettings {
    // Only these actions are shown; empty shows all.
    QStringList actionIds;
    bool showTime = true;

    static EventActionsSettings fromObjectJson(const QJsonObject &rawJson);
};

// The gateway's entries as rows; an entry the panel cannot read is left
// out, so one bad entry does not hide the others.
QList<EventActionRow> readEventActionRows(const QList<QJsonObject> &entries);

// The rows an object shows: those it names (all when it names none), in the
// gateway's order; sorted by time when there are at least two and every one
// has a time such as "7:30" or "10:00" (7:30 first; equal times keep order).
QList<EventActionRow> eventActionRowsFor(const QList<EventActionRow> &rows, const QStringList &actionIds);

} // namespace tamsorel
