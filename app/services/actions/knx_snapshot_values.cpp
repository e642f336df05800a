/*
 * Wraps the snapshot's "knxValues" object, whose entries are keyed by group address. Each entry is
 * itself an object with a "value" member. `valueAt` is the single lookup, and `number` and `flag`
 * interpret its result.
 */
#include "services/actions/knx_snapshot_values.h"

namespace tamsorel {

KnxSnapshotValues::KnxSnapshotValues(const QJsonObject &snapshot)
    : m_values(snapshot.value(QLatin1String("knxValues")).toObject())
{
}

QJsonValue KnxSnapshotValues::valueAt(const QString &address) const
{
    // An empty address yields Undefined, which `number` turns into no value and `flag` turns into
    // off.
    if (address.isEmpty())
        return QJsonValue(QJsonValue::Undefined);
    return m_values.value(address).toObject().value(QLatin1String("value"));
}

std::optional<double> KnxSnapshotValues::number(const QString &address) const
{
    const QJsonValue value = valueAt(address);
    if (!value.isDouble())
        return std::nullopt;
    return value.toDouble();
}

bool KnxSnapshotValues::flag(const QString &address) const
{
    const QJsonValue value = valueAt(address);
    if (value.isBool())
        return value.toBool();
    if (value.isDouble())
        return value.toDouble() != 0;
    return false;
}

QString KnxSnapshotValues::readAddress(const std::optional<QString> &feedback, const std::optional<QString> &command)
{
    const QString preferred = feedback.value_or(QString());
    // A feedback address that is set but empty counts as unset, so the command address is used.
    return preferred.isEmpty() ? command.value_or(QString()) : preferred;
}

} // namespace tamsorel
