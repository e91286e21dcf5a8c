/*
 * Keeps the registered listeners and brings them touches, keys and custom events. dispatchEvent()
 * picks a route by event type; the route takes an ordered snapshot from dispatchOrder() and checks
 * each listener again just before its callback, since an earlier callback may have removed, paused
 * or disabled it. For touches the one-by-one listeners go first and may claim a touch, which ties
 * its later moves and its end to them. What they do not swallow goes on to the all-at-once
 * listeners.
 */
#include "input/EventDispatcher.h"

#include "core/Log.h"
#include "input/DispatchOrder.h"
#include "input/EventCustom.h"
#include "input/EventKeyboard.h"
#include "input/EventListenerCustom.h"
#include "input/EventListenerKeyboard.h"
#include "input/EventListenerTouch.h"
#include "input/EventTouch.h"
#include "scene/Node.h"

#include <algorithm>
#include <unordered_map>

namespace stage {

// Listeners are kept by kind in the order they were added, and by node for the per-node calls
// that every node makes on enter, exit and destruction.
//
// Removal may drop the last reference to a listener whose callbacks own nodes, and destroying
// those nodes calls back in here; so removals first bring the tables to a consistent state and
// release the listeners only afterwards.
struct EventDispatcher::Impl {
    using Removed = std::vector<RefPtr<EventListener>>;

    // This table owns the listeners; byNode holds plain pointers to the same objects, so the two
    // must change together. Entries that run empty are erased from both.
    std::unordered_map<EventListener::ListenerID, std::vector<RefPtr<EventListener>>> byKind;
    std::unordered_map<const Node*, std::vector<EventListener*>> byNode;

    // A removed listener can still sit in a snapshot that is being walked; its cleared _registered
    // flag is what keeps it from being called.
    static bool isListening(const EventListener* listener)
    {
        return listener->_registered && listener->_enabled && !listener->_paused;
    }

    // --- registration ----------------------------------------------------------------------------

    void add(EventListener* listener, Node* node, int fixedPriority)
    {
        listener->_registered = true;
        listener->_node = node;
        listener->_fixedPriority = fixedPriority;
        // A listener on a node that is not running starts paused and stays so until
        // resumeEventListenersForTarget() clears the flag. Fixed-priority listeners have no node
        // and start unpaused.
        listener->_paused = node && !node->isRunning();
        if (node)
            byNode[node].push_back(listener);
        byKind[listener->getListenerID()].emplace_back(listener);
    }

    // Takes the listener out of both tables and resets its fields, but moves the owning reference
    // into `removed`. The caller must let `removed` go only once it has finished with the tables.
    // A listener that is not found is left as it is.
    void detach(EventListener* listener, Removed& removed)
    {
        auto kind = byKind.find(listener->getListenerID());
        if (kind == byKind.end())
            return;
        auto& list = kind->second;
        auto it = std::find(list.begin(), list.end(), listener);
        if (it == list.end())
            return;
        removed.push_back(std::move(*it));
        list.erase(it);
        if (list.empty())
            byKind.erase(kind);

        if (listener->_node) {
            auto node = byNode.find(listener->_node);
            // The lookup result is used unchecked because add() enters every listener that has a
            // node in both tables.
            std::erase(node->second, listener);
            if (node->second.empty())
                byNode.erase(node);
        }
        listener->_registered = false;
        listener->_node = nullptr;
        // Without this, a listener that is added again while the finger is still down would go on
        // hearing a touch it claimed in its earlier registration.
        if (listener->getType() == EventListener::Type::TOUCH_ONE_BY_ONE)
            static_cast<EventListenerTouchOneByOne*>(listener)->_claimedTouches.clear();
    }

    // Takes its own list of pointers, because detach() edits the tables they came from. The
    // pointers stay valid throughout: `removed` holds a reference to each detached listener.
    void detachAll(std::vector<EventListener*> listeners, Removed& removed)
    {
        for (EventListener* listener : listeners)
            detach(listener, removed);
    }

    // Returns a copy so that callers can detach while they loop, which shrinks or erases the table
    // entry.
    std::vector<EventListener*> listenersOf(const Node* node) const
    {
        auto it = byNode.find(node);
        return it == byNode.end() ? std::vector<EventListener*>{} : it->second;
    }

    std::vector<EventListener*> listenersOfKind(const EventListener::ListenerID& id) const
    {
        std::vector<EventListener*> listeners;
        if (auto it = byKind.find(id); it != byKind.end())
            for (const auto& listener : it->second)
                listeners.push_back(listener.get());
        return listeners;
    }

    // Calls `f` on each listener of `target`, and of its subtree when `recursive`. A node being
    // destroyed calls this without recursion, and its children must not be touched then.
    template <class F>
    void forEachOfTarget(Node* target, bool recursive, F&& f)
    {
        for (EventListener* listener : listenersOf(target))
            f(listener);
        if (recursive)
            for (Node* child : target->getChildren())
                forEachOfTarget(child, true, f);
    }

    // --- delivery --------------------------------------------------------------------------------

    // Offers the event to the listeners of one kind, in dispatch order, until one stops it. The
    // order is taken once: listeners added meanwhile wait for the next event, removed ones are
    // skipped.
    template <class Deliver>
    void dispatchInOrder(const EventListener::ListenerID& id, Event* event, Deliver&& deliver)
    {
        auto kind = byKind.find(id);
        if (kind == byKind.end())
            return;
        // The loop keeps the returned snapshot alive to its end. `kind` must not be used from here
        // on: a callback may add or remove listeners and so invalidate it.
        for (const RefPtr<EventListener>& listener : dispatchOrder(kind->second)) {
            if (!isListening(listener))
                continue;
            event->setCurrentTarget(listener->_node);
            deliver(listener.get());
            if (event->isStopped())
                break;
        }
        // The target is a plain pointer, so it is cleared before the event goes back to a caller
        // who may outlive the node.
        event->setCurrentTarget(nullptr);
    }

    void dispatchKeyboard(EventKeyboard* event)
    {
        dispatchInOrder(EventListenerKeyboard::LISTENER_ID, event, [event](EventListener* base) {
            auto* listener = static_cast<EventListenerKeyboard*>(base);
            const auto& callback = event->isPressed() ? listener->onKeyPressed : listener->onKeyReleased;
            if (callback)
                callback(event->getKeyCode(), event);
        });
    }

    void dispatchCustom(EventCustom* event)
    {
        // Each event name maps to a kind of its own, so listeners for other names are not even
        // looked at.
        dispatchInOrder(EventListenerCustom::listenerIDFor(event->getEventName()), event, [event](EventListener* base) {
            auto* listener = static_cast<EventListenerCustom*>(base);
            if (listener->_callback)
                listener->_callback(event);
        });
    }

    // Runs the two touch phases and then forgets finished touches. If touches 1 and 2 begin and a
    // one-by-one listener swallows 1, the all-at-once listeners get a list with 2 alone, both as
    // the argument and in the event.
    void dispatchTouch(EventTouch* event)
    {
        // A copy, because the event's own list is replaced for the second phase and put back
        // afterwards.
        const std::vector<Touch*> touches = event->getTouches();
        const std::vector<Touch*> unswallowed = dispatchOneByOne(event, touches);
        if (!event->isStopped() && !unswallowed.empty()) {
            // All-at-once listeners see only what is left for them.
            event->setTouches(unswallowed);
            // This order is taken after the first phase, so an all-at-once listener that a
            // one-by-one callback has just added or paused is already treated accordingly.
            dispatchInOrder(EventListenerTouchAllAtOnce::LISTENER_ID, event, [&](EventListener* base) {
                const auto& callback = allAtOnceCallback(static_cast<EventListenerTouchAllAtOnce*>(base), event->getEventCode());
                if (callback)
                    callback(unswallowed, event);
            });
            event->setTouches(touches);
        }
        // Claims go only after delivery, since offerTouch() needs them to find who hears the end.
        // The full list is used, so swallowed touches and those of a stopped event are dropped as
        // well.
        if (endsTouches(event->getEventCode()))
            dropClaims(touches);
    }

    // Returns the touches that no one-by-one listener swallowed.
    std::vector<Touch*> dispatchOneByOne(EventTouch* event, const std::vector<Touch*>& touches)
    {
        auto kind = byKind.find(EventListenerTouchOneByOne::LISTENER_ID);
        if (kind == byKind.end())
            return touches;
        // One order serves all touches of the event; a listener added by the callback for the
        // first touch does not hear the second.
        const std::vector<RefPtr<EventListener>> ordered = dispatchOrder(kind->second);
        std::vector<Touch*> unswallowed;
        for (Touch* touch : touches) {
            if (!offerTouch(ordered, touch, event))
                unswallowed.push_back(touch);
            // Touches not yet offered are then missing from the result. That does not matter, as
            // dispatchTouch() skips the second phase for a stopped event.
            if (event->isStopped())
                break;
        }
        event->setCurrentTarget(nullptr);
        return unswallowed;
    }

    // A new touch goes to each listener until a swallowing one claims it; a touch already down
    // goes to its claimers only. Returns true when the touch was swallowed.
    static bool offerTouch(const std::vector<RefPtr<EventListener>>& ordered, Touch* touch, EventTouch* event)
    {
        const EventTouch::EventCode code = event->getEventCode();
        for (const RefPtr<EventListener>& base : ordered) {
            auto* listener = static_cast<EventListenerTouchOneByOne*>(base.get());
            if (!isListening(listener))
                continue;
            event->setCurrentTarget(listener->_node);
            bool claimed;
            if (code == EventTouch::EventCode::BEGAN) {
                claimed = listener->onTouchBegan && listener->onTouchBegan(touch, event);
                // The callback may have removed its own listener, and detach() has then already
                // cleared the claims; adding one now would leave a stale claim behind. The answer
                // still counts for swallowing below.
                if (claimed && listener->_registered)
                    listener->_claimedTouches.emplace_back(touch);
            } else {
                // Read before the callback runs, because a callback that removes its listener also
                // clears the claims, and the touch must still count as claimed for the check
                // below.
                claimed = hasClaimed(listener, touch);
                const auto& callback = oneByOneCallback(listener, code);
                if (claimed && callback)
                    callback(touch, event);
            }
            // Applies to moves and ends as well as to new touches. If A claims without swallowing
            // and B after it claims and swallows, both hear the later moves, while listeners
            // behind B and the all-at-once ones do not.
            if (claimed && listener->_swallowTouches)
                return true;
            if (event->isStopped())
                return false;
        }
        return false;
    }

    // Ended and cancelled touches leave every claimer, also those that were paused or disabled.
    void dropClaims(const std::vector<Touch*>& touches)
    {
        // Walks the table and not dispatchOrder(), which leaves paused listeners out. A claim left
        // behind would keep the Touch object retained.
        for (EventListener* base : listenersOfKind(EventListenerTouchOneByOne::LISTENER_ID)) {
            auto& claimed = static_cast<EventListenerTouchOneByOne*>(base)->_claimedTouches;
            std::erase_if(claimed, [&](const RefPtr<Touch>& touch) {
                return std::find(touches.begin(), touches.end(), touch.get()) != touches.end();
            });
        }
    }

    // Compares by address, so a finger must be reported with the same Touch object from its
    // beginning to its end.
    static bool hasClaimed(const EventListenerTouchOneByOne* listener, const Touch* touch)
    {
        const auto& claimed = listener->_claimedTouches;
        return std::find(claimed.begin(), claimed.end(), touch) != claimed.end();
    }

    static bool endsTouches(EventTouch::EventCode code)
    {
        return code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED;
    }

    static const std::function<void(Touch*, Event*)>& oneByOneCallback(const EventListenerTouchOneByOne* listener,
                                                                        EventTouch::EventCode code)
    {
        // BEGAN does not get here, because offerTouch() handles it separately; the default is
        // therefore the cancelled case.
        switch (code) {
        case EventTouch::EventCode::MOVED: return listener->onTouchMoved;
        case EventTouch::EventCode::ENDED: return listener->onTouchEnded;
        default: return listener->onTouchCancelled;
        }
    }

    static const std::function<void(const std::vector<Touch*>&, Event*)>& allAtOnceCallback(
        const EventListenerTouchAllAtOnce* listener, EventTouch::EventCode code)
    {
        switch (code) {
        case EventTouch::EventCode::BEGAN: return listener->onTouchesBegan;
        case EventTouch::EventCode::MOVED: return listener->onTouchesMoved;
        case EventTouch::EventCode::ENDED: return listener->onTouchesEnded;
        default: return listener->onTouchesCancelled;
        }
    }
};

// The result belongs to the autorelease pool; a caller that wants to keep it past the next drain
// must retain it.
EventDispatcher* EventDispatcher::create()
{
    auto* dispatcher = new EventDispatcher();
    dispatcher->autorelease();
    return dispatcher;
}

EventDispatcher::EventDispatcher() : _impl(new Impl()) {}

EventDispatcher::~EventDispatcher()
{
    {
        Impl::Removed removed;
        // Copying each reference keeps the listeners alive while the tables are cleared. They are
        // released at the end of this block, when _impl still exists for the calls that dying
        // nodes make.
        for (const auto& [id, list] : _impl->byKind)
            for (const auto& listener : list) {
                listener->_registered = false;
                listener->_node = nullptr;
                removed.push_back(listener);
            }
        _impl->byKind.clear();
        _impl->byNode.clear();
    }  // nodes freed with the listeners find empty tables here
    delete _impl;
}

// --- registration --------------------------------------------------------------------------------

namespace {
// A listener stores its own node, priority and flags, so it can hold only one registration at a
// time. Null is refused silently, a second registration with a log entry.
bool canRegister(const EventListener* listener)
{
    if (!listener)
        return false;
    if (listener->isRegistered()) {
        STAGE_LOG_ERROR("EventDispatcher: the listener is registered already; add a clone() instead");
        return false;
    }
    return true;
}
}  // namespace

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node)
{
    if (!node || !canRegister(listener))
        return;
    // Priority 0 is what puts the listener into the scene-graph group of dispatchOrder().
    _impl->add(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority)
{
    // Zero would place a listener without a node in the scene-graph group, where the ranking
    // follows the node's parents.
    if (fixedPriority == 0) {
        STAGE_LOG_ERROR("EventDispatcher: fixed priority 0 is the scene graph's; use a negative or positive one");
        return;
    }
    if (!canRegister(listener))
        return;
    _impl->add(listener, nullptr, fixedPriority);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             const std::function<void(EventCustom*)>& callback)
{
    EventListenerCustom* listener = EventListenerCustom::create(eventName, callback);
    // With priority 1 the listener hears events after the scene-graph listeners and those with
    // negative priorities. The dispatcher holds a reference until the listener is removed.
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::removeEventListener(EventListener* listener)
{
    if (!listener || !listener->isRegistered())
        return;
    // Declared before the detach and destroyed on return, so whatever the listener's callbacks own
    // is freed after the tables are in order again.
    Impl::Removed removed;
    _impl->detach(listener, removed);
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive)
{
    if (!target)
        return;
    // One list serves the whole walk. Freeing listeners between nodes could destroy nodes and
    // change the children being visited.
    Impl::Removed removed;
    _impl->forEachOfTarget(target, recursive, [&](EventListener* listener) { _impl->detach(listener, removed); });
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName)
{
    Impl::Removed removed;
    _impl->detachAll(_impl->listenersOfKind(EventListenerCustom::listenerIDFor(eventName)), removed);
}

void EventDispatcher::removeAllEventListeners()
{
    // The pointers are gathered first because detaching erases entries from the table this loop
    // walks.
    std::vector<EventListener*> all;
    for (const auto& [id, list] : _impl->byKind)
        for (const auto& listener : list)
            all.push_back(listener.get());
    Impl::Removed removed;
    _impl->detachAll(std::move(all), removed);
}

// Sets a flag that is separate from the enabled one and leaves claims in place: a listener paused
// in mid-touch misses moves, but hears the later ones if it is resumed before the touch ends.
void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive)
{
    if (target)
        _impl->forEachOfTarget(target, recursive, [](EventListener* listener) { listener->_paused = true; });
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive)
{
    if (target)
        _impl->forEachOfTarget(target, recursive, [](EventListener* listener) { listener->_paused = false; });
}

// --- delivery ------------------------------------------------------------------------------------

void EventDispatcher::dispatchEvent(Event* event)
{
    if (!event)
        return;
    if (!_enabled) {
        // Nothing is heard, but touches that end meanwhile must not stay claimed.
        if (event->getType() == Event::Type::TOUCH) {
            auto* touchEvent = static_cast<EventTouch*>(event);
            if (Impl::endsTouches(touchEvent->getEventCode()))
                _impl->dropClaims(touchEvent->getTouches());
        }
        return;
    }
    // Without this reference the dispatcher and its tables could be deleted while a delivery loop
    // further down is still using them.
    RefPtr<EventDispatcher> keepAlive(this);  // a listener may tear the director down
    switch (event->getType()) {
    case Event::Type::TOUCH: _impl->dispatchTouch(static_cast<EventTouch*>(event)); break;
    case Event::Type::KEYBOARD: _impl->dispatchKeyboard(static_cast<EventKeyboard*>(event)); break;
    case Event::Type::CUSTOM: _impl->dispatchCustom(static_cast<EventCustom*>(event)); break;
    }
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData)
{
    // The event lives on the stack for this call only, so listeners must not keep a pointer to it.
    // The dispatcher passes userData through untouched and does not own it.
    EventCustom event(eventName, userData);
    dispatchEvent(&event);
}

}  // namespace stage
