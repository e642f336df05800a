/*
 * Reads event-action settings and gateway rows, then picks and orders the rows one object shows.
 */
#include "services/objects/event_action_rows.h"

#include "models/answer_reading.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>

namespace tamsorel {

using namespace Qt::Literals::StringLiterals;

EventActionsSettings EventActionsSettings::fromObjectJson(const QJsonObject &rawJson)
{
    EventActionsSettings settings;
    for (const QJsonValue &id : rawJson.value("eventActionIds"_L1).toArray()) {
        // Number and boolean ids are kept in their text form; null, array and object ids are
        // dropped.
        if (id.isString())
            settings.actionIds.append(id.toString());
        else if (id.isDouble() || id.isBool())
            settings.actionIds.append(id.toVariant().toString());
    }
    // Time stays shown unless the key is exactly false; a missing key or any other value keeps it
    // on.
    settings.showTime = rawJson.value("eventActionsShowTime"_L1) != QJsonValue(false);
    return settings;
}

QList<EventActionRow> readEventActionRows(const QList<QJsonObject> &entries)
{
    QList<EventActionRow> rows;
    rows.reserve(entries.size());
    for (const QJsonObject &entry : entries) {
        try {
            // An entry whose reading throws AnswerFormatError is skipped; any other exception
            // still propagates.
            rows.append(EventActionRow::fromJson(entry));
        } catch (const AnswerFormatError &) {
        }
    }
    return rows;
}

QList<EventActionRow> eventActionRowsFor(const QList<EventActionRow> &rows, const QStringList &actionIds)
{
    QList<EventActionRow> shown;
    for (const EventActionRow &row : rows) {
        if (actionIds.isEmpty() || actionIds.contains(row.id()))
            shown.append(row);
    }
    static const QRegularExpression clockTime(u"^\\d{1,2}:\\d{2}$"_s);
    const bool allTimed = std::all_of(shown.cbegin(), shown.cend(),
        [](const EventActionRow &row) { return clockTime.match(row.time()).hasMatch(); });
    if (shown.size() >= 2 && allTimed) {
        std::stable_sort(shown.begin(), shown.end(), [](const EventActionRow &a, const EventActionRow &b) {
            // Padding to five characters makes "7:30" compare as "07:30", so it sorts before
            // "10:00", which plain text order would put first.
            return a.time().rightJustified(5, u'0') < b.time().rightJustified(5, u'0');
        });
    }
    return shown;
}

} // namespace tamsorel
