#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace tamsorel {

// One watched device of the building's network as the gateway's network
// monitor last saw it.
class NetworkNodeStatus {
public:
    // Raises AnswerFormatError for a key of the wrong JSON type, except the
    // keys the monitor writes loosely: the id (any value, kept as text), the
    // parent (only a non-empty text counts) and the times (only ISO-8601 text
    // counts).
    static NetworkNodeStatus fromJson(const QJsonObject &json);

    QString id() const { return m_id; }
    QString name() const { return m_name; }
    QString type() const { return m_type; } // "router", "switch", "camera", ...
    QString ip() const { return m_ip; }
    QString mac() const { return m_mac; }
    const std::optional<QString> &parentId() const { return m_parentId; }
    int port() const { return m_port; } // below 1: checked by ping
    QString state() const { return m_state; } // "up", "down", "unreachable", "unmonitored", ...
    // No IP address of its own: its state is judged by the devices behind it.
    bool inferred() const { return m_inferred; }
    std::optional<double> latencyMs() const { return m_latencyMs; }
    const std::optional<QDateTime> &since() const { return m_since; }
    const std::optional<QDateTime> &lastChecked() const { return m_lastChecked; }
    // How many devices cannot be reached because this one is down.
    int unreachableCount() const { return m_unreachableCount; }

    // The trimmed name, else the IP address, else the id.
    QString displayName() const;

    bool operator==(const NetworkNodeStatus &other) const = default;

private:
    QString m_id;
    QString m_name;
    QString m_type = QStringLiteral("other");
    QString m_ip;
    QString m_mac;
    std::optional<QString> m_parentId;
    int m_port = 0;
    QString m_state = QStringLiteral("unknown");
    bool m_inferred = false;
    std::optional<double> m_latencyMs;
    std::optional<QDateTime> m_since;
    std::optional<QDateTime> m_lastChecked;
    int m_unreachableCount = 0;
};

// The network monitor's view of the whole network and the internet uplink.
class NetworkStatus {
public:
    // Raises AnswerFormatError for a key of the wrong JSON type (see
    // NetworkNodeStatus for the keys read loosely).
    static NetworkStatus fromJson(const QJsonObject &json);

    // What a gateway without the network monitor installed amounts to:
    // switched off, nothing watched.
    static NetworkStatus notInstalled();

    bool enabled() const { return m_enabled; }
    QString severity() const { return m_severity; } // "ok", "warning", "down", ...
    QString summary() const { return m_summary; }
    QString internetState() const { return m_internetState; }
    std::optional<double> internetLatencyMs() const { return m_internetLatencyMs; }
    const std::optional<QDateTime> &internetSince() const { return m_internetSince; }
    const QList<NetworkNodeStatus> &nodes() const { return m_nodes; }

    bool operator==(const NetworkStatus &other) const = default;

private:
    bool m_enabled = false;
    QString m_severity = QStringLiteral("unknown");
    QString m_summary;
    QString m_internetState = QStringLiteral("unmonitored");
    std::optional<double> m_internetLatencyMs;
    std::optional<QDateTime> m_internetSince;
    QList<NetworkNodeStatus> m_nodes;
};

} // namespace tamsorel
