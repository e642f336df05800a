/*
 * Maps the graph's period to and from its names, builds the header's date label and the history
 * query's date, and steps the shown date by one period. The functions keep no state;
 * graphViewTitle takes its text from graphViewName, and graphViewFromName reads back the names
 * graphViewName gives.
 */
#include "services/graph/graph_view.h"

#include <array>

namespace tamsorel {

using namespace Qt::Literals::StringLiterals;

GraphView graphViewFromName(const QString &name)
{
    // The comparison is case-sensitive, so "Week" falls through to the day view.
    if (name == "week"_L1)
        return GraphView::Week;
    if (name == "month"_L1)
        return GraphView::Month;
    return GraphView::Day;
}

QString graphViewName(GraphView view)
{
    switch (view) {
    case GraphView::Week:
        return u"week"_s;
    case GraphView::Month:
        return u"month"_s;
    case GraphView::Day:
        // Breaking out instead of returning lets a value outside the enum also come out as "day".
        break;
    }
    return u"day"_s;
}

QString graphViewTitle(GraphView view)
{
    QString title = graphViewName(view);
    // graphViewName never returns an empty string, so index 0 exists: "week" becomes "Week".
    title[0] = title.at(0).toUpper();
    return title;
}

QString graphDateLabel(const QDate &date, GraphView view)
{
    // English month names whatever the system's locale: the rest of the
    // graph's texts are English too.
    static constexpr std::array<const char *, 12> months = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QString dayMonthYear = u"%1/%2/%3"_s.arg(date.day()).arg(date.month()).arg(date.year());
    switch (view) {
    case GraphView::Day:
        return dayMonthYear;
    case GraphView::Week:
        return u"Week of "_s + dayMonthYear;
    case GraphView::Month:
        // Month 5 picks index 4, so 7 May 2024 gives "May 2024".
        return u"%1 %2"_s.arg(QLatin1StringView(months.at(std::size_t(date.month() - 1)))).arg(date.year());
    }
    return dayMonthYear;
}

QDate steppedGraphDate(const QDate &date, GraphView view, int direction)
{
    switch (view) {
    case GraphView::Day:
        return date.addDays(direction);
    case GraphView::Week:
        return date.addDays(7 * direction);
    case GraphView::Month:
        break;
    }
    // QDate::addMonths would clamp 31 February to the 28th; the day runs on
    // from the first of the month instead.
    const QDate first = QDate(date.year(), date.month(), 1).addMonths(direction);
    // 30 May stepped back: 1 May less a month is 1 April, plus 29 days is 30 April.
    return first.addDays(date.day() - 1);
}

QString graphQueryDate(const QDate &date)
{
    return date.toString(u"yyyy-MM-dd"_s);
}

} // namespace tamsorel
