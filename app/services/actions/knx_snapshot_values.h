#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace tamsorel {

// The KNX values of the gateway's initial snapshot, read the way a control
// takes its starting values: a member that is missing or of another type
// gives no value, never a guess.
class KnxSnapshotValues {
public:
    KnxSnapshotValues() = default;
    // `snapshot` is the whole answer; its "knxValues" map is used.
    explicit KnxSnapshotValues(const QJsonObject &snapshot);

    // The entry's "value" when it is a number.
    std::optional<double> number(const QString &address) const;
    // The entry's "value" as on/off: a boolean as it is, a number other than
    // 0 as on; anything else (or no entry) as off.
    bool flag(const QString &address) const;

    // The address a control reads: its feedback address when set, else the
    // one it writes to.
    static QString readAddress(const std::optional<QString> &feedback, const std::optional<QString> &command);

private:
    QJsonValue valueAt(const QString &address) const;

    QJsonObject m_values;
};

} // namespace tamsorel
