// The live values and lists the gate, weather, event actions and web browser
// objects read: any bytes, read as a JSON object that stands for the system
// value map, the gateway's event action list and the project's web address.
// Readers never refuse here; they fall back, and what they show stays sane.
#include "fuzz_check.h"

#include "models/answer_reading.h"
#include "services/objects/event_action_rows.h"
#include "services/objects/gate_reading.h"
#include "services/objects/weather_reading.h"
#include "services/objects/web_page_address.h"

#include <QByteArray>
#include <QJsonArray>

#include <cstddef>
#include <cstdint>

using namespace tamsorel;
using namespace Qt::Literals::StringLiterals;

namespace {

void readGate(const SystemValueMap &values, const QString &gateId)
{
    const GateReading gate = GateReading::fromSystemValues(values, gateId);
    FUZZ_CHECK(!gateStateLabel(gate.state).isEmpty(), "every state has a label");
    // A fixed current time of 1,700,000,000 seconds makes each input give the same result on every
    // run.
    const qint64 left = gateSecondsLeft(gate.countdownEnds, 1'700'000'000);
    FUZZ_CHECK(left >= 0, "the countdown never runs below zero");
    FUZZ_CHECK(!formatGateCountdown(left).isEmpty(), "a countdown is always written");
    // Every button offered for any mix of controls and state must carry both an action and a text.
    for (const GateButton &button : gateButtonsFor(gate.controls, gate.state))
        FUZZ_CHECK(!button.action.isEmpty() && !button.text.isEmpty(), "a button sends and says something");
}

void readWeather(const SystemValueMap &values, const QJsonObject &settings)
{
    const WeatherReading weather = WeatherReading::fromSystemValues(values);
    const WeatherSettings options = WeatherSettings::fromObjectJson(settings);
    const QString temperature = weatherTemperatureText(weather, options.fahrenheit);
    FUZZ_CHECK(!temperature.isEmpty(), "the card always shows a temperature or --");
    // Either a temperature was read, or the details line stays empty.
    FUZZ_CHECK(weather.temperature || weatherDetailsText(weather, options).isEmpty(),
        "no details without a temperature");
    (void)weatherIconFor(weather.icon, weather.isDay);
}

void readEventActions(const QJsonObject &document)
{
    QList<QJsonObject> entries;
    // Entries that are not objects are skipped, so entries holds only the objects the reader is
    // given.
    for (const QJsonValue &entry : document.value("actions"_L1).toArray()) {
        if (entry.isObject())
            entries.append(entry.toObject());
    }
    const QList<EventActionRow> rows = readEventActionRows(entries);
    FUZZ_CHECK(rows.size() <= entries.size(), "no row out of nothing");
    const EventActionsSettings settings = EventActionsSettings::fromObjectJson(document);
    const QList<EventActionRow> shown = eventActionRowsFor(rows, settings.actionIds);
    FUZZ_CHECK(shown.size() <= rows.size(), "the filter only takes away");
}

void readAddress(const QString &text)
{
    const WebPageAddress address = WebPageAddress::fromText(text);
    if (address.isLoadable()) {
        const QString scheme = address.url.scheme();
        FUZZ_CHECK(scheme == "http"_L1 || scheme == "https"_L1 || scheme == "qrc"_L1, "only web pages load");
        FUZZ_CHECK(webNavigationAllowed(address.url, address.url), "a page may stay where it is");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    QJsonObject document;
    try {
        // Bytes that are not an answer object are simply not this target's concern.
        document = decodeAnswerObject(body);
    } catch (const AnswerFormatError &) {
        return 0;
    }
    SystemValueMap values;
    // Each top-level key becomes a system value, so one document serves as the value map, the
    // settings and the action list together.
    for (auto it = document.constBegin(); it != document.constEnd(); ++it)
        values.insert(it.key(), it.value());
    // A fixed short id lets small inputs reach the gate keys; the next call takes the id from the
    // input itself.
    readGate(values, u"g"_s);
    readGate(values, document.value("gateId"_L1).toString());
    readWeather(values, document);
    readEventActions(document);
    readAddress(document.value("browserUrl"_L1).toString());
    // Every string value is tried as an address, not only browserUrl, so mutations of any key
    // reach the address reader.
    for (auto it = document.constBegin(); it != document.constEnd(); ++it) {
        if (it.value().isString())
            readAddress(it.value().toString());
    }
    return 0;
}
