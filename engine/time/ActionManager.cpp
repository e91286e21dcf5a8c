/*
 * Keeps a list of actions for each target and steps them once per update, in the order they were
 * added. Actions may add, remove or pause others while being stepped, so removals made then only
 * empty their slots, additions wait for the next update, and a sweep at the end tidies the lists.
 * Outside an update, removals take effect in the lists at once. Targets and actions are held by
 * reference for as long as they are listed.
 */
#include "time/ActionManager.h"

#include "core/RefPtr.h"
#include "scene/Node.h"
#include "time/Action.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

namespace stage {

namespace {

struct ActionSlot {
    RefPtr<Action> action;  // null once removed during update()
    bool addedThisFrame;    // added during update(): waits for the next frame
};

struct TargetEntry {
    RefPtr<Node> target;
    std::vector<ActionSlot> slots;  // in the order added
    // Counts the slots that still hold an action, which during an update can be fewer than
    // slots.size(). An entry is discarded once this reaches zero.
    size_t live = 0;
    bool paused;
};

}  // namespace

// During update() nothing is erased: removed actions leave empty slots and emptied targets stay
// listed, so the loops, which walk by index, neither skip nor repeat anything. The frame's end
// sweeps them.
struct ActionManager::Impl {
    // Entries are allocated singly so that their addresses survive growth of the vector; byTarget
    // and the loop in update() both rely on that.
    std::vector<std::unique_ptr<TargetEntry>> entries;  // in the order targets got their first action
    std::unordered_map<const Node*, TargetEntry*> byTarget;
    bool updating = false;

    TargetEntry* find(const Node* target) const
    {
        auto it = byTarget.find(target);
        return it == byTarget.end() ? nullptr : it->second;
    }

    // Removal does not call stop(); only update() does, for an action that has finished.
    void removeAt(TargetEntry& entry, size_t index)
    {
        // Released at the end of the scope, after the bookkeeping: its destructor may run anything.
        RefPtr<Action> removed = std::move(entry.slots[index].action);
        --entry.live;
        if (updating)
            return;
        entry.slots.erase(entry.slots.begin() + static_cast<std::ptrdiff_t>(index));
        if (entry.live == 0)
            drop(entry);
    }

    void drop(TargetEntry& entry)
    {
        // Keeps the target alive until both containers are updated, since releasing it may run a
        // destructor that comes back to this manager. The move empties entry.target, so the map
        // key must come from the local.
        RefPtr<Node> target = std::move(entry.target);
        byTarget.erase(target.get());
        std::erase_if(entries, [&entry](const auto& e) { return e.get() == &entry; });
    }

    template <class Match>
    void removeMatching(Node* target, Match&& match, bool all)
    {
        TargetEntry* entry = find(target);
        if (!entry)
            return;
        for (size_t i = 0; i < entry->slots.size();) {
            Action* action = entry->slots[i].action.get();
            if (!action || !match(action)) {
                ++i;
                continue;
            }
            // Read before removeAt(), which outside an update destroys the entry along with its
            // last action.
            const bool last = entry->live == 1;
            removeAt(*entry, i);
            if (!all || last)
                return;  // `entry` may be gone
            // During an update the emptied slot stays, so the index must move past it. Otherwise
            // the erase has already shifted the next slot into place: removing A from A, B, C
            // leaves B at index 0.
            if (updating)
                ++i;
        }
    }

    void sweep()
    {
        for (auto& entry : entries) {
            std::erase_if(entry->slots, [](const ActionSlot& slot) { return !slot.action; });
            for (ActionSlot& slot : entry->slots)
                slot.addedThisFrame = false;
        }
        std::vector<RefPtr<Node>> released;  // targets die after the lists are consistent again
        std::erase_if(entries, [&](const auto& entry) {
            if (entry->live > 0)
                return false;
            // The map key has to be read before the next line moves the target out.
            byTarget.erase(entry->target.get());
            released.push_back(std::move(entry->target));
            return true;
        });
    }
};

ActionManager* ActionManager::create()
{
    auto* manager = new ActionManager();
    manager->autorelease();
    return manager;
}

ActionManager::ActionManager() : _impl(new Impl) {}

ActionManager::~ActionManager() { delete _impl; }

void ActionManager::addAction(Action* action, Node* target, bool paused)
{
    if (!action || !target)
        return;
    // An entry emptied earlier in the same update is still found here and used again; its live
    // count rises from zero, so the sweep keeps it.
    TargetEntry* entry = _impl->find(target);
    if (!entry) {
        auto added = std::make_unique<TargetEntry>();
        added->target = target;
        // The paused argument counts only for a target's first action; later ones follow the state
        // the entry already has.
        added->paused = paused;
        entry = added.get();
        _impl->byTarget.emplace(target, entry);
        _impl->entries.push_back(std::move(added));
    }
    for (const ActionSlot& slot : entry->slots)
        if (slot.action == action)
            return;  // already running there
    entry->slots.push_back({action, _impl->updating});
    ++entry->live;
    // Called last, when the action is already listed, so code run by the start can find or remove
    // it. It also records the original target that removeAction() searches by.
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action)
{
    if (!action)
        return;
    // Looks under the original target because stop() clears the current one. An action that was
    // never started has none, so nothing is found.
    _impl->removeMatching(action->getOriginalTarget(), [action](Action* a) { return a == action; }, false);
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    _impl->removeMatching(target, [](Action*) { return true; }, true);
}

void ActionManager::removeActionByTag(int tag, Node* target)
{
    _impl->removeMatching(target, [tag](Action* a) { return a->getTag() == tag; }, false);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target)
{
    _impl->removeMatching(target, [tag](Action* a) { return a->getTag() == tag; }, true);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    if (const TargetEntry* entry = _impl->find(target))
        for (const ActionSlot& slot : entry->slots)
            if (slot.action && slot.action->getTag() == tag)
                return slot.action;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
    const TargetEntry* entry = _impl->find(target);
    return entry ? entry->live : 0;
}

void ActionManager::pauseTarget(Node* target)
{
    // The pause is stored in the entry, so a target without actions has nothing to mark and later
    // actions are not paused by this call.
    if (TargetEntry* entry = _impl->find(target))
        entry->paused = true;
}

void ActionManager::resumeTarget(Node* target)
{
    if (TargetEntry* entry = _impl->find(target))
        entry->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const
{
    const TargetEntry* entry = _impl->find(target);
    return entry && entry->paused;
}

void ActionManager::update(float dt)
{
    _impl->updating = true;
    auto& entries = _impl->entries;
    // The size is read again each time round, as a step may list new targets; their slots are
    // marked as added and are passed over until the next update.
    for (size_t e = 0; e < entries.size(); ++e) {
        TargetEntry& entry = *entries[e];
        // Testing the pause for each slot lets an action pause its own target and hold back the
        // remaining ones in this same frame.
        for (size_t i = 0; i < entry.slots.size() && !entry.paused; ++i) {
            // Held here: the step may remove the action, or its target from the scene.
            RefPtr<Action> action = entry.slots[i].action;
            if (!action || entry.slots[i].addedThisFrame)
                continue;
            action->step(dt);
            // The slot is looked up again by index, because the step may have emptied it or made
            // the vector reallocate.
            if (entry.slots[i].action == action && action->isDone()) {
                action->stop();
                // Checked once more since stop() can remove the action too, and a second removal
                // would lower the live count twice.
                if (entry.slots[i].action == action)
                    _impl->removeAt(entry, i);
            }
        }
    }
    // Lowered before the sweep, so removals made by a dying target's destructor erase their slots
    // at once instead of leaving empty ones until the next update.
    _impl->updating = false;
    _impl->sweep();
}

}  // namespace stage
