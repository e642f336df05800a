#pragma once

#include <QHash>
#include <QJsonValue>
#include <QObject>
#include <QString>

namespace tamsorel {

// System values by id ("prayer-fajr:24h", "solar-sunset", ...), as the live
// value store and the panel's own calculator provide them.
using SystemValueMap = QHash<QString, QJsonValue>;

// The system value map as the drawing parts of a page see it: the newest
// map, and a notice when it changed. Parts that show system values (panels,
// countdowns) listen here instead of reaching into the live value store.
class SystemValues final : public QObject {
    Q_OBJECT
public:
    explicit SystemValues(QObject *parent = nullptr);

    const SystemValueMap &map() const { return m_values; }
    QJsonValue value(const QString &id) const { return m_values.value(id); }

    // Emits changed() only when the map is really different, so a value
    // update elsewhere in the store costs the listeners nothing.
    void set(const SystemValueMap &values);

Q_SIGNALS:
    void changed();

private:
    SystemValueMap m_values;
};

} // namespace tamsorel
