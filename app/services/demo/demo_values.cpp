/*
 * Seeds, drifts and serves the demo's bus and system values. seedValues walks the project's
 * objects once, giving each either a system value (when it has a generic key that is not computed)
 * or group-address values chosen by type. It then walks them again to fill field bindings that are
 * still unset. DemoValueState holds both value maps plus the list of keys that drift() moves. The
 * free functions turn key names and labels into plausible numbers, mirror command writes onto
 * feedback addresses, and build history curves and energy and solar records. All of them depend
 * only on their inputs, except drift.
 */
#include "services/demo/demo_values.h"

#include "models/project_config.h"
#include "models/smart_object.h"

#include <QRegularExpression>
#include <QTime>

#include <cmath>

namespace tamsorel::demo {

namespace {

using namespace Qt::Literals::StringLiterals;

// In the one wandering-key list, this prefix tells system value ids apart from group addresses.
const QString kSystemPrefix = u"system:"_s;

// Object types that get an on/off value rather than a reading.
bool isToggleKind(const QString &type)
{
    static const QStringList toggleTypes{u"switch"_s, u"rgb-lamp"_s, u"fan"_s, u"state-action"_s, u"action-button"_s};
    return toggleTypes.contains(type);
}

QString withoutSystemPrefix(const QString &key)
{
    // A key without the prefix comes back unchanged.
    return key.startsWith(kSystemPrefix) ? key.mid(kSystemPrefix.size()) : key;
}

double roundedToHundredths(double value)
{
    // For example, 24.567 becomes 24.57.
    return std::round(value * 100.0) / 100.0;
}

QString twoDigits(int number)
{
    // Pads to at least two digits with zeros, so 3 gives "03"; wider numbers are not cut.
    return u"%1"_s.arg(number, 2, 10, QLatin1Char('0'));
}

// Matching is case-sensitive, so callers lower-case the text first.
bool containsAny(const QString &text, std::initializer_list<QLatin1StringView> parts)
{
    for (const QLatin1StringView part : parts) {
        if (text.contains(part))
            return true;
    }
    return false;
}

void seedObjectWithSystemKey(DemoValueState &state, const SmartObject &object, const QString &key, int number)
{
    // Toggle kinds alternate by their position in the project: odd numbers start on and even
    // numbers start off.
    if (isToggleKind(object.type())) {
        state.setSystemValue(key, number % 2 == 1);
        return;
    }
    // Other kinds take the name-based value, and they drift only when valueForKey says so.
    const KeyValue seeded = valueForKey(key);
    state.setSystemValue(key, seeded.value);
    if (seeded.wanders)
        state.addWanderingKey(kSystemPrefix + key);
}

void seedBusObject(DemoValueState &state, const SmartObject &object, int number, const QDateTime &at)
{
    const QString type = object.type();
    const QStringList busAddresses = object.busValueAddressCandidates();
    // A dimmer's brightness addresses all start at 60 and its on/off addresses at 1.
    if (type == "dimmer-light"_L1) {
        for (const QString &address : object.dimmerBrightnessAddressCandidates())
            state.setKnxValue(address, 60, at);
        for (const QString &address : busAddresses)
            state.setKnxValue(address, 1, at);
    } else if (type == "analog-value"_L1 || type == "KNX Input"_L1) {
        // Every candidate address gets the same label-based reading, and each one drifts.
        const double measurement = plausibleMeasurement(object.label());
        for (const QString &address : busAddresses) {
            state.setKnxValue(address, measurement, at);
            state.addWanderingKey(address);
        }
    } else if (isToggleKind(type)) {
        // Only every third object starts on: numbers 2, 5, 8 and so on.
        const int value = (number + 1) % 3 == 0 ? 1 : 0;
        for (const QString &address : busAddresses)
            state.setKnxValue(address, value, at);
    }

    // Climate units and shutters report more than on and off; their popups
    // start from these.
    const auto seed = [&](const std::optional<QString> &address, const std::optional<double> &value) {
        // Skips an address that is unset or empty and a value that is absent.
        if (!address.value_or(QString()).isEmpty() && value)
            state.setKnxValue(*address, *value, at);
    };
    if (type == "hvac"_L1) {
        // Every other unit runs, so the tiles show both looks.
        for (const auto &address : {object.feedbackAddress(), object.groupAddress()})
            seed(address, number % 2 == 0 ? 1.0 : 0.0);
        seed(object.actualTempFeedbackAddress(), 23.4);
        for (const auto &address : {object.setpointFeedbackAddress(), object.setpointAddress()})
            seed(address, 22.0);
        for (const auto &address : {object.modeFeedbackAddress(), object.modeAddress()})
            seed(address, object.modeValueCool() ? object.modeValueCool() : object.modeValueAuto());
        for (const auto &address : {object.fanSpeedFeedbackAddress(), object.fanSpeedAddress()})
            seed(address, object.fanValueAuto() ? object.fanValueAuto() : object.fanValueMin());
    } else if (type == "roller-shutter"_L1) {
        // Open, a third closed, two thirds closed, in turn.
        for (const auto &address : {object.valueFeedbackAddress(), object.valueAddress()})
            seed(address, double(number % 3) * 35);
    }
}

void seedFieldBindings(DemoValueState &state, const SmartObject &object)
{
    // Iterates the binding targets, which are the ids the object reads.
    for (const QString &key : object.fieldBindings()) {
        if (isComputedKey(key))
            continue;
        const KeyValue seeded = valueForKey(key);
        QStringList ids{key};
        // A prefixed key is also seeded under its bare id, so "system:x" fills both "system:x" and
        // "x".
        if (const QString bare = withoutSystemPrefix(key); bare != key)
            ids.append(bare);
        for (const QString &id : ids) {
            // Existing values win, so the first pass and earlier objects keep their seeds; the key
            // can still be marked to wander.
            if (!state.hasSystemValue(id))
                state.setSystemValue(id, seeded.value);
            if (seeded.wanders)
                state.addWanderingKey(kSystemPrefix + id);
        }
    }
}

std::optional<QDate> dateFromText(const QString &text)
{
    // Static, so the pattern is built once.
    static const QRegularExpression eightDigits(u"^\\d{8}$"_s);
    QString iso = text;
    if (eightDigits.match(text).hasMatch())
        iso = text.left(4) + u'-' + text.mid(4, 2) + u'-' + text.mid(6, 2);
    const QDate date = QDate::fromString(iso, Qt::ISODate);
    // Text that does not parse to a valid date gives nullopt.
    return date.isValid() ? std::optional(date) : std::nullopt;
}

int rangeDays(const QString &range)
{
    if (range == "week"_L1)
        return 7;
    if (range == "month"_L1)
        return 30;
    if (range == "year"_L1)
        return 365;
    // Any other range, including an empty one, counts as one day.
    return 1;
}

} // namespace

bool isComputedKey(const QString &key)
{
    // Both the prefixed and the bare form of a key are matched.
    const QString bare = withoutSystemPrefix(key);
    // The panel's own sun and prayer calculations write "solar-..." keys as
    // well; a seeded number would stand where a time belongs.
    return bare.startsWith("prayer-"_L1) || bare.startsWith("christian-"_L1) || bare.startsWith("sun-"_L1)
        || bare.startsWith("solar-"_L1) || bare.startsWith("hijri"_L1);
}

double plausibleMeasurement(const QString &label)
{
    // Tests run in a fixed order and the first match wins, so a label holding both "temp" and
    // "humid" gives 24.5; a label with no match gives 42.
    const QString text = label.toLower();
    if (text.contains("temp"_L1))
        return 24.5;
    if (text.contains("humid"_L1))
        return 52;
    if (text.contains("lux"_L1))
        return 320;
    if (text.contains("co2"_L1) || text.contains(u"co\u2082"_s))
        return 650;
    if (text.contains("volt"_L1))
        return 230;
    if (containsAny(text, {"amp"_L1, "current"_L1}))
        return 8.4;
    if (containsAny(text, {"kw"_L1, "power"_L1, "load"_L1}))
        return 3.2;
    if (text.contains("press"_L1))
        return 1.2;
    if (containsAny(text, {"level"_L1, "tank"_L1}))
        return 65;
    return 42;
}

KeyValue valueForKey(const QString &key)
{
    // Only the part after the last dot is matched, apart from "zigbee" and "outdoor", which are
    // searched for in the whole key. For example, "zone.outdoor_temperature" gives 36.2 and
    // drifts. The order matters: "temperature_units" is caught before "temperature", and
    // "power_factor" and "total_active_power" before "power".
    const QString whole = key.toLower();
    // A key without a dot gives an index of -1, so the whole key is used.
    const QString last = whole.mid(whole.lastIndexOf(u'.') + 1);
    if (last.contains("temperature_units"_L1))
        return {u"celsius"_s, false};
    if (last.contains("occupancy"_L1))
        return {0, false};
    if (last.contains("motion_timeout"_L1))
        return {60, false};
    if (last.contains("illumination"_L1))
        return {140, true};
    if (last.contains("battery"_L1))
        return {92, false};
    // Only an exact "voltage" matches; a Zigbee key gets a fixed battery-like 3.0.
    if (last == "voltage"_L1)
        return whole.contains("zigbee"_L1) ? KeyValue{3.0, false} : KeyValue{230.6, true};
    if (last.contains("temperature"_L1))
        return {whole.contains("outdoor"_L1) ? 36.2 : 25.1, true};
    if (last.contains("humidity"_L1))
        return {whole.contains("outdoor"_L1) ? 47.0 : 54.0, true};
    if (last.contains("power_factor"_L1))
        return {0.97, false};
    if (last.contains("frequency"_L1))
        return {50.0, false};
    if (last == "current"_L1)
        return {12.8, true};
    if (last.contains("total_active_power"_L1) || last.contains("energy"_L1))
        return {48230.0, false};
    if (last.contains("power"_L1))
        return {8.6, true};
    return {42, false};
}

double wander(double value, double random)
{
    // Moves by up to 1.5% of the value's size, or 0.05 below 1. For example, 230.6 gives a step of
    // 3.459; a random 0.75 adds 1.7295, which rounds to 232.33.
    const double step = std::abs(value) < 1 ? 0.05 : std::abs(value) * 0.015;
    const double moved = value + step * (2 * random - 1);
    // Results below zero become 0 rather than being rounded.
    return moved < 0 ? 0 : roundedToHundredths(moved);
}

// The result depends only on the text, so a channel gets the same curve on every call.
quint32 stableHash(const QString &text)
{
    // FNV-1a over the UTF-16 code units.
    quint32 hash = 2166136261u;
    for (const QChar unit : text) {
        hash ^= unit.unicode();
        // Unsigned multiplication wraps modulo 2^32.
        hash *= 16777619u;
    }
    return hash;
}

void DemoValueState::setKnxValue(const QString &groupAddress, const QJsonValue &value, const QDateTime &at)
{
    // Replaces any earlier entry for the address and stamps the value with the UTC time in
    // milliseconds.
    m_knxValues.insert(groupAddress, QJsonObject{{u"value"_s, value}, {u"timestamp"_s, at.toUTC().toString(Qt::ISODateWithMs)}});
}

void DemoValueState::setSystemValue(const QString &id, const QJsonValue &value)
{
    // Only the first set records the position, so updated values keep their place in
    // systemValueList.
    if (!m_systemValues.contains(id))
        m_systemValueOrder.append(id);
    m_systemValues.insert(id, value);
}

QJsonArray DemoValueState::systemValueList() const
{
    QJsonArray list;
    for (const QString &id : m_systemValueOrder)
        list.append(QJsonObject{{u"valueId"_s, id}, {u"value"_s, m_systemValues.value(id)}});
    return list;
}

void DemoValueState::addWanderingKey(const QString &key)
{
    // Duplicates are refused, so each key moves at most once per drift.
    if (!m_wanderingKeys.contains(key))
        m_wanderingKeys.append(key);
}

void DemoValueState::drift(QRandomGenerator &random, const QDateTime &at)
{
    // System values change in place without any change to their order, while bus values get the
    // timestamp "at"; non-numbers, booleans included, are left as they are.
    for (const QString &key : std::as_const(m_wanderingKeys)) {
        if (key.startsWith(kSystemPrefix)) {
            const QString id = key.mid(kSystemPrefix.size());
            const QJsonValue value = m_systemValues.value(id);
            if (value.isDouble())
                m_systemValues.insert(id, wander(value.toDouble(), random.generateDouble()));
            continue;
        }
        const QJsonValue value = m_knxValues.value(key).toObject().value("value"_L1);
        if (value.isDouble())
            setKnxValue(key, wander(value.toDouble(), random.generateDouble()), at);
    }
}

QJsonObject DemoValueState::snapshot(bool full) const
{
    // Bus values are always included; system values only in a full snapshot.
    QJsonObject snapshot{{u"knxValues"_s, m_knxValues}};
    if (full)
        snapshot.insert(u"systemValues"_s, systemValueList());
    return snapshot;
}

DemoValueState seedValues(const ProjectConfig &project, const QDateTime &at)
{
    DemoValueState state;
    const QList<SmartObject> &objects = project.smartObjects();
    // The position number lets the seeders alternate between neighbouring objects.
    for (int number = 0; number < objects.size(); ++number) {
        const SmartObject &object = objects.at(number);
        const std::optional<QString> key = object.genericSystemValueKey();
        if (key && !isComputedKey(*key))
            seedObjectWithSystemKey(state, object, *key, number);
        else
            seedBusObject(state, object, number, at);
    }
    // Runs after the first pass, so a binding never replaces a seed that an object gave itself.
    for (const SmartObject &object : objects)
        seedFieldBindings(state, object);
    return state;
}

double normalisedKnxValue(const QJsonValue &value)
{
    // Booleans give 1 or 0 and numbers pass through; anything else is read as trimmed text, so "
    // 21.5 " gives 21.5, and unreadable or infinite values give 0.
    if (value.isBool())
        return value.toBool() ? 1 : 0;
    if (value.isDouble())
        return value.toDouble();
    bool readable = false;
    const double number = value.toVariant().toString().trimmed().toDouble(&readable);
    return readable && std::isfinite(number) ? number : 0;
}

QStringList followingAddresses(const SmartObject &object, const QString &groupAddress)
{
    // A write to one of a dimmer's brightness addresses is mirrored to all of them; otherwise, all
    // on/off candidates follow when the address is among them, and any other address gets an empty
    // list.
    if (object.type() == "dimmer-light"_L1) {
        const QStringList brightness = object.dimmerBrightnessAddressCandidates();
        if (brightness.contains(groupAddress))
            return brightness;
    }
    const QStringList busAddresses = object.busValueAddressCandidates();
    return busAddresses.contains(groupAddress) ? busAddresses : QStringList();
}

QList<QPair<QString, double>> commandFeedback(const SmartObject &object, const QString &groupAddress, double value)
{
    QList<QPair<QString, double>> result;
    const auto pair = [&](const std::optional<QString> &command, const std::optional<QString> &feedback) {
        // Adds the feedback only when the command address matches exactly and the feedback address
        // is set.
        if (command.value_or(QString()) == groupAddress && !feedback.value_or(QString()).isEmpty())
            result.append({*feedback, value});
    };
    // An empty address returns early, because an unset command address would otherwise compare
    // equal to it.
    if (groupAddress.isEmpty())
        return result;
    if (object.type() == "hvac"_L1) {
        pair(object.setpointAddress(), object.setpointFeedbackAddress());
        pair(object.modeAddress(), object.modeFeedbackAddress());
        pair(object.fanSpeedAddress(), object.fanSpeedFeedbackAddress());
    } else if (object.type() == "rgb-lamp"_L1) {
        pair(object.redAddress(), object.redFeedbackAddress());
        pair(object.greenAddress(), object.greenFeedbackAddress());
        pair(object.blueAddress(), object.blueFeedbackAddress());
        pair(object.whiteAddress(), object.whiteFeedbackAddress());
    } else if (object.type() == "roller-shutter"_L1 && object.groupAddress() == groupAddress) {
        for (const std::optional<QString> &position : {object.valueFeedbackAddress(), object.valueAddress()}) {
            if (!position.value_or(QString()).isEmpty())
                result.append({*position, value > 0 ? 100.0 : 0.0});
        }
    }
    return result;
}

QJsonObject historyCurve(const QString &channelId, const QString &date, const QString &range, const QDate &today)
{
    // A date that cannot be read falls back to today.
    const QDate day = dateFromText(date).value_or(today);
    // The range starts at local midnight of the chosen day.
    const qint64 start = QDateTime(day, QTime(0, 0), Qt::LocalTime).toMSecsSinceEpoch();
    const qint64 length = qint64(rangeDays(range)) * 24 * 60 * 60 * 1000;
    // There are 96 intervals and 97 samples, from the start to the end of the range; one day gives
    // a step of 900000 ms, which is 15 minutes.
    const qint64 step = length / 96;
    // An offset of 0 to 6 shifts the slow wave, so different channels draw different curves.
    const int offset = int(stableHash(channelId) % 7);
    QJsonArray samples;
    for (int i = 0; i <= 96; ++i) {
        // A slow wave of ±8 plus a fast one of ±2 keeps each sample between 10 and 30.
        const double v = 20 + 8 * std::sin((offset + i) / 9.0) + 2 * std::sin(i / 2.3);
        samples.append(QJsonObject{{u"t"_s, double(start + i * step)}, {u"v"_s, roundedToHundredths(v)}});
    }
    return QJsonObject{{u"name"_s, u"Demo"_s},
                       {u"unit"_s, QString()},
                       {u"rangeStart"_s, double(start)},
                       {u"rangeEnd"_s, double(start + length)},
                       {u"samples"_s, samples}};
}

QJsonObject energyMeterHistory(const QDate &today)
{
    // The first of the current month anchors the twelve months.
    const QDate thisMonth(today.year(), today.month(), 1);
    QJsonArray months;
    QList<double> readings;
    // Twelve months, oldest first, ending with this month.
    for (int n = 11; n >= 0; --n) {
        const QDate month = thisMonth.addMonths(-n);
        // Depends only on the calendar month, so June always gives 620 + 140·sin(3) + 36 ≈ 675.76.
        const double kwh = 620 + 140 * std::sin(month.month() / 2.0) + 6 * month.month();
        readings.append(kwh);
        months.append(QJsonObject{{u"ym"_s, u"%1-%2"_s.arg(month.year()).arg(twoDigits(month.month()))}, {u"kwh"_s, kwh}});
    }
    return QJsonObject{{u"success"_s, true},
                       {u"months"_s, months},
                       {u"currentMonthKwh"_s, readings.last() * 0.6},
                       {u"previousMonthKwh"_s, readings.at(readings.size() - 2)},
                       {u"totalKwh"_s, 48230.0}};
}

QJsonObject solarPanelHistory(const QDate &today)
{
    QJsonArray days;
    // Thirty days, oldest first, ending today.
    for (int n = 29; n >= 0; --n) {
        const QDate day = today.addDays(-n);
        // n & 3 adds 0 to 3 by position, so today (n = 0) gives 22.
        const double kwh = 22 + 6 * std::sin(n / 3.0) + (n & 3);
        const QString ymd = u"%1-%2-%3"_s.arg(day.year()).arg(twoDigits(day.month()), twoDigits(day.day()));
        days.append(QJsonObject{{u"ymd"_s, ymd}, {u"kwh"_s, kwh}});
    }
    // The summary figures are fixed and are not derived from the days listed.
    return QJsonObject{{u"success"_s, true},     {u"days"_s, days},           {u"todayKwh"_s, 18.4},
                       {u"previousDayKwh"_s, 24.1}, {u"currentMonthKwh"_s, 512.0}, {u"totalKwh"_s, 8400.0}};
}

} // namespace tamsorel::demo
