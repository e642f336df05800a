#pragma once

#include "models/network_status.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QString>

#include <optional>

namespace tamsorel {

// One box of the network diagram.
struct NetworkDiagramNode {
    QString id;
    std::optional<QString> parentId;
    QString label;
    QString type;
    QString state;

    bool operator==(const NetworkDiagramNode &other) const = default;
};

// The diagram's nodes: "Internet" first when the uplink is watched, then
// every device under its parent (a parent that is unknown or the device
// itself puts it under "Internet", or at the top).
QList<NetworkDiagramNode> networkDiagramNodes(const NetworkStatus &status);

// Where the diagram's nodes go, in layout units.
struct NetworkLayout {
    QHash<QString, QPointF> positions; // node id → centre
    QHash<QString, QStringList> children; // node id → child ids in input order
    double width = 0;
    double height = 0;
};

struct NetworkLayoutInput {
    QString id;
    std::optional<QString> parentId;
};

inline constexpr double kNetworkNodeWidth = 104;
inline constexpr double kNetworkLevelHeight = 112;

// A top-down tree: every subtree as wide as its leaves (at least one node),
// each parent centred over its children. Cycles, missing parents and
// repeated ids never hang it: every id is placed once (the first entry of a
// repeated id counts), and nodes caught in a cycle go at the top after the
// roots.
NetworkLayout computeNetworkLayout(const QList<NetworkLayoutInput> &nodes);
NetworkLayout computeNetworkLayout(const QList<NetworkDiagramNode> &nodes);

// The list view's rows: every device once, depth first from the roots, with
// its depth (0 for a root).
struct NetworkRow {
    int index = 0; // into NetworkStatus::nodes()
    int depth = 0;
};
QList<NetworkRow> orderedNetworkRows(const QList<NetworkNodeStatus> &nodes);

} // namespace tamsorel
