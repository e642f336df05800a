/*
 * Holds the live copy of every page's objects and updates it from gateway snapshots and events.
 * seed() copies the project's pages and builds one Slot per object, indexed by bus address, by
 * system-value key and by object id, plus a list of Zigbee RGB lamps, so an update visits only the
 * objects it can affect. System values live in one map merged from panel-computed values,
 * display-sensor values and gateway values. lookUp finds an object's value in that map or in the
 * newest entry on its addresses, and applyLookup stores it unless a write is pending or the shown
 * value would not change. Each call that alters something emits changed() once.
 */
#include "live_value_store.h"

#include "models/json_reading.h"
#include "services/live/knx_datapoints.h"

#include <QDateTime>
#include <QJsonArray>
#include <QRegularExpression>

#include <vector>

namespace tamsorel {

namespace {

// An entry's "timestamp" in microseconds since the epoch. The gateway
// stamps to the microsecond, finer than QDateTime keeps, so the fraction is
// read apart: two values set within one millisecond must still keep their
// order.
std::optional<qint64> parseTimestamp(const QJsonObject &entry)
{
    const QJsonValue stamp = entry.value(QLatin1String("timestamp"));
    // A missing or non-string stamp counts as no time.
    if (!stamp.isString())
        return std::nullopt;
    return LiveValueStore::parseTimestampMicros(stamp.toString());
}

// Whether `candidate` is newer than `best`: only a stamped entry can win,
// and only over one without a stamp or with a strictly earlier one.
bool isNewer(const QJsonObject &candidate, const QJsonObject &best)
{
    const auto candidateTime = parseTimestamp(candidate);
    if (!candidateTime)
        return false;
    const auto bestTime = parseTimestamp(best);
    // On equal stamps the current best stays, so the first entry considered wins a tie.
    return !bestTime || *bestTime < *candidateTime;
}

bool isBlank(const QJsonValue &value)
{
    // Undefined, null and whitespace-only strings all count as no value.
    if (value.isUndefined() || value.isNull())
        return true;
    return value.isString() && value.toString().trimmed().isEmpty();
}

// The telegram kept per destination: the last in list order, unless an
// earlier-kept one carries a stamp that the later one does not pass.
QHash<QString, QJsonObject> keptTelegrams(const QJsonArray &telegrams)
{
    QHash<QString, QJsonObject> kept;
    for (const QJsonValue &item : telegrams) {
        if (!item.isObject())
            continue;
        const QJsonObject telegram = item.toObject();
        const QString destination = json::toText(telegram.value(QLatin1String("destination"))).trimmed();
        // Telegrams without a destination or with a blank value never compete.
        if (destination.isEmpty() || isBlank(telegram.value(QLatin1String("value"))))
            continue;
        const auto existing = kept.constFind(destination);
        if (existing != kept.cend()) {
            const auto keptTime = parseTimestamp(*existing);
            const auto laterTime = parseTimestamp(telegram);
            // A kept telegram is skipped over only when both carry stamps and the later one is not
            // strictly newer; if either lacks a stamp, the later telegram replaces it.
            if (keptTime && laterTime && !(*laterTime > *keptTime))
                continue;
        }
        kept.insert(destination, telegram);
    }
    return kept;
}

std::optional<QString> textOf(const QJsonValue &value, const std::optional<double> &number)
{
    // Text is kept only when the value is not numeric: "21.5" gives the number 21.5 and no text,
    // while "open" gives the text.
    if (number || !value.isString() || value.toString().isEmpty())
        return std::nullopt;
    return value.toString();
}

} // namespace

LiveValueStore::LiveValueStore(QObject *parent) : QObject(parent) {}

std::optional<qint64> LiveValueStore::parseTimestampMicros(const QString &text)
{
    // The seconds' fraction, whatever its length; the rest is plain ISO 8601.
    static const QRegularExpression fraction(QStringLiteral("^([^.]*T\\d\\d:\\d\\d:\\d\\d)\\.(\\d+)(.*)$"));
    const QRegularExpressionMatch match = fraction.match(text);
    // The fraction is cut out before Qt parses the rest, because Qt's ISO parsing does not take
    // fractions of any length.
    const QString whole = match.hasMatch() ? match.captured(1) + match.captured(3) : text;
    const QDateTime time = QDateTime::fromString(whole, Qt::ISODate);
    if (!time.isValid())
        return std::nullopt;
    // Whole seconds, then the fraction cut or padded to six digits: ".1234567" adds 123456 µs and
    // ".5" adds 500000 µs.
    qint64 micros = time.toSecsSinceEpoch() * 1000000;
    if (match.hasMatch()) {
        const QString digits = match.captured(2).left(6).leftJustified(6, QLatin1Char('0'));
        micros += digits.toLongLong();
    }
    return micros;
}

SmartObject LiveValueStore::seedLiveObject(const SmartObject &object, bool isDemo)
{
    // Energy-flow lines always start without a live value, and live-fed analog values do too,
    // except in the demo.
    if (object.type() == QLatin1String("energy-flow-line"))
        return object.withLiveValue(std::nullopt, std::nullopt);
    if (!isDemo && object.type() == QLatin1String("analog-value") && object.takesLiveValue())
        return object.withLiveValue(std::nullopt, std::nullopt);
    return object;
}

void LiveValueStore::seed(const ProjectConfig &project, bool isDemo, bool hasDisplaySensors)
{
    // Everything derived from the old project is dropped; pending writes and the system-value maps
    // are kept.
    m_pages.clear();
    m_slots.clear();
    m_slotsByAddress.clear();
    m_slotsBySystemKey.clear();
    m_slotsById.clear();
    m_zigbeeRgbSlots.clear();

    for (const NavigationPage &page : project.navigationPages()) {
        PageObjects live{page.id(), {}};
        live.objects.reserve(page.objects().size());
        for (const SmartObject &object : page.objects()) {
            const auto ownKey = object.systemObjectValueKey();
            // A display-sensor object is left out entirely when the panel has no display sensors,
            // so it gets no slot.
            if (!hasDisplaySensors && ownKey && ownKey->startsWith(QLatin1String("display-")))
                continue;

            Slot slot;
            slot.page = int(m_pages.size());
            slot.index = int(live.objects.size());
            slot.systemKey = object.genericSystemValueKey();
            slot.isDimmer = object.type() == QLatin1String("dimmer-light");
            slot.isZigbeeRgbLamp =
                object.type() == QLatin1String("rgb-lamp") && object.protocol() == QStringLiteral("Zigbee");
            // Each object is looked up by exactly one route: system key, Zigbee binding, or
            // addresses. Dimmers follow their brightness addresses instead of their plain bus
            // value.
            if (!slot.systemKey && !slot.isZigbeeRgbLamp)
                slot.addresses = slot.isDimmer ? object.dimmerBrightnessAddressCandidates()
                                               : object.busValueAddressCandidates();

            const int slotIndex = int(m_slots.size());
            // One address can feed several slots, so the index holds lists.
            for (const QString &address : std::as_const(slot.addresses))
                m_slotsByAddress[address].append(slotIndex);
            if (slot.systemKey)
                m_slotsBySystemKey[*slot.systemKey].append(slotIndex);
            if (slot.isZigbeeRgbLamp)
                m_zigbeeRgbSlots.append(slotIndex);
            // The same object id can appear on several pages; each copy gets its own slot.
            m_slotsById[object.id()].append(slotIndex);
            m_slots.append(std::move(slot));
            live.objects.append(seedLiveObject(object, isDemo));
        }
        m_pages.append(std::move(live));
    }
}

QList<SmartObject> LiveValueStore::pageObjects(const QString &pageId) const
{
    for (const PageObjects &page : m_pages) {
        if (page.pageId == pageId)
            return page.objects;
    }
    return {};
}

std::optional<SmartObject> LiveValueStore::object(const QString &objectId) const
{
    // All copies of an object are updated together, so the first one stands for them all.
    const auto indices = m_slotsById.value(objectId);
    if (indices.isEmpty())
        return std::nullopt;
    return objectAt(m_slots[indices.first()]);
}

void LiveValueStore::replaceObject(const SmartObject &object)
{
    const auto indices = m_slotsById.value(object.id());
    // Replaces every copy on every page, and emits only if the object is known.
    for (int index : indices) {
        const Slot &slot = m_slots[index];
        m_pages[slot.page].objects[slot.index] = object;
    }
    if (!indices.isEmpty())
        Q_EMIT changed();
}

void LiveValueStore::beginWrite(const QString &objectId)
{
    // Kept as a set: beginning twice and ending once leaves no write pending.
    m_pendingWrites.insert(objectId);
}

void LiveValueStore::endWrite(const QString &objectId)
{
    m_pendingWrites.remove(objectId);
}

bool LiveValueStore::isWritePending(const QString &objectId) const
{
    return m_pendingWrites.contains(objectId);
}

bool LiveValueStore::isPanelComputedKey(const QString &key)
{
    // These keys are computed on the panel itself, and gateway values under them are ignored.
    return key.startsWith(QLatin1String("solar-")) || key.startsWith(QLatin1String("prayer-"))
        || key.startsWith(QLatin1String("christian-"));
}

void LiveValueStore::setLocalSystemValues(const SystemValueMap &values)
{
    // Kept so that rebuildSystemValues can restore these values after a gateway snapshot.
    m_localSystemValues = values;
    // No gateway value ever takes these keys, so the new texts go into the
    // map at once: a countdown moves on even while no snapshot arrives.
    SystemValueMap merged = m_systemValues;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        merged.insert(it.key(), it.value());
    m_systemValues = std::move(merged);
}

void LiveValueStore::setDisplaySensorValues(const SystemValueMap &values)
{
    // Stored, then merged over the current map; in rebuildSystemValues, gateway values are applied
    // afterwards and so take precedence over these.
    m_displaySensorValues = values;
    SystemValueMap merged = m_systemValues;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        merged.insert(it.key(), it.value());
    m_systemValues = std::move(merged);
}

std::optional<double> LiveValueStore::systemValueAsNumber(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toDouble();
    if (value.isBool())
        return value.toBool() ? 1.0 : 0.0;
    // Strings are trimmed before parsing: " 12 " gives 12, and "on" gives nothing.
    bool ok = false;
    const double number = json::toText(value).trimmed().toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

const SmartObject &LiveValueStore::objectAt(const Slot &slot) const
{
    return m_pages[slot.page].objects[slot.index];
}

void LiveValueStore::rebuildSystemValues(const QJsonArray &gatewayValues)
{
    // Rebuilt in layers: local values first, then display-sensor values, then gateway values,
    // except under panel-computed keys. A gateway entry without a value is stored as null.
    SystemValueMap rebuilt = m_localSystemValues;
    for (auto it = m_displaySensorValues.cbegin(); it != m_displaySensorValues.cend(); ++it)
        rebuilt.insert(it.key(), it.value());
    for (const QJsonValue &item : gatewayValues) {
        const QJsonObject entry = item.toObject();
        const QJsonValue id = entry.value(QLatin1String("valueId"));
        if (!item.isObject() || !id.isString() || isPanelComputedKey(id.toString()))
            continue;
        const QJsonValue value = entry.value(QLatin1String("value"));
        rebuilt.insert(id.toString(), value.isUndefined() ? QJsonValue(QJsonValue::Null) : value);
    }
    m_systemValues = std::move(rebuilt);
}

LiveValueStore::Lookup LiveValueStore::lookUp(const Slot &slot, const QJsonObject &knxValues,
                                              const QHash<QString, QJsonObject> &telegrams) const
{
    const SmartObject &object = objectAt(slot);
    // A Zigbee RGB lamp reads the system value named by its "onOff" field binding: true or any
    // nonzero number gives 1, and false or 0 gives 0. Any other value, or a missing binding, gives
    // nothing.
    if (slot.isZigbeeRgbLamp) {
        const auto binding = object.fieldBindings().constFind(QStringLiteral("onOff"));
        if (binding == object.fieldBindings().cend())
            return {};
        const QJsonValue state = m_systemValues.value(*binding);
        if (state.isBool())
            return {state.toBool() ? 1.0 : 0.0, std::nullopt};
        if (state.isDouble())
            return {state.toDouble() == 0 ? 0.0 : 1.0, std::nullopt};
        return {};
    }
    if (slot.systemKey) {
        const auto entry = m_systemValues.constFind(*slot.systemKey);
        if (entry == m_systemValues.cend())
            return {};
        // The value is returned both as a number and, when it is not numeric, as text.
        const auto number = systemValueAsNumber(*entry);
        return {number, textOf(*entry, number)};
    }

    // Chooses the newest entry across all of the object's addresses and both sources; an unstamped
    // entry wins only when nothing was found before it.
    std::optional<QJsonObject> best;
    bool bestIsTelegram = false;
    const auto consider = [&](const QJsonObject &entry, bool isTelegram) {
        if (!best || isNewer(entry, *best)) {
            best = entry;
            bestIsTelegram = isTelegram;
        }
    };
    for (const QString &address : slot.addresses) {
        const QJsonValue knxEntry = knxValues.value(address);
        if (knxEntry.isObject())
            consider(knxEntry.toObject(), false);
        const auto telegram = telegrams.constFind(address);
        if (telegram != telegrams.cend())
            consider(*telegram, true);
    }
    if (!best)
        return {};
    const QJsonValue value = best->value(QLatin1String("value"));
    // knxValues entries are read as plain numbers; only telegrams need decoding by datapoint type.
    if (!bestIsTelegram)
        return {systemValueAsNumber(value), std::nullopt};
    // Dimmers always decode as a percent, so a raw 0xFF shows as 100.
    const QString dpt = slot.isDimmer ? QStringLiteral("5.001") : object.knxDataType().value_or(QString());
    return {decodeKnxTelegramValue(value, dpt), std::nullopt};
}

bool LiveValueStore::applyLookup(const Slot &slot, const Lookup &lookup)
{
    // An empty lookup leaves the object as it is.
    if (!lookup.value && !lookup.text)
        return false;
    const SmartObject &current = objectAt(slot);
    if (m_pendingWrites.contains(current.id()))
        return false;
    const SmartObject updated = current.withLiveValue(lookup.value, lookup.text);
    // Only a change in the shown value or text counts; otherwise nothing is written and no change
    // is reported.
    if (updated.displayValue() == current.displayValue() && updated.textValue() == current.textValue())
        return false;
    m_pages[slot.page].objects[slot.index] = updated;
    return true;
}

bool LiveValueStore::applySnapshot(const QJsonObject &snapshot)
{
    bool changedAnything = false;

    // The watering manager is wrapped in a minimal project object so the project reader can parse
    // it; its key defaults to "watering-manager". A readable configuration counts as a change.
    const QJsonObject watering = snapshot.value(QLatin1String("wateringConfig")).toObject();
    if (watering.value(QLatin1String("manager")).isObject()) {
        const QJsonValue key = watering.value(QLatin1String("managerKey"));
        const QString managerKey = key.isString() ? key.toString() : QStringLiteral("watering-manager");
        const QJsonObject project{
            {QStringLiteral("systemFunctions"), QJsonObject{{managerKey, watering.value(QLatin1String("manager"))}}}};
        try {
            Q_EMIT wateringConfigReceived(WateringManagerConfig::fromProject(project));
            changedAnything = true;
        } catch (const ProjectFormatError &) {
            // A malformed configuration keeps the one the project has.
        }
    }

    const QJsonObject knxValues = snapshot.value(QLatin1String("knxValues")).toObject();
    const QHash<QString, QJsonObject> telegrams = keptTelegrams(snapshot.value(QLatin1String("telegrams")).toArray());
    // A snapshot without "systemValues" leaves the map as it is; one with an empty list rebuilds
    // it from the local layers alone.
    if (snapshot.contains(QLatin1String("systemValues")))
        rebuildSystemValues(snapshot.value(QLatin1String("systemValues")).toArray());

    // Nothing to look up, so no object can change.
    if (knxValues.isEmpty() && telegrams.isEmpty() && m_systemValues.isEmpty()) {
        if (changedAnything)
            Q_EMIT changed();
        return changedAnything;
    }

    // Only objects that can find something are looked at: every other
    // object's lookup comes back empty, which leaves it as it is.
    std::vector<char> visited(size_t(m_slots.size()), 0);
    // A slot reachable through several keys is looked up only once, and objects with a pending
    // write are skipped.
    const auto visit = [&](int index) {
        if (visited[size_t(index)])
            return;
        visited[size_t(index)] = 1;
        const Slot &slot = m_slots[index];
        if (m_pendingWrites.contains(objectAt(slot).id()))
            return;
        changedAnything |= applyLookup(slot, lookUp(slot, knxValues, telegrams));
    };
    // Zigbee lamps are always visited, because the key they read comes from their field binding
    // and is not indexed.
    for (int index : std::as_const(m_zigbeeRgbSlots))
        visit(index);
    for (auto it = m_slotsBySystemKey.cbegin(); it != m_slotsBySystemKey.cend(); ++it) {
        // Only keys present in the map can give a value.
        if (!m_systemValues.contains(it.key()))
            continue;
        for (int index : it.value()) {
            // Zigbee lamps were already visited above.
            if (!m_slots[index].isZigbeeRgbLamp)
                visit(index);
        }
    }
    // Each address in the snapshot reaches every slot that listens to it.
    for (auto it = knxValues.begin(); it != knxValues.end(); ++it) {
        for (int index : m_slotsByAddress.value(it.key()))
            visit(index);
    }
    for (auto it = telegrams.cbegin(); it != telegrams.cend(); ++it) {
        for (int index : m_slotsByAddress.value(it.key()))
            visit(index);
    }

    if (changedAnything)
        Q_EMIT changed();
    return changedAnything;
}

bool LiveValueStore::applySystemValueEvent(const QString &valueId, const QJsonValue &value)
{
    // Panel-computed keys belong to the panel, so gateway events for them are ignored.
    if (isPanelComputedKey(valueId))
        return false;
    const QJsonValue entry = value.isUndefined() ? QJsonValue(QJsonValue::Null) : value;
    const auto current = m_systemValues.constFind(valueId);
    // An object or array value always counts as a change; a scalar counts only when it is new or
    // different from the stored one.
    bool changedAnything = entry.isObject() || entry.isArray() || current == m_systemValues.cend() || *current != entry;

    SystemValueMap updated = m_systemValues;
    updated.insert(valueId, entry);
    m_systemValues = std::move(updated);

    const auto number = systemValueAsNumber(entry);
    const Lookup lookup{number, textOf(entry, number)};
    // A value that is neither a number nor non-empty text is stored in the map but changes no
    // object.
    if (lookup.value || lookup.text) {
        for (int index : m_slotsBySystemKey.value(valueId))
            changedAnything |= applyLookup(m_slots[index], lookup);
    }
    if (changedAnything)
        Q_EMIT changed();
    return changedAnything;
}

bool LiveValueStore::applySwitchScheduleTimersEvent(const QString &objectId, const QJsonArray &timers)
{
    const auto indices = m_slotsById.value(objectId);
    if (indices.isEmpty())
        return false;
    // A timer the panel cannot read is skipped, and the others are still applied.
    QList<SwitchScheduleTimer> read;
    for (const QJsonValue &item : timers) {
        if (!item.isObject())
            continue;
        try {
            read.append(SwitchScheduleTimer::fromJson(item.toObject()));
        } catch (const ProjectFormatError &) {
            // A timer the panel cannot read is left out rather than
            // dropping the whole update.
        }
    }
    // Every copy is replaced without comparing, so a known object always reports a change.
    for (int index : indices) {
        const Slot &slot = m_slots[index];
        m_pages[slot.page].objects[slot.index] = objectAt(slot).withSwitchScheduleTimers(read);
    }
    Q_EMIT changed();
    return true;
}

} // namespace tamsorel
