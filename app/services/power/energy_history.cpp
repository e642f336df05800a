/*
 * Turns the gateway's JSON history answers into an EnergyHistory: a success check, optional totals
 * read as numbers, and chart bars read from a list with a label function chosen by the caller.
 */
#include "services/power/energy_history.h"

#include <QJsonArray>

#include <cmath>

namespace tamsorel {

namespace {

std::optional<double> number(const QJsonObject &source, QLatin1StringView key)
{
    const QJsonValue value = source.value(key);
    // Missing keys, strings, other types and non-finite numbers all read as absent.
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return std::nullopt;
    return value.toDouble();
}

bool succeeded(const QJsonObject &answer)
{
    // A missing or non-boolean "success" reads as false.
    return answer.value(QLatin1StringView("success")).toBool(false);
}

template <typename Label>
QList<EnergyHistoryBar> readBars(const QJsonObject &answer, QLatin1StringView listKey, QLatin1StringView dateKey,
    Label label)
{
    QList<EnergyHistoryBar> result;
    const QJsonArray entries = answer.value(listKey).toArray();
    for (const QJsonValue &entry : entries) {
        if (!entry.isObject())
            continue;
        const QJsonObject fields = entry.toObject();
        const auto kwh = number(fields, QLatin1StringView("kwh"));
        if (!kwh)
            continue;
        const QJsonValue date = fields.value(dateKey);
        // A numeric date is formatted with QString::number before labelling; any other type gives
        // an empty string, which both label functions return unchanged.
        const QString text = date.isString() ? date.toString() : date.isDouble() ? QString::number(date.toDouble()) : QString();
        result.append({label(text), *kwh});
    }
    return result;
}

} // namespace

std::optional<EnergyHistory> EnergyHistory::fromSolarAnswer(const QJsonObject &answer)
{
    if (!succeeded(answer))
        return std::nullopt;
    EnergyHistory history;
    history.m_today = number(answer, QLatin1StringView("todayKwh"));
    history.m_previousDay = number(answer, QLatin1StringView("previousDayKwh"));
    history.m_currentMonth = number(answer, QLatin1StringView("currentMonthKwh"));
    history.m_total = number(answer, QLatin1StringView("totalKwh"));
    // A solar answer fills no previous month, and a meter answer below fills no today or previous
    // day; those stay absent.
    history.m_bars = readBars(answer, QLatin1StringView("days"), QLatin1StringView("ymd"), &EnergyHistory::dayLabel);
    return history;
}

std::optional<EnergyHistory> EnergyHistory::fromMeterAnswer(const QJsonObject &answer)
{
    if (!succeeded(answer))
        return std::nullopt;
    EnergyHistory history;
    history.m_currentMonth = number(answer, QLatin1StringView("currentMonthKwh"));
    history.m_previousMonth = number(answer, QLatin1StringView("previousMonthKwh"));
    history.m_total = number(answer, QLatin1StringView("totalKwh"));
    history.m_bars = readBars(answer, QLatin1StringView("months"), QLatin1StringView("ym"), &EnergyHistory::monthLabel);
    return history;
}

QString EnergyHistory::dayLabel(const QString &ymd)
{
    const QStringList parts = ymd.split(u'-');
    // Example: "2024-05-07" splits into 2024, 05 and 07, and "07" parses to 7, so the label is
    // "7"; fewer than three parts or a non-numeric third part returns the input unchanged.
    if (parts.size() < 3)
        return ymd;
    bool ok = false;
    const int day = parts.at(2).toInt(&ok);
    return ok ? QString::number(day) : ymd;
}

QString EnergyHistory::monthLabel(const QString &ym)
{
    // Indexed by month minus one; J, M and A repeat, so a label alone does not tell those months
    // apart.
    static const QStringList initials = {
        QStringLiteral("J"), QStringLiteral("F"), QStringLiteral("M"), QStringLiteral("A"),
        QStringLiteral("M"), QStringLiteral("J"), QStringLiteral("J"), QStringLiteral("A"),
        QStringLiteral("S"), QStringLiteral("O"), QStringLiteral("N"), QStringLiteral("D"),
    };
    const QStringList parts = ym.split(u'-');
    if (parts.size() < 2)
        return ym;
    bool ok = false;
    const int month = parts.at(1).toInt(&ok);
    // Example: "2024-03" gives month 3 and initials.at(2), "M"; "2024-13" is outside 1..12 and
    // stays "2024-13".
    return ok && month >= 1 && month <= 12 ? initials.at(month - 1) : ym;
}

} // namespace tamsorel
