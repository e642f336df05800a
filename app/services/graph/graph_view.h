#pragma once

#include <QDate>
#include <QString>

namespace tamsorel {

// The period a graph shows around its date.
enum class GraphView { Day, Week, Month };

// "day", "week" or "month"; anything else is the day view.
GraphView graphViewFromName(const QString &name);
// The name the gateway's history query takes: "day", "week", "month".
QString graphViewName(GraphView view);
// The name on the view's button: "Day", "Week", "Month".
QString graphViewTitle(GraphView view);

// The date under the header: "7/5/2024", "Week of 7/5/2024", "May 2024".
QString graphDateLabel(const QDate &date, GraphView view);

// The date a step back (-1) or forward (+1) shows: a day, seven days, or a
// calendar month that keeps the day number and lets a day the month does
// not have run on into the next (31 January + 1 month is 3 March, or 2
// March in a leap year).
QDate steppedGraphDate(const QDate &date, GraphView view, int direction);

// The date as the history query takes it: "2024-05-07".
QString graphQueryDate(const QDate &date);

} // namespace tamsorel
