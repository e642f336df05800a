#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <chrono>
#include <optional>

namespace tamsorel {

// One entry of the network monitor's failure log: a device went down, became
// unreachable, or came back.
class NetworkEvent {
public:
    // Raises AnswerFormatError for a key of the wrong JSON type, except the
    // node id (any value, kept as text) and the time (only ISO-8601 text counts).
    static NetworkEvent fromJson(const QJsonObject &json);

    const std::optional<QDateTime> &at() const { return m_at; }
    QString nodeId() const { return m_nodeId; }
    QString name() const { return m_name; }
    QString type() const { return m_type; }
    QString event() const { return m_event; } // "down", "unreachable", "up"
    // How long the device was down, reported with its return.
    std::optional<std::chrono::milliseconds> downFor() const { return m_downFor; }

    bool operator==(const NetworkEvent &other) const = default;

private:
    std::optional<QDateTime> m_at;
    QString m_nodeId;
    QString m_name;
    QString m_type = QStringLiteral("other");
    QString m_event = QStringLiteral("down");
    std::optional<std::chrono::milliseconds> m_downFor;
};

// "59 s", "12 min", "1 h", "1 h 2 min", "3 d", "1 d 1 h": the two largest
// whole units, the smaller one left out when it is 0.
QString formatNetworkDuration(std::chrono::milliseconds duration);

} // namespace tamsorel
