/*
 * Formats the network monitor's data for the panel. Times become "Today hh:mm" or a short date,
 * node states and severities become labels and colours, and events and node details become
 * sentences and rows. The internet connection is turned into a node by building its JSON, so it
 * shares the node detail view.
 */
#include "services/facility/network_format.h"

#include <QJsonObject>

#include <cmath>

namespace tamsorel {

namespace {

QString twoDigits(int value)
{
    // Pads to two digits with zeros, so 7 gives "07".
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString formatNetworkTime(const std::optional<QDateTime> &time, const QDateTime &now)
{
    if (!time || !time->isValid())
        return QStringLiteral("--");
    const QDateTime local = time->toLocalTime();
    const QString clock = twoDigits(local.time().hour()) + QLatin1Char(':') + twoDigits(local.time().minute());
    // Compared by local calendar date: a time today gives "Today 09:05", and one from another day
    // gives, for example, "03 Mar 14:20".
    if (local.date() == now.toLocalTime().date())
        return QStringLiteral("Today ") + clock;
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov",
        "Dec"};
    return twoDigits(local.date().day()) + QLatin1Char(' ') + QLatin1String(months[local.date().month() - 1])
        + QLatin1Char(' ') + clock;
}

quint32 networkStateColor(const QString &state)
{
    if (state == QStringLiteral("up"))
        return 0xFF2ECC71;
    if (state == QStringLiteral("down"))
        return 0xFFE74C3C;
    if (state == QStringLiteral("unreachable"))
        return 0xFFF39C12;
    if (state == QStringLiteral("unmonitored"))
        return 0xFF616161;
    // Any other state gets the fallback value. The values for up, down and unreachable equal those
    // for severity ok, down and warning.
    return 0xFF9E9E9E;
}

quint32 networkSeverityColor(const QString &severity)
{
    if (severity == QStringLiteral("ok"))
        return 0xFF2ECC71;
    if (severity == QStringLiteral("warning"))
        return 0xFFF39C12;
    if (severity == QStringLiteral("down"))
        return 0xFFE74C3C;
    return 0xFF9E9E9E;
}

QString networkStateLabel(const QString &state)
{
    if (state == QStringLiteral("up"))
        return QStringLiteral("Online");
    if (state == QStringLiteral("down"))
        return QStringLiteral("Offline");
    if (state == QStringLiteral("unreachable"))
        return QStringLiteral("Unreachable");
    if (state == QStringLiteral("unmonitored"))
        return QStringLiteral("Not monitored");
    // Every unlisted state, "unknown" among them, reads "Checking".
    return QStringLiteral("Checking");
}

QString formatNetworkLatency(double latencyMs)
{
    if (!std::isfinite(latencyMs))
        return QStringLiteral("--");
    // Below 10 ms one decimal is shown: 4.26 gives "4.3 ms", while 12.4 gives "12 ms".
    return QString::number(latencyMs, 'f', latencyMs < 10 ? 1 : 0) + QStringLiteral(" ms");
}

QString networkEventText(const NetworkEvent &event)
{
    const QString name = event.name().isEmpty() ? event.nodeId() : event.name();
    if (event.event() == QStringLiteral("up")) {
        if (event.downFor())
            return name + QStringLiteral(" is back after ") + formatNetworkDuration(*event.downFor());
        return name + QStringLiteral(" is back");
    }
    if (event.event() == QStringLiteral("unreachable"))
        return name + QStringLiteral(" cannot be reached");
    // Any event other than "up" or "unreachable" reads as going down.
    return name + QStringLiteral(" went down");
}

QList<QPair<QString, QString>> networkNodeDetails(const NetworkNodeStatus &node, const QDateTime &now)
{
    QList<QPair<QString, QString>> rows;
    const QString state = node.state();
    rows.append({QStringLiteral("State"), networkStateLabel(state)});
    // No "Since" row is added while the state is unknown; an up node's row reads "Online since".
    if (node.since() && state != QStringLiteral("unknown"))
        rows.append({state == QStringLiteral("up") ? QStringLiteral("Online since") : QStringLiteral("Since"),
            formatNetworkTime(node.since(), now)});
    if (!node.ip().isEmpty())
        rows.append({QStringLiteral("IP address"), node.ip()});
    if (!node.mac().isEmpty())
        rows.append({QStringLiteral("MAC address"), node.mac()});
    if (!node.ip().isEmpty())
        rows.append({QStringLiteral("Checked with"),
            node.port() < 1 ? QStringLiteral("Ping") : QStringLiteral("TCP port ") + QString::number(node.port())});
    // A reply time is shown only while the node is up.
    if (node.latencyMs() && state == QStringLiteral("up"))
        rows.append({QStringLiteral("Reply time"), formatNetworkLatency(*node.latencyMs())});
    if (node.lastChecked())
        rows.append({QStringLiteral("Last checked"), formatNetworkTime(node.lastChecked(), now)});
    if (node.unreachableCount() > 0)
        rows.append({QStringLiteral("Cannot be reached because of it"), QString::number(node.unreachableCount())});
    if (node.inferred())
        rows.append({QStringLiteral("Note"), QStringLiteral("No IP address: judged by the devices behind it")});
    return rows;
}

NetworkNodeStatus internetAsNode(const NetworkStatus &status)
{
    // Built as JSON and parsed by NetworkNodeStatus::fromJson, so the internet row goes through
    // the same reading as the monitored nodes.
    QJsonObject json{{QStringLiteral("id"), QStringLiteral("internet")}, {QStringLiteral("name"), QStringLiteral("Internet")},
        {QStringLiteral("type"), QStringLiteral("internet")}, {QStringLiteral("state"), status.internetState()}};
    if (status.internetLatencyMs())
        json.insert(QStringLiteral("latencyMs"), *status.internetLatencyMs());
    if (status.internetSince())
        json.insert(QStringLiteral("since"), status.internetSince()->toUTC().toString(Qt::ISODateWithMs));
    return NetworkNodeStatus::fromJson(json);
}

} // namespace tamsorel
