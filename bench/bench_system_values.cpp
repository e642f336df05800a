// The panel's own values, computed on the UI thread every 30 seconds.
#include "services/calculator/system_values_calculator.h"

#include <benchmark/benchmark.h>

#include <QJsonObject>

using namespace tamsorel;

namespace {

SunTimesConfig siteConfig(const QString &timezone, const QString &ishaMethod)
{
    const QJsonObject settings{{QStringLiteral("useProjectLocation"), false},
                               {QStringLiteral("latitude"), 41.0},
                               {QStringLiteral("longitude"), 29.0},
                               {QStringLiteral("timezone"), timezone},
                               {QStringLiteral("calculationMethod"), QStringLiteral("muslim-world-league")},
                               {QStringLiteral("ishaMethod"), ishaMethod}};
    return SunTimesConfig::fromProject(
        QJsonObject{{QStringLiteral("systemFunctions"), QJsonObject{{QStringLiteral("sun-times-events"), settings}}}});
}

// One instant every 30 seconds through a day, so each run sees new times and
// runs past isha into tomorrow's fajr.
void computeThroughADay(benchmark::State &state, const SunTimesConfig &config)
{
    const SystemValuesCalculator calculator(config);
    // The zone database is loaded before timing starts.
    const QDateTime start(QDate(2026, 3, 20), QTime(0, 0), Qt::UTC);
    benchmark::DoNotOptimize(calculator.compute(start));
    qint64 step = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(calculator.compute(start.addSecs((step++ % 2880) * 30)));
}

void BM_ComputeIanaZone(benchmark::State &state)
{
    computeThroughADay(state, siteConfig(QStringLiteral("Europe/Istanbul"), QStringLiteral("MethodDefault")));
}
BENCHMARK(BM_ComputeIanaZone)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Isha at midnight needs the next day's sunrise as well.
void BM_ComputeFixedOffsetMidnightIsha(benchmark::State &state)
{
    computeThroughADay(state, siteConfig(QStringLiteral("UTC+03:00"), QStringLiteral("Midnight")));
}
BENCHMARK(BM_ComputeFixedOffsetMidnightIsha)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
