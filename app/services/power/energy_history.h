#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace tamsorel {

// One bar of a history chart: its label under the bar and its energy.
struct EnergyHistoryBar {
    QString label;
    double kwh = 0;

    bool operator==(const EnergyHistoryBar &other) const = default;
};

// The gateway's energy totals of a solar array or a meter, as the history
// endpoints answer them. Only an answer whose "success" is true counts;
// numbers of another type read as absent, and list entries that are not
// objects, or whose energy is no number, are left out, so one odd entry
// never costs the chart.
class EnergyHistory {
public:
    // A solar array's answer: "todayKwh", "previousDayKwh", "currentMonthKwh",
    // "totalKwh" and one bar per "days" entry, labelled by day of month.
    static std::optional<EnergyHistory> fromSolarAnswer(const QJsonObject &answer);
    // A meter's answer: "currentMonthKwh", "previousMonthKwh", "totalKwh"
    // and one bar per "months" entry, labelled by the month's initial.
    static std::optional<EnergyHistory> fromMeterAnswer(const QJsonObject &answer);

    // "2024-05-07" → "7"; anything without a whole day part stays as it is.
    static QString dayLabel(const QString &ymd);
    // "2024-03" → "M"; anything without a month 1..12 stays as it is.
    static QString monthLabel(const QString &ym);

    std::optional<double> today() const { return m_today; }
    std::optional<double> previousDay() const { return m_previousDay; }
    std::optional<double> currentMonth() const { return m_currentMonth; }
    std::optional<double> previousMonth() const { return m_previousMonth; }
    std::optional<double> total() const { return m_total; }
    const QList<EnergyHistoryBar> &bars() const { return m_bars; }

private:
    std::optional<double> m_today;
    std::optional<double> m_previousDay;
    std::optional<double> m_currentMonth;
    std::optional<double> m_previousMonth;
    std::optional<double> m_total;
    QList<EnergyHistoryBar> m_bars;
};

} // namespace tamsorel
