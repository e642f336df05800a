/*
 * Reads the network monitor's status answer. NetworkStatus::fromJson reads the top-level keys,
 * then the optional "internet" object, then the "nodes" list, which records builds through
 * NetworkNodeStatus::fromJson. Keys that are absent keep the defaults "unknown", "unmonitored" and
 * "other", false, 0 or none. displayName picks the label shown for a node.
 */
#include "models/network_status.h"

#include "models/answer_reading.h"

namespace tamsorel {

using namespace Qt::Literals::StringLiterals;

NetworkNodeStatus NetworkNodeStatus::fromJson(const QJsonObject &json)
{
    using namespace answer;
    NetworkNodeStatus node;
    node.m_id = anyAsText(json, "id"_L1).value_or(QString());
    node.m_name = text(json, "name"_L1).value_or(QString());
    node.m_type = text(json, "type"_L1).value_or(node.m_type);
    node.m_ip = text(json, "ip"_L1).value_or(QString());
    node.m_mac = text(json, "mac"_L1).value_or(QString());
    // The parent is read by hand rather than through a helper. A parent that is not text, or is
    // empty, leaves parentId unset instead of raising an error.
    const QJsonValue parent = json.value("parentId"_L1);
    if (parent.isString() && !parent.toString().isEmpty())
        node.m_parentId = parent.toString();
    node.m_port = wholeNumber<int>(json, "port"_L1).value_or(0);
    node.m_state = text(json, "state"_L1).value_or(node.m_state);
    node.m_inferred = boolean(json, "inferred"_L1).value_or(false);
    node.m_latencyMs = number(json, "latencyMs"_L1);
    node.m_since = isoTime(json, "since"_L1);
    node.m_lastChecked = isoTime(json, "lastChecked"_L1);
    node.m_unreachableCount = wholeNumber<int>(json, "unreachableCount"_L1).value_or(0);
    return node;
}

QString NetworkNodeStatus::displayName() const
{
    // A name made only of blanks falls through to the IP address.
    const QString trimmedName = m_name.trimmed();
    if (!trimmedName.isEmpty())
        return trimmedName;
    if (!m_ip.isEmpty())
        return m_ip;
    return m_id;
}

NetworkStatus NetworkStatus::fromJson(const QJsonObject &json)
{
    using namespace answer;
    NetworkStatus status;
    status.m_enabled = boolean(json, "enabled"_L1).value_or(false);
    status.m_severity = text(json, "severity"_L1).value_or(status.m_severity);
    status.m_summary = text(json, "summary"_L1).value_or(QString());
    if (const std::optional<QJsonObject> internet = object(json, "internet"_L1)) {
        // A wrong type inside "internet" is raised again through within("internet"), so the error
        // points into that object.
        try {
            status.m_internetState = text(*internet, "state"_L1).value_or(status.m_internetState);
            status.m_internetLatencyMs = number(*internet, "latencyMs"_L1);
            status.m_internetSince = isoTime(*internet, "since"_L1);
        } catch (const AnswerFormatError &error) {
            throw error.within(QStringLiteral("internet"));
        }
    }
    // Nodes keep the order they have in the list.
    status.m_nodes = records<NetworkNodeStatus>(json, "nodes"_L1);
    return status;
}

NetworkStatus NetworkStatus::notInstalled()
{
    // A default object: disabled, severity "unknown", internet "unmonitored", and no nodes.
    return NetworkStatus();
}

} // namespace tamsorel
