/*
 * Decodes a smart object from its JSON entry through a table of key readers, and holds the result
 * in a body that copies share until one of them writes. fromJson fills a fresh body through the
 * table, then keeps the whole entry as rawJson. Common keys live in the body itself; kind-specific
 * keys go to an extras block that a reader creates on the first such key. The with methods copy
 * the handle and write through it, so Qt's detach gives the copy its own body and the original
 * keeps its values.
 */
#include "models/smart_object.h"

#include "models/json_field_table.h"
#include "models/smart_object_data.h"

namespace tamsorel {

namespace {

using Data = SmartObject::Data;
using Table = json::FieldTable<Data>;

// Reads a list-valued key into records: json::forEachObject decides which entries are visited, and
// readEntry gets each object with its own path, so errors point at one entry.
template <typename Record, typename Entry>
QList<Record> readObjectList(const json::FieldValue &value, const JsonPath &path, Entry readEntry)
{
    QList<Record> records;
    const QJsonArray entries = json::list(value, path);
    records.reserve(entries.size());
    json::forEachObject(entries, path, [&](const QJsonObject &entry, const JsonPath &entryPath, qsizetype) {
        records.append(readEntry(entry, entryPath));
    });
    return records;
}

// Visibility lists are read leniently: anything but a list restricts nobody,
// and entries that are not text name nobody.
QStringList restrictedUserIdsFrom(const json::FieldValue &value)
{
    QStringList ids;
    for (const QJsonValue entry : value.toArray()) {
        if (entry.isString())
            ids.append(entry.toString());
    }
    return ids;
}

// Keeps only bindings whose text is non-empty, so fieldBinding treats a stored empty text the same
// as a missing key.
QMap<QString, QString> fieldBindingsFrom(const json::FieldValue &value, const JsonPath &path)
{
    QMap<QString, QString> bindings;
    const QJsonObject entries = json::object(value, path);
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
        const QString key = it.key();
        const QJsonValue binding = it.value();
        if (json::isAbsent(binding))
            continue;
        // The path is extended with the binding's key, so a wrongly typed binding is reported at
        // its own entry.
        const QString text = json::text(binding, path.key(key));
        if (!text.isEmpty())
            bindings.insert(key, text);
    }
    return bindings;
}

// Reader for one kind-specific key; mutableExtras creates the shared extras block the first time
// any such key is read into this body.
template <auto Member>
void readExtra(Data &data, const json::FieldValue &value, const JsonPath &path)
{
    json::readInto(value, data.mutableExtras().*Member, path);
}

// Built once on first use: one generated reader per plain field and per extra field, plus
// hand-written readers for the keys that have their own rules.
const Table &fieldTable()
{
#define TAMSOREL_SMART_OBJECT_TABLE_ENTRY(Type, name, defaultValue) json::field<&Data::name>(#name),
#define TAMSOREL_SMART_OBJECT_EXTRA_ENTRY(Type, name, defaultValue) \
    {QStringLiteral(#name), &readExtra<&SmartObject::Extras::name>},
    static const Table table = {
        TAMSOREL_SMART_OBJECT_FIELDS(TAMSOREL_SMART_OBJECT_TABLE_ENTRY)
        TAMSOREL_SMART_OBJECT_EXTRA_FIELDS(TAMSOREL_SMART_OBJECT_EXTRA_ENTRY)
        {QStringLiteral("switchScheduleTimers"),
         [](Data &data, const json::FieldValue &value, const JsonPath &path) {
             // Timers, feedback states and graph series each decode their entries with their own
             // type's fromJson.
             data.switchScheduleTimers = readObjectList<SwitchScheduleTimer>(value, path, &SwitchScheduleTimer::fromJson);
         }},
        {QStringLiteral("restrictedUserIds"),
         [](Data &data, const json::FieldValue &value, const JsonPath &) { data.restrictedUserIds = restrictedUserIdsFrom(value); }},
        {QStringLiteral("feedbackStates"),
         [](Data &data, const json::FieldValue &value, const JsonPath &path) {
             data.feedbackStates = readObjectList<FeedbackState>(value, path, &FeedbackState::fromJson);
         }},
        {QStringLiteral("graphSeries"),
         [](Data &data, const json::FieldValue &value, const JsonPath &path) {
             data.graphSeries = readObjectList<GraphSeriesConfig>(value, path, &GraphSeriesConfig::fromJson);
         }},
        {QStringLiteral("fieldBindings"),
         [](Data &data, const json::FieldValue &value, const JsonPath &path) { data.fieldBindings = fieldBindingsFrom(value, path); }},
    };
#undef TAMSOREL_SMART_OBJECT_EXTRA_ENTRY
#undef TAMSOREL_SMART_OBJECT_TABLE_ENTRY
    return table;
}

} // namespace

// A fresh body that holds every field's declared default and no extras block.
SmartObject::SmartObject()
    : d(new Data)
{
}

SmartObject::SmartObject(QSharedDataPointer<Data> data)
    : d(std::move(data))
{
}

// Defined here, where Data is complete, because QSharedDataPointer needs the full type to copy and
// destroy it.
SmartObject::SmartObject(const SmartObject &other) = default;
SmartObject::SmartObject(SmartObject &&other) noexcept = default;
SmartObject &SmartObject::operator=(const SmartObject &other) = default;
SmartObject &SmartObject::operator=(SmartObject &&other) noexcept = default;
SmartObject::~SmartObject() = default;

SmartObject SmartObject::fromJson(const QJsonObject &entry, const JsonPath &path)
{
    QSharedDataPointer<Data> data(new Data);
    fieldTable().read(entry, *data, path);
    // rawJson is stored only after the table read returns, so an entry that raised an error yields
    // no object.
    data->rawJson = entry;
    return SmartObject(std::move(data));
}

// The trailing return type is looked up in the class, where OptionalText and
// its siblings live, as well as outside it.
#define TAMSOREL_SMART_OBJECT_ACCESSOR(Type, name, defaultValue) \
    auto SmartObject::name() const -> const Type & { return d->name; }
// Plain accessors return a reference into the body. Extra accessors return the shared defaults
// when the object has no extras block, so a caller always gets a value.
TAMSOREL_SMART_OBJECT_FIELDS(TAMSOREL_SMART_OBJECT_ACCESSOR)
#undef TAMSOREL_SMART_OBJECT_ACCESSOR
#define TAMSOREL_SMART_OBJECT_EXTRA_ACCESSOR(Type, name, defaultValue) \
    auto SmartObject::name() const -> const Type & { return d->extrasOrDefaults().name; }
TAMSOREL_SMART_OBJECT_EXTRA_FIELDS(TAMSOREL_SMART_OBJECT_EXTRA_ACCESSOR)
#undef TAMSOREL_SMART_OBJECT_EXTRA_ACCESSOR

const QList<SwitchScheduleTimer> &SmartObject::switchScheduleTimers() const
{
    return d->switchScheduleTimers;
}

const QStringList &SmartObject::restrictedUserIds() const
{
    return d->restrictedUserIds;
}

const QList<FeedbackState> &SmartObject::feedbackStates() const
{
    return d->feedbackStates;
}

const QList<GraphSeriesConfig> &SmartObject::graphSeries() const
{
    return d->graphSeries;
}

const QMap<QString, QString> &SmartObject::fieldBindings() const
{
    return d->fieldBindings;
}

const SmartObject::OptionalText &SmartObject::textValue() const
{
    return d->textValue;
}

const QJsonObject &SmartObject::rawJson() const
{
    return d->rawJson;
}

// The new display value is value times factor, e.g. raw 215 with factor 0.1 gives 21.5; a none
// value clears it. Writing through copy.d detaches, so this object keeps its old values.
SmartObject SmartObject::withLiveValue(OptionalReal value, const OptionalText &textValue) const
{
    SmartObject copy = *this;
    copy.d->displayValue = value ? OptionalReal(*value * d->factor) : std::nullopt;
    copy.d->textValue = textValue;
    return copy;
}

// Only the timer list changes; the copy detaches on write and every other field is the same as in
// this object.
SmartObject SmartObject::withSwitchScheduleTimers(const QList<SwitchScheduleTimer> &timers) const
{
    SmartObject copy = *this;
    copy.d->switchScheduleTimers = timers;
    return copy;
}

} // namespace tamsorel
