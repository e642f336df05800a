#pragma once

#include "models/json_reading.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace tamsorel::json {

// A cheap hash for the short texts of JSON keys and ids: the length and four
// characters. Qt's string hash is built to resist hostile input and showed
// up as the largest single cost of decoding large projects; these are
// lookups in tables of our own keys, where a collision costs one more probe.
struct KeyHash {
    size_t operator()(QStringView key) const noexcept
    {
        const qsizetype size = key.size();
        if (size == 0)
            return 0;
        size_t hash = size_t(size);
        for (const qsizetype position : {qsizetype(0), size / 2, size - 2, size - 1})
            hash = hash * 131 + key[std::max<qsizetype>(position, 0)].unicode();
        return hash;
    }
};

// The key-to-field table of a record. Reading walks the entries the object
// actually has, once, instead of probing every known key; unknown keys are
// skipped, null keeps the default. The keys are fixed and few, so a small
// open-addressing table finds them without hashing costs.
template <typename Record>
class FieldTable {
public:
    using Reader = void (*)(Record &, const FieldValue &, const JsonPath &);

    FieldTable(std::initializer_list<std::pair<QString, Reader>> readers)
    {
        qsizetype capacity = 16;
        while (capacity < 4 * qsizetype(readers.size()))
            capacity *= 2;
        m_slots.resize(capacity);
        for (const auto &[key, reader] : readers) {
            qsizetype index = slotOf(key);
            while (!m_slots[index].key.isNull())
                index = (index + 1) & (capacity - 1);
            m_slots[index] = Slot{key, reader};
        }
    }

    void read(const QJsonObject &source, Record &record, const JsonPath &path) const
    {
        for (auto it = source.constBegin(); it != source.constEnd(); ++it) {
            const QString key = it.key();
            const Reader reader = find(key);
            if (!reader)
                continue;
            const FieldValue value(it.value());
            if (!isAbsent(value))
                reader(record, value, path.key(key));
        }
    }

private:
    struct Slot {
        QString key; // null for a free slot
        Reader reader = nullptr;
    };

    qsizetype slotOf(QStringView key) const
    {
        return qsizetype(KeyHash()(key) & size_t(m_slots.size() - 1));
    }

    Reader find(QStringView key) const
    {
        for (qsizetype index = slotOf(key);; index = (index + 1) & (m_slots.size() - 1)) {
            const Slot &slot = m_slots[index];
            if (slot.key.isNull())
                return nullptr;
            if (slot.key == key)
                return slot.reader;
        }
    }

    QList<Slot> m_slots;
};

template <typename>
struct MemberOf;
template <typename Record, typename T>
struct MemberOf<T Record::*> {
    using RecordType = Record;
};

template <auto Member>
void readMember(typename MemberOf<decltype(Member)>::RecordType &record, const FieldValue &value, const JsonPath &path)
{
    readInto(value, record.*Member, path);
}

// A table entry reading `key` into `Member`, by the member's type.
template <auto Member>
std::pair<QString, typename FieldTable<typename MemberOf<decltype(Member)>::RecordType>::Reader> field(const char *key)
{
    return {QString::fromLatin1(key), &readMember<Member>};
}

// A table entry for a key that is type-checked as text but not kept.
template <typename Record>
std::pair<QString, typename FieldTable<Record>::Reader> checkedTextKey(const char *key)
{
    return {QString::fromLatin1(key), [](Record &, const FieldValue &value, const JsonPath &path) {
                if (!value.isString())
                    throwWrongType(value.type(), "text", path);
            }};
}

} // namespace tamsorel::json
