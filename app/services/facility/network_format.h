#pragma once

#include "models/network_event.h"
#include "models/network_status.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace tamsorel {

// "--" for none; "Today 14:05" on today's date, else "03 Feb 14:05", in
// local time.
QString formatNetworkTime(const std::optional<QDateTime> &time, const QDateTime &now = QDateTime::currentDateTime());

// ARGB colours of a device state ("up", "down", ...) and of an overall
// severity ("ok", "warning", "down", ...).
quint32 networkStateColor(const QString &state);
quint32 networkSeverityColor(const QString &severity);
// "Online", "Offline", "Unreachable", "Not monitored" or "Checking".
QString networkStateLabel(const QString &state);

// "3.5 ms" below 10 ms, else "13 ms".
QString formatNetworkLatency(double latencyMs);

// "Switch 2 went down", "Internet is back after 7 min", ...
QString networkEventText(const NetworkEvent &event);

// The label/value rows of a device's details dialog, only those that apply.
QList<QPair<QString, QString>> networkNodeDetails(const NetworkNodeStatus &node,
    const QDateTime &now = QDateTime::currentDateTime());
// The internet uplink shown as a device: no address, port or last check.
NetworkNodeStatus internetAsNode(const NetworkStatus &status);

} // namespace tamsorel
