// The gateway client's command and status operations. Each states its
// endpoint, body, time-out and the family rule that judges its answer.
#include "gateway_client.h"

#include "services/gateway/endpoint_judgements.h"
#include "services/gateway/error_message.h"
#include "services/gateway/gateway_errors.h"
#include "services/gateway/json_text.h"

#include <QDebug>
#include <QUrlQuery>

namespace tamsorel {

namespace {

using namespace std::chrono_literals;
using Fields = QList<QPair<QString, QJsonValue>>;

// Named, not literal: g++ 12 mishandles some temporaries inside co_await
// operands, so every argument of an awaited call is a named value.
const QByteArray kPost = QByteArrayLiteral("POST");
// The method names are the two strings `call` compares against. Only a method equal to "POST" gets
// a body and `authHeaders(true)`.
const QByteArray kGet = QByteArrayLiteral("GET");

// The whole string is percent-encoded, including '/', '?', '&' and spaces, so it stays one path
// segment or one query value. For example, "a/b c" becomes "a%2Fb%20c".
QString encoded(const QString &segment)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(segment));
}

// A lost session is a lost session whatever the body says: a 401 page in
// HTML must not turn into "the answer could not be read".
QJsonObject answerObject(const GatewayAnswer &answer, std::initializer_list<int> sessionStatuses)
{
    // Only the statuses in `sessionStatuses` tolerate an unreadable body. With `{401}`, an HTML
    // 401 page gives an empty object and the judge still sees status 401. A 500 with an HTML body
    // lets `AnswerFormatError` escape to the caller.
    for (int status : sessionStatuses) {
        if (answer.status == status) {
            try {
                return decodeAnswerObject(answer.body);
            } catch (const AnswerFormatError &) {
                return {};
            }
        }
    }
    // For every status not listed, a body that cannot be decoded throws here, before any judge
    // function sees the answer.
    return decodeAnswerObject(answer.body);
}

QJsonValue optionalValue(const std::optional<QString> &text)
{
    // An absent value is still sent: the key stays in the body with JSON null, for example
    // `"value": null`.
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

} // namespace

// `call` is the single path for the command and read operations below; the project and
// camera-poster fetches build their own requests. It does not check the status. Each caller
// decides what a status means. Only POST gets a JSON body, so the `Fields()` passed by the GET
// operations is never sent. GET requests are made with `authHeaders(false)`.
QCoro::Task<GatewayAnswer> GatewayClient::call(QByteArray method, QString pathAndQuery, Fields body, ms timeout)
{
    // Only method, URL, time-out, headers and (for POST) body are filled in here. Any other
    // request setting keeps its default.
    HttpRequest request;
    request.method = method;
    // `pathAndQuery` is appended as text, so it must already start with '/'. Caller-supplied parts
    // must already be encoded.
    request.url = QUrl(baseUrl() + pathAndQuery);
    request.timeout = timeout;
    const bool post = method == "POST";
    request.headers = authHeaders(post);
    if (post)
        request.body = orderedJsonObject(body);
    // Failures inside `exchange` come out of the awaited call. They are not turned into an answer
    // here.
    co_return co_await exchange(std::move(request));
}

// Generic commands.

QCoro::Task<> GatewayClient::runModbusAction(QString identifier, bool isCommand, QString objectId, QString value)
{
    // A command sends `commandId` and `objectId` to the command endpoint. A write sends `valueId`,
    // `value` and `objectId` to the write endpoint. When `isCommand` is true, `value` is ignored.
    // `Fields` is a list, so each key's position in the body follows the order written here.
    const Fields body = isCommand
        ? Fields{{QStringLiteral("commandId"), identifier}, {QStringLiteral("objectId"), objectId}}
        : Fields{{QStringLiteral("valueId"), identifier}, {QStringLiteral("value"), value}, {QStringLiteral("objectId"), objectId}};
    const QString path = isCommand ? QStringLiteral("/api/modbus/command") : QStringLiteral("/api/modbus/write");
    // Modbus actions wait up to 15 seconds. The other commands in this group use between 10 and 30
    // seconds.
    const GatewayAnswer answer = co_await call(kPost, path, body, 15s);
    // Generic commands tolerate an unreadable body only for 401. Any other status with a non-JSON
    // body throws before `judgeGenericCommand` runs.
    judgeGenericCommand(answer.status, answerObject(answer, {401}), QStringLiteral("Modbus write failed"));
}

QCoro::Task<> GatewayClient::runCanAction(QString canCommandId, std::optional<QString> value, QString objectId)
{
    // `value` is optional. With `std::nullopt`, the body carries `"value": null` rather than
    // leaving the key out.
    const Fields fields{{QStringLiteral("canCommandId"), canCommandId},
                                                {QStringLiteral("value"), optionalValue(value)},
                                                {QStringLiteral("objectId"), objectId}};
    const QString endpoint = QStringLiteral("/api/can/command");
    const GatewayAnswer answer = co_await call(kPost, endpoint, fields, 15s);
    judgeGenericCommand(answer.status, answerObject(answer, {401}), QStringLiteral("CAN command failed"));
}

// This is the same body shape as the network action; only the endpoint, the time-out (20 seconds
// here) and the failure text differ.
QCoro::Task<> GatewayClient::runIntegrationAction(QString commandId, QJsonObject parameters, QString objectId)
{
    const Fields fields{{QStringLiteral("commandId"), commandId},
                                                {QStringLiteral("parameters"), parameters},
                                                {QStringLiteral("objectId"), objectId}};
    const QString endpoint = QStringLiteral("/api/integration/command");
    // Integration commands get 20 seconds.
    const GatewayAnswer answer = co_await call(kPost, endpoint, fields, 20s);
    judgeGenericCommand(answer.status, answerObject(answer, {401}), QStringLiteral("Command failed"));
}

// This uses the same body layout as the integration command.
QCoro::Task<> GatewayClient::runNetworkAction(QString commandId, QJsonObject parameters, QString objectId)
{
    const Fields fields{{QStringLiteral("commandId"), commandId},
                                                {QStringLiteral("parameters"), parameters},
                                                {QStringLiteral("objectId"), objectId}};
    const QString endpoint = QStringLiteral("/api/network-io/command");
    // Network commands get the longest generic time-out in this file: 30 seconds.
    const GatewayAnswer answer = co_await call(kPost, endpoint, fields, 30s);
    judgeGenericCommand(answer.status, answerObject(answer, {401}), QStringLiteral("Network command failed"));
}

// `gateId` and `action` are sent as given; nothing here checks `action`.
QCoro::Task<> GatewayClient::runGateCommand(QString gateId, QString action, QString objectId)
{
    const Fields fields{{QStringLiteral("gateId"), gateId},
                                                {QStringLiteral("action"), action},
                                                {QStringLiteral("objectId"), objectId}};
    const QString endpoint = QStringLiteral("/api/gate/command");
    const GatewayAnswer answer = co_await call(kPost, endpoint, fields, 15s);
    judgeGenericCommand(answer.status, answerObject(answer, {401}), QStringLiteral("Gate command failed"));
}

QCoro::Task<> GatewayClient::runUiCommand(QString commandId, QJsonObject parameters, QString objectId, QString eventId)
{
    // This is the only generic command that sends both `eventId` and `sourceDeviceId`.
    // `sourceDeviceId` is this client's own `deviceId()`, read when the body is built.
    const Fields fields{{QStringLiteral("commandId"), commandId},
                                                {QStringLiteral("parameters"), parameters},
                                                {QStringLiteral("objectId"), objectId},
                                                {QStringLiteral("eventId"), eventId},
                                                {QStringLiteral("sourceDeviceId"), deviceId()}};
    const QString endpoint = QStringLiteral("/api/ui/command");
    // UI commands get the shortest generic time-out: 10 seconds.
    const GatewayAnswer answer = co_await call(kPost, endpoint, fields, 10s);
    judgeGenericCommand(answer.status, answerObject(answer, {401}), QStringLiteral("The command failed"));
}

QCoro::Task<> GatewayClient::setEventActionEnabled(QString actionId, bool enabled, QString objectId)
{
    // `enabled` goes out as a JSON boolean, not as text.
    const Fields fields{{QStringLiteral("actionId"), actionId},
                                                {QStringLiteral("enabled"), enabled},
                                                {QStringLiteral("objectId"), objectId}};
    const QString endpoint = QStringLiteral("/api/event-actions/enabled");
    const GatewayAnswer answer = co_await call(kPost, endpoint, fields, 15s);
    judgeGenericCommand(answer.status, answerObject(answer, {401}), QStringLiteral("The switch could not be changed"));
}

QCoro::Task<> GatewayClient::writeZigbeeSwitch(QString deviceId, bool on, int channel)
{
    // The switch state goes out as the text "on" or "off", and `channel` as a JSON number. For
    // example, `on = true` with channel 2 sends `{"state":"on","channel":2}`.
    const Fields fields{{QStringLiteral("state"), on ? QStringLiteral("on") : QStringLiteral("off")}, {QStringLiteral("channel"), channel}};
    // The device id is part of the path, so it is percent-encoded to stay one segment.
    const QString endpoint = QStringLiteral("/api/zigbee/device/%1/state").arg(encoded(deviceId));
    const GatewayAnswer answer = co_await call(kPost, endpoint, fields, 15s);
    judgeGenericCommand(answer.status, answerObject(answer, {401}), QStringLiteral("Zigbee command failed"));
}

// This is a read, but it is judged by the generic command rule, not by the status-read rule.
QCoro::Task<QList<QJsonObject>> GatewayClient::fetchEventActions()
{
    const QString endpoint = QStringLiteral("/api/event-actions");
    const GatewayAnswer answer = co_await call(kGet, endpoint, Fields(), 15s);
    // The answer is decoded once. The same object is both judged and read for entries.
    const QJsonObject object = answerObject(answer, {401});
    // Judging comes before `eventActionEntries` reads the entries.
    judgeGenericCommand(answer.status, object, QStringLiteral("The actions could not be read"));
    // Which entries are kept is left to `eventActionEntries`.
    co_return eventActionEntries(object);
}

// Equipment commands.

QCoro::Task<UpsStatus> GatewayClient::sendUpsCommand(QString command)
{
    // The command text is sent as given under the single key `command`.
    const Fields fields{{QStringLiteral("command"), command}};
    const QString endpoint = QStringLiteral("/api/ups/control");
    const GatewayAnswer answer = co_await call(kPost, endpoint, fields, 10s);
    // Equipment commands tolerate unreadable bodies for both 401 and 403, so both reach
    // `judgeEquipmentCommand` with an empty object.
    const QJsonObject object = answerObject(answer, {401, 403});
    judgeEquipmentCommand(answer.status, object, QStringLiteral("UPS command failed."));
    // The returned status comes from the command's own answer, through `equipmentCommandStatus`;
    // no separate status read is made.
    co_return UpsStatus::fromJson(equipmentCommandStatus(object));
}

QCoro::Task<GensetStatus> GatewayClient::sendGensetCommand(QString command)
{
    // This is the same flow as the UPS command; only the endpoint, the message and the status type
    // differ.
    const Fields fields{{QStringLiteral("command"), command}};
    const QString endpoint = QStringLiteral("/api/genset/control");
    const GatewayAnswer answer = co_await call(kPost, endpoint, fields, 10s);
    const QJsonObject object = answerObject(answer, {401, 403});
    judgeEquipmentCommand(answer.status, object, QStringLiteral("Genset command failed."));
    co_return GensetStatus::fromJson(equipmentCommandStatus(object));
}

namespace {
// Only the members that are set are appended, so unset ones are absent from the body rather than
// null. For example, `onOff = true` and `setpoint = 22` give `{"onOff":true,"setpoint":22}` after
// whatever the caller already put in.
void addAcControl(Fields &body, const GatewayClient::AcControl &control, bool withFanVolume)
{
    if (control.onOff)
        body.append({QStringLiteral("onOff"), *control.onOff});
    if (control.setpoint)
        body.append({QStringLiteral("setpoint"), *control.setpoint});
    if (control.mode)
        body.append({QStringLiteral("mode"), *control.mode});
    // `fanVolume` is sent only when the caller allows it. Master control passes false, so a set
    // `fanVolume` is dropped there.
    if (withFanVolume && control.fanVolume)
        body.append({QStringLiteral("fanVolume"), *control.fanVolume});
}
} // namespace

QCoro::Task<> GatewayClient::setAcUnitControl(QString unitId, AcControl control)
{
    // `unitId` is placed first, and the control fields follow it.
    Fields body{{QStringLiteral("unitId"), unitId}};
    addAcControl(body, control, true);
    const QString endpoint = QStringLiteral("/api/ac/control");
    const GatewayAnswer answer = co_await call(kPost, endpoint, body, 10s);
    judgeEquipmentCommand(answer.status, answerObject(answer, {401, 403}), QStringLiteral("AC command failed."));
}

QCoro::Task<> GatewayClient::setAcMasterControl(AcControl control)
{
    // The master body starts empty. With no control member set, it posts an empty JSON object.
    Fields body;
    addAcControl(body, control, false);
    const QString endpoint = QStringLiteral("/api/ac/master");
    // The master command gets 30 seconds, against 10 for a single unit.
    const GatewayAnswer answer = co_await call(kPost, endpoint, body, 30s);
    judgeEquipmentCommand(answer.status, answerObject(answer, {401, 403}), QStringLiteral("AC master command failed."));
}

QCoro::Task<> GatewayClient::resetAcFilter(QString unitId)
{
    // The unit is named in the body, not in the path.
    const Fields fields{{QStringLiteral("unitId"), unitId}};
    const QString endpoint = QStringLiteral("/api/ac/filter-reset");
    const GatewayAnswer answer = co_await call(kPost, endpoint, fields, 10s);
    judgeEquipmentCommand(answer.status, answerObject(answer, {401, 403}), QStringLiteral("Filter reset failed."));
}

QCoro::Task<> GatewayClient::setZigbeeLightState(QString lightId, ZigbeeLightState state)
{
    // As with AC control, only the members that are set go into the body.
    Fields body;
    if (state.on)
        body.append({QStringLiteral("state"), *state.on ? QStringLiteral("on") : QStringLiteral("off")});
    if (state.brightness)
        body.append({QStringLiteral("brightness"), *state.brightness});
    // The colour object is added only when `red` is set, and then it carries `green` and `blue`
    // with it.
    if (state.red)
        body.append({QStringLiteral("color"), QJsonObject{{QStringLiteral("r"), *state.red},
                                                          {QStringLiteral("g"), state.green},
                                                          {QStringLiteral("b"), state.blue}}});
    if (state.colorTemp)
        body.append({QStringLiteral("colorTemp"), *state.colorTemp});
    // The id comes from the project; encoding it keeps it one path segment.
    const QString endpoint = QStringLiteral("/api/zigbee-light/%1/state").arg(encoded(lightId));
    // Light commands are judged by the equipment rule, so 403 is tolerated as well as 401.
    const GatewayAnswer answer = co_await call(kPost, endpoint, body, 10s);
    judgeEquipmentCommand(answer.status, answerObject(answer, {401, 403}), QStringLiteral("Zigbee light command failed."));
}

// Irrigation and media.

namespace {
// One failure message is shared by every watering operation, so a failure text alone does not tell
// them apart.
const QString kWateringFailed = QStringLiteral("Watering command failed.");
}

QCoro::Task<> GatewayClient::startWateringZone(QString zoneId, int zoneIndex)
{
    // `zoneId` and `zoneIndex` are both sent; `zoneIndex` goes out as a JSON number.
    const Fields fields{{QStringLiteral("zoneId"), zoneId}, {QStringLiteral("zoneIndex"), zoneIndex}};
    const QString endpoint = QStringLiteral("/api/watering/start-zone");
    const GatewayAnswer answer = co_await call(kPost, endpoint, fields, 10s);
    judgeIrrigationCommand(answer.status, answerObject(answer, {401, 403}), kWateringFailed);
}

QCoro::Task<> GatewayClient::startWateringSchedule(QString scheduleId)
{
    const Fields fields{{QStringLiteral("scheduleId"), scheduleId}};
    const QString endpoint = QStringLiteral("/api/watering/start-schedule");
    const GatewayAnswer answer = co_await call(kPost, endpoint, fields, 10s);
    judgeIrrigationCommand(answer.status, answerObject(answer, {401, 403}), kWateringFailed);
}

QCoro::Task<> GatewayClient::stopWatering()
{
    const QString endpoint = QStringLiteral("/api/watering/stop");
    // There is no body; `call` still sends POST with `orderedJsonObject` of an empty list.
    const GatewayAnswer answer = co_await call(kPost, endpoint, Fields(), 10s);
    judgeIrrigationCommand(answer.status, answerObject(answer, {401, 403}), kWateringFailed);
}

// The judged result is used, not only checked: the saved zones are returned from it.
QCoro::Task<QJsonArray> GatewayClient::saveWateringZones(QJsonArray zones)
{
    const Fields fields{{QStringLiteral("zones"), zones}};
    const QString endpoint = QStringLiteral("/api/watering/zones");
    const GatewayAnswer answer = co_await call(kPost, endpoint, fields, 10s);
    const QJsonObject result = judgeIrrigationCommand(answer.status, answerObject(answer, {401, 403}), kWateringFailed);
    // If the result has no "zones" array, `toArray()` gives an empty array, so the caller gets an
    // empty list, not an error.
    co_return result.value(QLatin1String("zones")).toArray();
}

QCoro::Task<QJsonArray> GatewayClient::saveWateringSchedules(QJsonArray schedules)
{
    const Fields fields{{QStringLiteral("schedules"), schedules}};
    const QString endpoint = QStringLiteral("/api/watering/schedules");
    const GatewayAnswer answer = co_await call(kPost, endpoint, fields, 10s);
    const QJsonObject result = judgeIrrigationCommand(answer.status, answerObject(answer, {401, 403}), kWateringFailed);
    // This works like `saveWateringZones`: a missing "schedules" key gives an empty array.
    co_return result.value(QLatin1String("schedules")).toArray();
}

QCoro::Task<> GatewayClient::saveWateringSettings(QJsonObject settings)
{
    Fields body;
    // Each top-level key of `settings` becomes a body field with its value unchanged.
    // `QJsonObject` iterates its keys in sorted order, so the body follows that order, not the
    // caller's.
    for (auto it = settings.begin(); it != settings.end(); ++it)
        body.append({it.key(), it.value()});
    const QString endpoint = QStringLiteral("/api/watering/settings");
    const GatewayAnswer answer = co_await call(kPost, endpoint, body, 10s);
    judgeIrrigationCommand(answer.status, answerObject(answer, {401, 403}), kWateringFailed);
}

QCoro::Task<QJsonObject> GatewayClient::fetchMediaToken(QString mediaType, QString mediaId)
{
    // `room` is always present in the body, built from an empty `QString`.
    const Fields fields{{QStringLiteral("mediaType"), mediaType},
                                                {QStringLiteral("mediaId"), mediaId},
                                                {QStringLiteral("room"), QString()}};
    const QString endpoint = QStringLiteral("/api/media/token");
    const GatewayAnswer answer = co_await call(kPost, endpoint, fields, 10s);
    // Only `judgeMediaToken` decides what is returned.
    co_return judgeMediaToken(answer.status, answerObject(answer, {401, 403}), QStringLiteral("Media token is not available."));
}

// Status reads.

QCoro::Task<UpsStatus> GatewayClient::fetchUpsStatus()
{
    const QString endpoint = QStringLiteral("/api/ups/status");
    const GatewayAnswer answer = co_await call(kGet, endpoint, Fields(), 10s);
    // `judgeStatusRead` is given only the status. The body is decoded after it, so a readable
    // error page never reaches that judge.
    judgeStatusRead(answer.status, QStringLiteral("Failed to load UPS status"));
    // A success answer whose body is not a JSON object throws from `decodeAnswerObject`; it is not
    // turned into a default status.
    co_return UpsStatus::fromJson(decodeAnswerObject(answer.body));
}

QCoro::Task<GensetStatus> GatewayClient::fetchGensetStatus()
{
    const QString endpoint = QStringLiteral("/api/genset/status");
    const GatewayAnswer answer = co_await call(kGet, endpoint, Fields(), 10s);
    // This is the same order as the UPS read: the status is judged first, then the body is
    // decoded.
    judgeStatusRead(answer.status, QStringLiteral("Failed to load genset status"));
    co_return GensetStatus::fromJson(decodeAnswerObject(answer.body));
}

QCoro::Task<SolarStatus> GatewayClient::fetchSolarStatus()
{
    const QString endpoint = QStringLiteral("/api/solar/status");
    // This is the same order as the other status reads.
    const GatewayAnswer answer = co_await call(kGet, endpoint, Fields(), 10s);
    judgeStatusRead(answer.status, QStringLiteral("Failed to load solar status"));
    co_return SolarStatus::fromJson(decodeAnswerObject(answer.body));
}

QCoro::Task<AcSystemStatus> GatewayClient::fetchAcStatus()
{
    const QString endpoint = QStringLiteral("/api/ac/status");
    // This is the same order as the other status reads.
    const GatewayAnswer answer = co_await call(kGet, endpoint, Fields(), 10s);
    judgeStatusRead(answer.status, QStringLiteral("Failed to load AC status"));
    co_return AcSystemStatus::fromJson(decodeAnswerObject(answer.body));
}

QCoro::Task<QJsonObject> GatewayClient::fetchWateringStatus()
{
    const QString endpoint = QStringLiteral("/api/watering/status");
    const GatewayAnswer answer = co_await call(kGet, endpoint, Fields(), 10s);
    // Unlike the typed status reads, this returns the decoded object as `judgeRawRead` gives it
    // back.
    co_return judgeRawRead(answer.status, answerObject(answer, {401, 403}));
}

QCoro::Task<QJsonObject> GatewayClient::fetchEnergyMeterHistory(QString objectId)
{
    // The object id is encoded as a query value, so a '&' or '=' in it cannot start a new
    // parameter. For example, "a&b" becomes "a%26b".
    const QString endpoint = QStringLiteral("/api/energy-meter/history?objectId=") + encoded(objectId);
    const GatewayAnswer answer = co_await call(kGet, endpoint, Fields(), 10s);
    co_return judgeRawRead(answer.status, answerObject(answer, {401, 403}));
}

QCoro::Task<QJsonObject> GatewayClient::fetchSolarPanelHistory(QString objectId)
{
    // The solar-panel history is built the same way as the energy-meter one.
    const QString endpoint = QStringLiteral("/api/solar-panel/history?objectId=") + encoded(objectId);
    const GatewayAnswer answer = co_await call(kGet, endpoint, Fields(), 10s);
    co_return judgeRawRead(answer.status, answerObject(answer, {401, 403}));
}

QCoro::Task<NetworkStatus> GatewayClient::fetchNetworkStatus()
{
    const QString endpoint = QStringLiteral("/api/network/status");
    const GatewayAnswer answer = co_await call(kGet, endpoint, Fields(), 10s);
    // The network reads also tolerate an unreadable body on 404.
    co_return judgeNetworkStatus(answer.status, answerObject(answer, {401, 403, 404}));
}

QCoro::Task<QList<NetworkEvent>> GatewayClient::fetchNetworkEvents()
{
    // The event list is always capped at 100 by the query, whatever the caller needs.
    const QString endpoint = QStringLiteral("/api/network/events?limit=100");
    const GatewayAnswer answer = co_await call(kGet, endpoint, Fields(), 10s);
    co_return judgeNetworkEvents(answer.status, answerObject(answer, {401, 403, 404}));
}

// Quiet operations.

QCoro::Task<std::optional<HistoryQueryResult>> GatewayClient::fetchHistoryQuery(QString channelId, QString date,
                                                                               QString range)
{
    // An empty channel makes no request and gives the same result as a failed one.
    if (channelId.isEmpty())
        co_return std::nullopt;
    try {
        // The placeholders are filled in the order channel, range, date. That differs from the
        // parameter order, date then range.
        const QString query = QStringLiteral("/api/history/query?channelId=%1&range=%2&date=%3")
                                  .arg(encoded(channelId), encoded(range), encoded(date));
        const GatewayAnswer answer = co_await call(kGet, query, Fields(), 10s);
        // Only exactly 200 counts. Other 2xx answers also give `std::nullopt`.
        if (answer.status != 200)
            co_return std::nullopt;
        const QJsonObject object = decodeAnswerObject(answer.body);
        // `success` must be the JSON boolean true. The string "true" or the number 1 fails.
        if (object.value(QLatin1String("success")) != QJsonValue(true))
            co_return std::nullopt;
        co_return HistoryQueryResult::fromJson(object);
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<QList<SwitchScheduleTimer>>>
GatewayClient::saveSwitchScheduleTimers(QString objectId, QList<SwitchScheduleTimer> timers)
{
    try {
        QJsonArray list;
        // Each timer is serialised in list order. An empty list sends `"timers": []`.
        for (const SwitchScheduleTimer &timer : timers)
            list.append(timer.toJson());
        const Fields fields{{QStringLiteral("objectId"), objectId}, {QStringLiteral("timers"), list}};
        const QString endpoint = QStringLiteral("/api/switch-schedule/timers");
        const GatewayAnswer answer = co_await call(kPost, endpoint, fields, 10s);
        // Any status other than 200 gives `std::nullopt`, as in the history query.
        if (answer.status != 200)
            co_return std::nullopt;
        const QJsonObject object = decodeAnswerObject(answer.body);
        // The save counts only if `success` is the JSON boolean true.
        if (object.value(QLatin1String("success")) != QJsonValue(true))
            co_return std::nullopt;
        QList<SwitchScheduleTimer> saved;
        // The timers returned are those the gateway sends back, not the ones sent. Entries that
        // are not objects are skipped.
        for (const QJsonValue &entry : object.value(QLatin1String("timers")).toArray()) {
            if (entry.isObject())
                saved.append(SwitchScheduleTimer::fromJson(entry.toObject()));
        }
        co_return saved;
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<> GatewayClient::broadcastNavigate(QString objectId, QString pageId)
{
    // The answer is not looked at; a time-out or a dead connection is.
    const Fields fields{{QStringLiteral("pageId"), pageId},
                   {QStringLiteral("sourceDeviceId"), deviceId()},
                   {QStringLiteral("objectId"), objectId}};
    const QString endpoint = QStringLiteral("/api/ui/navigate");
    co_await call(kPost, endpoint, fields, 10s);
}

QCoro::Task<std::optional<QByteArray>> GatewayClient::fetchCameraPoster(QString cameraId)
{
    // Posters are fetched only in local mode and only for a non-empty id. Anything else gives
    // `std::nullopt` without a request.
    if (m_settings.mode != ConnectionMode::Local || cameraId.isEmpty())
        co_return std::nullopt;
    try {
        HttpRequest request;
        // The URL is built from `m_settings.localBaseUrl`, not from `baseUrl()`.
        request.url = QUrl(m_settings.localBaseUrl + QStringLiteral("/api/cameras/%1/poster").arg(encoded(cameraId)));
        request.headers = authHeaders();
        // A 3-second time-out, much shorter than the command time-outs.
        request.timeout = 3s;
        // This bypasses `call`. `request.method` is left at its default, and there is no body.
        const GatewayAnswer answer = co_await exchange(std::move(request));
        const QByteArray &bytes = answer.body;
        // The bytes must be at least 4 long and start with the JPEG start-of-image marker 0xFF
        // 0xD8. Anything else, such as an HTML error page served with 200, is rejected.
        if (answer.status != 200 || bytes.size() < 4 || quint8(bytes[0]) != 0xFF || quint8(bytes[1]) != 0xD8)
            co_return std::nullopt;
        co_return bytes;
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<QJsonObject>> GatewayClient::fetchIntercomRing()
{
    const QString endpoint = QStringLiteral("/api/client/intercom/ring");
    // `call` sits outside the try, so a time-out or a dead connection escapes to the caller.
    const GatewayAnswer answer = co_await call(kGet, endpoint, Fields(), 10s);
    // A status other than 200 means "no ring", not an error.
    if (answer.status != 200)
        co_return std::nullopt;
    try {
        // Only `AnswerFormatError` is swallowed. A body whose "ring" is missing or not an object
        // also gives `std::nullopt`.
        const QJsonValue ring = decodeAnswerObject(answer.body).value(QLatin1String("ring"));
        if (ring.isObject())
            co_return ring.toObject();
    } catch (const AnswerFormatError &) {
    }
    co_return std::nullopt;
}

QCoro::Task<> GatewayClient::reportIntercomEvent(IntercomEvent event)
{
    try {
        // `source` is always "client". The other fields are copied from `event` as they are.
        const Fields fields{{QStringLiteral("callId"), event.callId},
                       {QStringLiteral("caller"), event.caller},
                       {QStringLiteral("callerName"), event.callerName},
                       {QStringLiteral("ringGroupNumber"), event.ringGroupNumber},
                       {QStringLiteral("deviceId"), event.deviceId},
                       {QStringLiteral("dialStatus"), event.dialStatus},
                       {QStringLiteral("source"), QStringLiteral("client")}};
        // A missed call and a call that started ringing go to different endpoints with the same
        // body.
        const QString endpoint = event.missed ? QStringLiteral("/api/intercom/missed-ring") : QStringLiteral("/api/intercom/ring-start");
        // The answer is not looked at, so no status from the gateway can fail this report.
        co_await call(kPost, endpoint, fields, 10s);
    } catch (...) {
        // A report the gateway did not get changes nothing on the panel.
    }
}

QCoro::Task<> GatewayClient::hangupIntercomCall(QString mediaId)
{
    // No media id means no request.
    if (mediaId.isEmpty())
        co_return;
    try {
        const Fields fields{{QStringLiteral("mediaId"), mediaId}};
        const QString endpoint = QStringLiteral("/api/client/intercom/hangup");
        // Errors and statuses are both ignored; the call never fails for the caller.
        co_await call(kPost, endpoint, fields, 10s);
    } catch (...) {
    }
}

QCoro::Task<QList<IntercomCapture>> GatewayClient::fetchIntercomCaptures(QStringList deviceIds)
{
    QUrlQuery query;
    // Each device id adds its own `deviceId` query item, so several ids repeat the key.
    for (const QString &id : std::as_const(deviceIds))
        query.addQueryItem(QStringLiteral("deviceId"), encoded(id));
    // `limit` is always 60.
    query.addQueryItem(QStringLiteral("limit"), QStringLiteral("60"));
    try {
        // `QUrl::FullyEncoded` turns the query into the text that `call` appends to the base URL.
        const QString endpoint = QStringLiteral("/api/intercom/captures?") + query.toString(QUrl::FullyEncoded);
        const GatewayAnswer answer = co_await call(kGet, endpoint, Fields(), 10s);
        // A status other than 200 is logged with the gateway host and ends as an empty list. An
        // empty list therefore cannot be told apart from "no captures".
        if (answer.status != 200) {
            qDebug().noquote() << QStringLiteral("[captures] %1 -> HTTP %2").arg(QUrl(baseUrl()).host()).arg(answer.status);
            co_return {};
        }
        QList<IntercomCapture> captures;
        // A body with no "captures" array gives an empty list. Entries that are not objects are
        // skipped.
        for (const QJsonValue &entry : decodeAnswerObject(answer.body).value(QLatin1String("captures")).toArray()) {
            if (entry.isObject())
                captures.append(IntercomCapture::fromJson(entry.toObject()));
        }
        co_return captures;
    } catch (const std::exception &error) {
        qDebug().noquote() << QStringLiteral("[captures] failed: ") + errorMessage(error);
        co_return {};
    }
}

} // namespace tamsorel
