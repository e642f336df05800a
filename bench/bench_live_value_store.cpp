// Applying gateway snapshots to the live copy of a large project.
#include "services/live/live_value_store.h"

#include <benchmark/benchmark.h>

#include <QJsonArray>

using namespace tamsorel;

namespace {

constexpr int kObjects = 5000;
constexpr int kPages = 50;

// Builds a KNX-style address whose first part is the address kind (1 feedback, 2 value, 3 group)
// and whose other parts split the object index, so object 1234 with kind 3 gives "3/4/234".
// Indexes below 5,000 keep the middle part between 0 and 19, so each object has its own address of
// each kind.
QString address(int object, int which)
{
    return QStringLiteral("%1/%2/%3").arg(which).arg(object / 250).arg(object % 250);
}

// 5,000 KNX objects on 50 pages, each with a feedback, a value and a group
// address, and every tenth following a system value instead.
ProjectConfig largeProject()
{
    QJsonArray pages;
    for (int p = 0; p < kPages; ++p)
        pages.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("page-%1").arg(p)}, {QStringLiteral("name"), QStringLiteral("Page %1").arg(p)}});
    QJsonArray objects;
    for (int i = 0; i < kObjects; ++i) {
        QJsonObject object{{QStringLiteral("id"), QStringLiteral("obj-%1").arg(i)},
                           {QStringLiteral("pageId"), QStringLiteral("page-%1").arg(i % kPages)},
                           {QStringLiteral("type"), i % 3 == 0 ? QStringLiteral("analog-value") : QStringLiteral("switch")},
                           {QStringLiteral("protocol"), QStringLiteral("KNX")},
                           {QStringLiteral("knxDataType"), i % 3 == 0 ? QStringLiteral("9.001") : QStringLiteral("1.001")},
                           {QStringLiteral("feedbackAddress"), address(i, 1)},
                           {QStringLiteral("valueAddress"), address(i, 2)},
                           {QStringLiteral("groupAddress"), address(i, 3)}};
        // Only indexes that are multiples of ten take a source, and i % 500 then gives 50
        // different ids (value-0, value-10 … value-490), each one shared by ten objects.
        if (i % 10 == 0)
            object.insert(QStringLiteral("systemObjectSourceId"), QStringLiteral("system:value-%1").arg(i % 500));
        objects.append(object);
    }
    return ProjectConfig::fromJson({{QStringLiteral("project"), QJsonObject{{QStringLiteral("navigationPages"), pages},
                                                                            {QStringLiteral("smartObjects"), objects}}}});
}

QJsonObject telegramSnapshot(int round)
{
    QJsonArray telegrams;
    for (int t = 0; t < 100; ++t) {
        // 53 and 5000 have no common factor, so the 100 telegrams of one round hit 100 different
        // objects. For example, round 2 with t = 1 gives object 127 and destination "3/0/127".
        const int object = (round * 37 + t * 53) % kObjects;
        telegrams.append(QJsonObject{{QStringLiteral("destination"), address(object, 3)},
                                     {QStringLiteral("value"), round % 2 ? QStringLiteral("0C1A") : QStringLiteral("0x01")},
                                     {QStringLiteral("timestamp"), QStringLiteral("2026-12-15T10:00:%1Z").arg(round % 60, 2, 10, QLatin1Char('0'))}});
    }
    return {{QStringLiteral("telegrams"), telegrams}};
}

QJsonObject fullSnapshot(int round)
{
    QJsonObject knxValues;
    // Keyed by every object's feedback address, with a boolean that flips between round 0 and
    // round 1.
    for (int i = 0; i < kObjects; ++i)
        knxValues.insert(address(i, 1), QJsonObject{{QStringLiteral("value"), (i + round) % 2 == 0},
                                                    {QStringLiteral("timestamp"), QStringLiteral("2026-12-15T10:00:00Z")}});
    QJsonArray systemValues;
    // 500 system values whose number is v + round, so all of them differ between the two rounds.
    for (int v = 0; v < 500; ++v)
        systemValues.append(QJsonObject{{QStringLiteral("valueId"), QStringLiteral("value-%1").arg(v)}, {QStringLiteral("value"), v + round}});
    return {{QStringLiteral("knxValues"), knxValues}, {QStringLiteral("systemValues"), systemValues}};
}

void BM_LiveSnapshotOf100Telegrams(benchmark::State &state)
{
    LiveValueStore store;
    store.seed(largeProject(), false, false);
    // The snapshots are built before the timed loop so that JSON construction is not measured, and
    // the loop cycles through the 16 rounds.
    QList<QJsonObject> snapshots;
    for (int r = 0; r < 16; ++r)
        snapshots.append(telegramSnapshot(r));
    int round = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.applySnapshot(snapshots[round++ % snapshots.size()]));
}
BENCHMARK(BM_LiveSnapshotOf100Telegrams)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FullSnapshot(benchmark::State &state)
{
    LiveValueStore store;
    store.seed(largeProject(), false, false);
    // Alternating between two rounds means each apply changes every feedback and system value
    // instead of repeating the state the store already holds.
    const QList<QJsonObject> snapshots{fullSnapshot(0), fullSnapshot(1)};
    int round = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.applySnapshot(snapshots[round++ % 2]));
}
BENCHMARK(BM_FullSnapshot)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
