// Decoding a large deployed project: the model must add little to the bare
// JSON parse, and the whole decode of a 5 MB document must stay well under
// 100 ms on a panel-class machine.
#include "models/project_config.h"

#include <benchmark/benchmark.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace tamsorel;

namespace {

// These counts set the document's size and keep every reference inside it: each object names one
// of the 50 pages and two of the 40 cliparts by remainder. The cliparts alone carry 40 × 51,200 =
// 2,048,000 characters of picture data.
constexpr int kObjects = 5000;
constexpr int kPages = 50;
constexpr int kCliparts = 40;
constexpr int kClipartBytes = 50 * 1024;

QString knxAddress(int object, int which)
{
    // The middle and last groups come from the object's number, so objects up to 5000 never share
    // an address. For example, object 1234 with which 2 gives 1234 / 250 = 4 and 1234 % 250 = 234,
    // so "2/4/234".
    return QStringLiteral("%1/%2/%3").arg(which).arg(object / 250).arg(object % 250);
}

// One object as a configurator writes it: the common keys, keys of its
// kind, a few the model does not know, and on some the nested records.
QJsonObject objectEntry(int i)
{
    // Kinds cycle by i % 6, so object 7 is a "dimmer-light".
    static const QStringList types = {QStringLiteral("switch"), QStringLiteral("dimmer-light"), QStringLiteral("analog-value"),
                                      QStringLiteral("state-action"), QStringLiteral("text"), QStringLiteral("hvac")};
    // Adding 0.5 to y makes it a fractional number, while x stays a whole one, so the decoder
    // meets both. Every third object is typed "9.001" and the others "1.001".
    QJsonObject object{
        {QStringLiteral("id"), QStringLiteral("obj-%1").arg(i)},
        {QStringLiteral("pageId"), QStringLiteral("page-%1").arg(i % kPages)},
        {QStringLiteral("type"), types.at(i % types.size())},
        {QStringLiteral("label"), QStringLiteral("Object number %1").arg(i)},
        {QStringLiteral("x"), (i * 37) % 1200},
        {QStringLiteral("y"), (i * 53) % 700 + 0.5},
        {QStringLiteral("objectWidth"), 120},
        {QStringLiteral("objectHeight"), 80},
        {QStringLiteral("scale"), 1},
        {QStringLiteral("protocol"), QStringLiteral("KNX")},
        {QStringLiteral("knxDataType"), i % 3 == 0 ? QStringLiteral("9.001") : QStringLiteral("1.001")},
        {QStringLiteral("groupAddress"), knxAddress(i, 1)},
        {QStringLiteral("feedbackAddress"), knxAddress(i, 2)},
        {QStringLiteral("valueAddress"), knxAddress(i, 3)},
        {QStringLiteral("showLabel"), true},
        {QStringLiteral("fontSize"), 14},
        {QStringLiteral("textColor"), QStringLiteral("#ffffff")},
        {QStringLiteral("onImageId"), QStringLiteral("clipart-%1").arg(i % kCliparts)},
        {QStringLiteral("offImageId"), QStringLiteral("clipart-%1").arg((i + 1) % kCliparts)},
        {QStringLiteral("labelPosition"), QStringLiteral("bottom")},
        {QStringLiteral("decimalDigits"), 1},
        {QStringLiteral("unitOfMeasure"), QStringLiteral("°C")},
        {QStringLiteral("factor"), 1},
        {QStringLiteral("usePopup"), false},
        {QStringLiteral("imageFitting"), QStringLiteral("contain")},
        {QStringLiteral("rotation"), 0},
        {QStringLiteral("configuratorNotes"), QStringLiteral("placed by the installer")},
    };
    // Every fifth object, 1000 in all, carries three feedback states with thresholds 0, 50 and
    // 100.
    if (i % 5 == 0) {
        QJsonArray states;
        for (int s = 0; s < 3; ++s)
            states.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("st-%1").arg(s)},
                                      {QStringLiteral("threshold"), s * 50},
                                      {QStringLiteral("text"), QStringLiteral("State %1").arg(s)},
                                      {QStringLiteral("textColor"), QStringLiteral("255,128,0")}});
        object.insert(QStringLiteral("feedbackStates"), states);
    }
    // Every tenth object, 500 in all, also has two timers. Their ids include i, so no two timers
    // share an id. These objects are also multiples of 5, so they carry feedback states as well.
    if (i % 10 == 0) {
        QJsonArray timers;
        for (int t = 0; t < 2; ++t)
            timers.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("timer-%1-%2").arg(i).arg(t)},
                                      {QStringLiteral("name"), QStringLiteral("Period %1").arg(t + 1)},
                                      {QStringLiteral("enabled"), true},
                                      {QStringLiteral("days"), QJsonArray{QStringLiteral("mon"), QStringLiteral("wed")}},
                                      {QStringLiteral("fromTime"), QStringLiteral("06:30")},
                                      {QStringLiteral("toTime"), QStringLiteral("07:45")},
                                      {QStringLiteral("fromMode"), QStringLiteral("sunrise")},
                                      {QStringLiteral("toMode"), QStringLiteral("time")},
                                      {QStringLiteral("fromOffset"), -15},
                                      {QStringLiteral("toOffset"), 0}});
        object.insert(QStringLiteral("switchScheduleTimers"), timers);
        object.insert(QStringLiteral("timeSchedule"), true);
    }
    // Every seventh object gets a page-change command whose parameter points back to its own page.
    if (i % 7 == 0)
        object.insert(QStringLiteral("systemCommandId"), QStringLiteral("change-ui-page-client"));
    if (i % 7 == 0)
        object.insert(QStringLiteral("commandParameters"), QJsonObject{{QStringLiteral("pageId"), QStringLiteral("page-%1").arg(i % kPages)}});
    // Every 50th object, 100 in all, is restricted to the single user listed below; these are the
    // objects BM_VisibleTo filters.
    if (i % 50 == 0)
        object.insert(QStringLiteral("restrictedUserIds"), QJsonArray{QStringLiteral("user-1")});
    return object;
}

QByteArray largeProjectDocument()
{
    QJsonArray pages;
    for (int p = 0; p < kPages; ++p) {
        QJsonObject page{{QStringLiteral("id"), QStringLiteral("page-%1").arg(p)},
                         {QStringLiteral("name"), QStringLiteral("Page %1").arg(p)},
                         {QStringLiteral("fontSize"), 16},
                         {QStringLiteral("canvasColor"), QStringLiteral("#101820")}};
        // Pages come in groups of five: pages 0, 5, 10 and so on are roots, and the rest name
        // their group's first page as parent. For example, page 7 gets page-(7 - 2) = page-5.
        if (p % 5 != 0)
            page.insert(QStringLiteral("parentPageId"), QStringLiteral("page-%1").arg(p - p % 5));
        pages.append(page);
    }
    QJsonArray objects;
    for (int i = 0; i < kObjects; ++i)
        objects.append(objectEntry(i));
    QJsonArray clipart;
    // One picture string is built and used for every clipart entry, but serialising the document
    // writes its full text once per entry.
    const QString picture = QStringLiteral("data:image/png;base64,") + QString(kClipartBytes, QLatin1Char('A'));
    for (int c = 0; c < kCliparts; ++c)
        clipart.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("clipart-%1").arg(c)},
                                   {QStringLiteral("name"), QStringLiteral("Picture %1").arg(c)},
                                   {QStringLiteral("dataUrl"), picture}});
    const QJsonObject project{
        {QStringLiteral("currentProject"), QJsonObject{{QStringLiteral("name"), QStringLiteral("Benchmark tower")}}},
        {QStringLiteral("navigationPages"), pages},
        {QStringLiteral("smartObjects"), objects},
        {QStringLiteral("clipartLibrary"), clipart},
        {QStringLiteral("users"), QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("user-1")},
                                                         {QStringLiteral("username"), QStringLiteral("alice")}}}},
    };
    // Compact output leaves out indentation, so the byte count is mostly data; the project sits
    // under a top-level "project" key.
    return QJsonDocument(QJsonObject{{QStringLiteral("project"), project}}).toJson(QJsonDocument::Compact);
}

const QByteArray &documentBytes()
{
    // The static is built on first use and shared by every benchmark after that.
    static const QByteArray bytes = largeProjectDocument();
    return bytes;
}

// Each benchmark times building only: the previous result is destroyed
// with the clock paused, since freeing an old project is not part of
// decoding a new one (and would otherwise be charged to whichever
// benchmark frees the most, the model more than the bare parse).
template <typename T>
void destroyUntimed(benchmark::State &state, T &result)
{
    state.PauseTiming();
    // Assigning an empty value frees the previous result here, while the clock is paused.
    result = T();
    state.ResumeTiming();
}

void setSizeCounters(benchmark::State &state)
{
    // The bytes processed let the library report throughput; document_MB is in units of 1024 ×
    // 1024 bytes.
    state.SetBytesProcessed(int64_t(state.iterations()) * documentBytes().size());
    state.counters["document_MB"] = double(documentBytes().size()) / (1024 * 1024);
}

// The floor: Qt's parse of the same bytes into a QJsonDocument.
void BM_BareJsonParse(benchmark::State &state)
{
    for (auto _ : state) {
        QJsonDocument document = QJsonDocument::fromJson(documentBytes());
        benchmark::DoNotOptimize(document);
        destroyUntimed(state, document);
    }
    setSizeCounters(state);
}
BENCHMARK(BM_BareJsonParse)->Unit(benchmark::kMillisecond);

// What the model adds: building ProjectConfig from the parsed document.
void BM_ProjectFromJson(benchmark::State &state)
{
    // The parse happens once, before the loop, so each iteration times only the model built from
    // the same object.
    const QJsonObject document = QJsonDocument::fromJson(documentBytes()).object();
    for (auto _ : state) {
        ProjectConfig project = ProjectConfig::fromJson(document);
        benchmark::DoNotOptimize(project);
        destroyUntimed(state, project);
    }
    setSizeCounters(state);
}
BENCHMARK(BM_ProjectFromJson)->Unit(benchmark::kMillisecond);

// The whole decode the panel does after a download: bytes to ProjectConfig.
void BM_ProjectFromJsonBytes(benchmark::State &state)
{
    for (auto _ : state) {
        // This includes both the JSON parse and the model build, so it should come close to the
        // sum of the two benchmarks above.
        ProjectConfig project = ProjectConfig::fromJsonBytes(documentBytes());
        benchmark::DoNotOptimize(project);
        destroyUntimed(state, project);
    }
    setSizeCounters(state);
}
BENCHMARK(BM_ProjectFromJsonBytes)->Unit(benchmark::kMillisecond);

// Filtering for a user when some objects are restricted (one copy of the
// lists; the objects themselves are shared).
void BM_VisibleTo(benchmark::State &state)
{
    // The project is decoded once outside the loop, so only the filtering and its copy are timed.
    const ProjectConfig project = ProjectConfig::fromJsonBytes(documentBytes());
    for (auto _ : state) {
        ProjectConfig visible = project.visibleTo(QStringLiteral(" Alice "));
        benchmark::DoNotOptimize(visible);
    }
}
BENCHMARK(BM_VisibleTo)->Unit(benchmark::kMicrosecond);

// What the canvas asks of every object when it builds a page.
void BM_TapRolesOfEveryObject(benchmark::State &state)
{
    const ProjectConfig project = ProjectConfig::fromJsonBytes(documentBytes());
    for (auto _ : state) {
        int tappable = 0;
        for (const SmartObject &object : project.smartObjects())
            tappable += object.isTappable() ? 1 : 0;
        // Passing the count on keeps the loop over the objects from being optimised away.
        benchmark::DoNotOptimize(tappable);
    }
}
BENCHMARK(BM_TapRolesOfEveryObject)->Unit(benchmark::kMicrosecond);

} // namespace
