/*
 * Turns devices given as (id, parent) pairs into a top-down diagram and into an indented list.
 * networkDiagramNodes hangs devices under an "Internet" node. computeNetworkLayout builds a Forest
 * from the pairs, then a Placer sizes subtrees with widthOf and assigns centres with place; both
 * share one width memo and one placed set. orderedNetworkRows applies the same parent rules to
 * indices for the list view. Every walk uses an explicit stack and a visited check, so cycles and
 * deep chains end.
 */
#include "services/facility/network_layout.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace tamsorel {

namespace {

const QString kInternet = QStringLiteral("internet");

// Roots and children of a forest given as (id, parent) pairs. A parent must
// be a known id other than the node itself; the first entry of a repeated id
// is the one that counts.
struct Forest {
    QStringList order;            // distinct ids in input order
    QStringList roots;
    QHash<QString, QStringList> children;

    explicit Forest(const QList<NetworkLayoutInput> &nodes)
    {
        QHash<QString, std::optional<QString>> parents;
        for (const NetworkLayoutInput &node : nodes) {
            if (parents.contains(node.id))
                continue;
            parents.insert(node.id, node.parentId);
            order.append(node.id);
        }
        for (const QString &id : std::as_const(order)) {
            const std::optional<QString> &parent = parents.value(id);
            // Members of a cycle, such as A under B and B under A, pass this test and so are not
            // roots; they appear only in each other's children lists and are reached later through
            // order.
            if (!parent || *parent == id || !parents.contains(*parent))
                roots.append(id);
            else
                children[*parent].append(id);
        }
    }
};

// Iterative where the tree may be deep: a 10,000-long chain must not exhaust
// the stack.
class Placer {
public:
    explicit Placer(const Forest &forest) : m_forest(forest) { }

    // A leaf is one node wide (104), and a parent is the sum of its children's widths but never
    // less than 104, so three leaf children give 312. Results are memoised in m_width, which place
    // reads too, so each subtree is sized once.
    double widthOf(const QString &root)
    {
        if (const auto found = m_width.constFind(root); found != m_width.cend())
            return *found;
        // Post-order without recursion; the memo holds the minimum while a
        // node is open, so a cycle reads that instead of looping.
        std::vector<std::pair<QString, bool>> stack{{root, false}};
        while (!stack.empty()) {
            auto [id, expanded] = stack.back();
            stack.pop_back();
            if (expanded) {
                double sum = 0;
                for (const QString &child : m_forest.children.value(id))
                    sum += m_width.value(child, kNetworkNodeWidth);
                m_width.insert(id, std::max(sum, kNetworkNodeWidth));
                continue;
            }
            if (m_width.contains(id))
                continue;
            m_width.insert(id, kNetworkNodeWidth);
            stack.emplace_back(id, true);
            const QStringList kids = m_forest.children.value(id);
            // Pushing in reverse makes the children pop, and so be sized, in input order.
            for (auto it = kids.crbegin(); it != kids.crend(); ++it)
                if (!m_width.contains(*it))
                    stack.emplace_back(*it, false);
        }
        return m_width.value(root);
    }

    // Each frame collects its unplaced children once and gives each, left to right, a slot as wide
    // as its subtree. Only after all of them are done does it set its own centre, so it can read
    // its children's positions.
    void place(const QString &root, double x, int depth)
    {
        struct Frame {
            QString id;
            double x;
            int depth;
            QStringList pending; // children still to place
            double childX = 0;
            QStringList placedChildren;
            bool started = false;
        };
        if (m_placed.contains(root))
            return;
        std::vector<Frame> stack;
        stack.push_back({root, x, depth, {}, 0, {}, false});
        while (!stack.empty()) {
            // The reference is taken again on every pass because push_back below can reallocate
            // the stack; nothing reads frame after that push.
            Frame &frame = stack.back();
            if (!frame.started) {
                frame.started = true;
                m_placed.insert(frame.id);
                m_maxDepth = std::max(m_maxDepth, frame.depth);
                double total = 0;
                for (const QString &child : m_forest.children.value(frame.id)) {
                    if (m_placed.contains(child))
                        continue;
                    frame.pending.append(child);
                    total += widthOf(child);
                }
                // Children already placed elsewhere are left out of total, and the remaining block
                // is centred in the node's slot. With a 312 slot and one of three leaves gone,
                // total is 208 and childX is x + 52.
                frame.childX = frame.x + (widthOf(frame.id) - total) / 2;
            }
            // Children placed meanwhile (through another path) are skipped.
            while (!frame.pending.isEmpty() && m_placed.contains(frame.pending.first()))
                frame.pending.removeFirst();
            if (!frame.pending.isEmpty()) {
                const QString child = frame.pending.takeFirst();
                const double childX = frame.childX;
                frame.childX += widthOf(child);
                frame.placedChildren.append(child);
                const int childDepth = frame.depth + 1;
                stack.push_back({child, childX, childDepth, {}, 0, {}, false});
                continue;
            }
            double centreX;
            if (frame.placedChildren.isEmpty()) {
                centreX = frame.x + widthOf(frame.id) / 2;
            } else {
                // The parent sits midway between its first and last placed children, not over its
                // slot's middle: children at 64 and 272 put it at 168.
                centreX = (m_layout.positions.value(frame.placedChildren.first()).x()
                              + m_layout.positions.value(frame.placedChildren.last()).x())
                    / 2;
            }
            // Rows are 112 apart, with the top row's centres 34 down; depth 2 gives y = 258.
            m_layout.positions.insert(frame.id, QPointF(centreX, frame.depth * kNetworkLevelHeight + 34));
            stack.pop_back();
        }
    }

    bool isPlaced(const QString &id) const { return m_placed.contains(id); }
    int maxDepth() const { return m_maxDepth; }
    NetworkLayout &layout() { return m_layout; }

private:
    const Forest &m_forest;
    QHash<QString, double> m_width;
    QSet<QString> m_placed;
    int m_maxDepth = 0;
    NetworkLayout m_layout;
};

} // namespace

QList<NetworkDiagramNode> networkDiagramNodes(const NetworkStatus &status)
{
    QList<NetworkDiagramNode> nodes;
    // The uplink is shown for any state but "unmonitored"; without it, devices whose parent is
    // unusable stay parentless and become roots.
    const bool internet = status.internetState() != QStringLiteral("unmonitored");
    if (internet)
        nodes.append({kInternet, std::nullopt, QStringLiteral("Internet"), kInternet, status.internetState()});
    QSet<QString> ids;
    for (const NetworkNodeStatus &node : status.nodes())
        ids.insert(node.id());
    for (const NetworkNodeStatus &node : status.nodes()) {
        std::optional<QString> parent;
        if (node.parentId() && *node.parentId() != node.id() && ids.contains(*node.parentId()))
            parent = node.parentId();
        else if (internet)
            parent = kInternet;
        nodes.append({node.id(), parent, node.displayName(), node.type(), node.state()});
    }
    return nodes;
}

// Roots go side by side from a 12-unit left margin, each advancing the cursor by its subtree's
// width. Ids still unplaced after that are cycle members; each starts at depth 0 after the roots,
// and the cursor moves on by one node width.
NetworkLayout computeNetworkLayout(const QList<NetworkLayoutInput> &nodes)
{
    const Forest forest(nodes);
    Placer placer(forest);
    double x = 12;
    for (const QString &root : forest.roots) {
        placer.place(root, x, 0);
        x += placer.widthOf(root);
    }
    for (const QString &id : forest.order) {
        if (placer.isPlaced(id))
            continue;
        placer.place(id, x, 0);
        x += kNetworkNodeWidth;
    }
    NetworkLayout &layout = placer.layout();
    layout.children = forest.children;
    // The extra 12 balances the left margin. The height leaves 108 below the deepest row, so three
    // levels (maxDepth 2) give 332.
    layout.width = x + 12;
    layout.height = placer.maxDepth() * kNetworkLevelHeight + 108;
    // layout names the Placer's member, so without std::move the return would copy it.
    return std::move(layout);
}

NetworkLayout computeNetworkLayout(const QList<NetworkDiagramNode> &nodes)
{
    QList<NetworkLayoutInput> input;
    input.reserve(nodes.size());
    for (const NetworkDiagramNode &node : nodes)
        input.append({node.id, node.parentId});
    return computeNetworkLayout(input);
}

// Works on indices rather than ids, so each repeated id gets its own row. Nodes R, A under R, B
// under R and C under A give the rows R at depth 0, A at 1, C at 2 and B at 1.
QList<NetworkRow> orderedNetworkRows(const QList<NetworkNodeStatus> &nodes)
{
    QHash<QString, int> firstIndex;
    for (int i = 0; i < nodes.size(); ++i)
        if (!firstIndex.contains(nodes.at(i).id()))
            firstIndex.insert(nodes.at(i).id(), i);
    QList<int> roots;
    QHash<QString, QList<int>> children;
    for (int i = 0; i < nodes.size(); ++i) {
        const auto &parent = nodes.at(i).parentId();
        if (!parent || *parent == nodes.at(i).id() || !firstIndex.contains(*parent))
            roots.append(i);
        else
            children[*parent].append(i);
    }
    QList<NetworkRow> rows;
    QList<bool> emitted(nodes.size(), false);
    std::vector<NetworkRow> stack;
    const auto visitFrom = [&](int start) {
        stack.push_back({start, 0});
        while (!stack.empty()) {
            const NetworkRow row = stack.back();
            stack.pop_back();
            if (emitted[row.index])
                continue;
            emitted[row.index] = true;
            rows.append(row);
            // Only the first node of a repeated id carries its children.
            if (firstIndex.value(nodes.at(row.index).id()) != row.index)
                continue;
            const QList<int> kids = children.value(nodes.at(row.index).id());
            for (auto it = kids.crbegin(); it != kids.crend(); ++it)
                if (!emitted[*it])
                    stack.push_back({*it, row.depth + 1});
        }
    };
    for (int root : std::as_const(roots))
        visitFrom(root);
    // Nodes caught in a cycle have no root above them: list them at the top.
    for (int i = 0; i < nodes.size(); ++i)
        if (!emitted[i])
            visitFrom(i);
    return rows;
}

} // namespace tamsorel
