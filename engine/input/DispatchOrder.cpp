/*
 * Splits the listeners by the sign of their fixed priority, sorts each group by its own rule and
 * joins them again. The middle group, priority 0, is sorted by ranks that one walk over the
 * listening nodes' trees hands out. Listeners in that group must have a node, which the
 * dispatcher's registration ensures.
 */
#include "input/DispatchOrder.h"

#include "scene/Node.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace stage {

namespace {

// Numbers the listening nodes in the order Node::visit draws them: children with negative
// z-order, then the node, then the other children.
class DrawingRanks {
public:
    // Collects the distinct listening nodes and their tree roots, then walks each tree. With a
    // parent P and children A (z -1) and B (z 2), the ranks are A 0, P 1, B 2, so B hears first,
    // then P, then A.
    explicit DrawingRanks(const std::vector<EventListener*>& sceneGraphListeners)
    {
        _ranks.reserve(sceneGraphListeners.size());
        std::vector<const Node*> roots;
        for (EventListener* listener : sceneGraphListeners) {
            const Node* node = listener->getAssociatedNode();
            if (!_ranks.emplace(node, 0).second)
                continue;
            while (node->getParent())
                node = node->getParent();
            if (std::find(roots.begin(), roots.end(), node) == roots.end())
                roots.push_back(node);
        }
        // Counts nodes, not listeners. The walk stops as soon as it reaches zero, which spares the
        // rest of a large tree.
        _unranked = _ranks.size();
        // Separate trees are taken as drawn one after the other, in the order they first listened.
        for (const Node* root : roots)
            visit(root);
    }

    size_t of(const Node* node) const { return _ranks.at(node); }

private:
    void visit(const Node* node)
    {
        const std::vector<Node*>& children = node->getChildren();
        size_t i = 0;
        // Relies on the children being sorted by z-order: the loop stops at the first one that is
        // not negative, and the rest are visited after the node.
        for (; i < children.size() && children[i]->getLocalZOrder() < 0 && _unranked > 0; ++i)
            visit(children[i]);
        if (auto it = _ranks.find(node); it != _ranks.end()) {
            it->second = _next;
            --_unranked;
        }
        ++_next;
        for (; i < children.size() && _unranked > 0; ++i)
            visit(children[i]);
    }

    std::unordered_map<const Node*, size_t> _ranks;
    size_t _unranked = 0;
    size_t _next = 0;
};

void sortByFixedPriority(std::vector<EventListener*>& listeners)
{
    std::stable_sort(listeners.begin(), listeners.end(), [](const EventListener* a, const EventListener* b) {
        return a->getFixedPriority() < b->getFixedPriority();
    });
}

}  // namespace

std::vector<RefPtr<EventListener>> dispatchOrder(const std::vector<RefPtr<EventListener>>& listeners)
{
    std::vector<EventListener*> before, sceneGraph, after;
    for (const RefPtr<EventListener>& listener : listeners) {
        if (listener->isPaused())
            continue;
        const int priority = listener->getFixedPriority();
        (priority < 0 ? before : priority > 0 ? after : sceneGraph).push_back(listener.get());
    }
    sortByFixedPriority(before);
    sortByFixedPriority(after);
    if (!sceneGraph.empty()) {
        const DrawingRanks ranks(sceneGraph);
        std::vector<std::pair<size_t, EventListener*>> ranked;
        ranked.reserve(sceneGraph.size());
        for (EventListener* listener : sceneGraph)
            ranked.emplace_back(ranks.of(listener->getAssociatedNode()), listener);
        // A higher rank is drawn later and so lies on top. Listeners of one node have equal ranks,
        // and the stable sort keeps them as added.
        std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (size_t i = 0; i < ranked.size(); ++i)
            sceneGraph[i] = ranked[i].second;
    }

    // The result holds references, so a listener removed by a callback stays alive while the
    // caller walks the list.
    std::vector<RefPtr<EventListener>> ordered;
    ordered.reserve(before.size() + sceneGraph.size() + after.size());
    for (const auto* group : {&before, &sceneGraph, &after})
        ordered.insert(ordered.end(), group->begin(), group->end());
    return ordered;
}

}  // namespace stage
