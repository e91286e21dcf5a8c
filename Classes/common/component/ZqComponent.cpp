/*
 * Binds a component's touch listener, tracker node, sub-components and timers to the life of its
 * owner. init must run before the component is added, since onAdd and onRemove use the tracker
 * unchecked. onAdd hangs the tracker under the owner, then makes the listener once and registers
 * it; onRemove undoes the registration but keeps the listener. Events pass through runDispatch,
 * and _running, set by onResume and onPause, decides whether a new timer starts paused.
 */
#include "component/ZqComponent.h"

#include "component/ComponentTrackerNode.h"

#include "input/EventDispatcher.h"
#include "input/EventListenerTouch.h"
#include "scene/Director.h"
#include "time/Scheduler.h"

#include <algorithm>

using stage::RefPtr;

DYN_REGISTER_CLASS(ZqComponent);

ZqComponent* ZqComponent::create() { return stage::makeAutoreleased<ZqComponent>(); }

ZqComponent::ZqComponent()
    : _eventDispatcher(stage::Director::getInstance()->getEventDispatcher()),
      _scheduler(stage::Director::getInstance()->getScheduler())
{
}

bool ZqComponent::init()
{
    // The name doubles as the key under which another component carries this one in its
    // _subComponents.
    setName(getClassInfo()->getClassName());
    _trackerNode = ComponentTrackerNode::create(this);
    return true;
}

ZqComponent::~ZqComponent()
{
    // The listener's handlers and the timers call back into this object.
    if (_touchListener)
        _eventDispatcher->removeEventListener(_touchListener);
    _scheduler->unscheduleAllForTarget(this);
    // The tracker is reference counted and can outlive this object, so its link back is cut.
    if (_trackerNode)
        _trackerNode->forgetComponent();
}

// --- life with the owner ---------------------------------------------------------------------------

void ZqComponent::onAdd()
{
    stage::Node* owner = getOwner();
    // The tracker comes first because registerTouchListener ties the listener's drawing-order
    // priority to it.
    if (!_trackerNode->getParent())
        owner->addChild(_trackerNode);
    if (!_touchListener)
        _touchListener = createLis();
    if (_touchListener) {
        // setEnabled may have been called before there was a listener to switch.
        _touchListener->setEnabled(isEnabled());
        registerTouchListener();
    }
    for (const auto& [name, component] : _subComponents)
        owner->addComponent(component);
}

void ZqComponent::onRemove()
{
    stage::Node* owner = getOwner();
    // Subscriptions end with the ownership; after the component is added to a node again they must
    // be made anew.
    _listeners.clear();
    if (_touchListener)
        _eventDispatcher->removeEventListener(_touchListener);
    // While the owner is being destroyed its children are already let go.
    if (_trackerNode->getParent() == owner)
        _trackerNode->removeFromParent();
    // A sub-component that has meanwhile moved to another owner is left there; the map keeps them
    // all for the next onAdd.
    for (const auto& [name, component] : _subComponents)
        if (component->getOwner() == owner)
            owner->removeComponent(component);
}

void ZqComponent::onResume()
{
    _running = true;
    _scheduler->resumeTarget(this);
}

void ZqComponent::onPause()
{
    _running = false;
    _scheduler->pauseTarget(this);
}

void ZqComponent::setEnabled(bool enabled)
{
    Component::setEnabled(enabled);
    if (_touchListener)
        _touchListener->setEnabled(enabled);
    // Overrides each sub-component's own state: one switched off by itself comes on again with
    // this one.
    for (const auto& [name, component] : _subComponents)
        component->setEnabled(enabled);
}

// --- touches -----------------------------------------------------------------------------------------

stage::EventListenerTouchOneByOne* ZqComponent::createLis() { return nullptr; }

void ZqComponent::setTouchPorit(int priority)
{
    // Without a listener the priority is not stored, so the call takes effect only after onAdd has
    // made one.
    if (!_touchListener)
        return;
    _fixedPriority = priority != 0;
    _touchPriority = priority;
    const bool wasRegistered = _touchListener->isRegistered();
    // Taken out first, since registerTouchListener leaves a registered listener as it is.
    _eventDispatcher->removeEventListener(_touchListener);
    if (wasRegistered)
        registerTouchListener();
}

void ZqComponent::registerTouchListener()
{
    if (_touchListener->isRegistered())
        return;
    if (_fixedPriority)
        _eventDispatcher->addEventListenerWithFixedPriority(_touchListener, _touchPriority);
    else
        _eventDispatcher->addEventListenerWithSceneGraphPriority(_touchListener, _trackerNode);
}

// --- subscriptions and events ------------------------------------------------------------------------

void ZqComponent::addListners(const std::string& key, const OperateListner::CallBack& callback)
{
    addListners(OperateListner::create(key, callback));
}

void ZqComponent::addListners(OperateListner* listener)
{
    if (listener)
        _listeners.emplace_back(listener);
}

void ZqComponent::removeListner(OperateListner* listener, bool all)
{
    auto matches = [listener](const RefPtr<OperateListner>& entry) { return entry.get() == listener; };
    if (all) {
        std::erase_if(_listeners, matches);
    } else if (auto it = std::find_if(_listeners.begin(), _listeners.end(), matches); it != _listeners.end()) {
        _listeners.erase(it);
    }
}

void ZqComponent::removeListner(const std::string& key, bool all)
{
    auto matches = [&key](const RefPtr<OperateListner>& entry) { return entry->getKey() == key; };
    if (all) {
        std::erase_if(_listeners, matches);
    } else if (auto it = std::find_if(_listeners.begin(), _listeners.end(), matches); it != _listeners.end()) {
        _listeners.erase(it);
    }
}

void ZqComponent::dispatcherEvent(const std::string& key) { runDispatch(key, nullptr); }

void ZqComponent::dispatcherEventWithData(const std::string& key, const DynAny& data) { runDispatch(key, &data); }

void ZqComponent::runDispatch(const std::string& key, const DynAny* data)
{
    // Tested once per dispatch: a callback that disables the component does not stop the listeners
    // after it.
    if (!isEnabled() || _listeners.empty())
        return;
    // A callback may drop the last reference to this component (by removing it from its owner)
    // or change the subscriptions; the snapshot keeps both this dispatch's listeners and us alive.
    const RefPtr<ZqComponent> self(this);
    const std::vector<RefPtr<OperateListner>> snapshot = _listeners;
    for (const RefPtr<OperateListner>& listener : snapshot) {
        // The listener's own switch is read at its turn, so an earlier callback can still silence
        // it.
        if (!listener->getEnable() || listener->getKey() != key || !listener->getCallBack())
            continue;
        // Without data the listener keeps what an earlier dispatch set.
        if (data)
            listener->setData(*data);
        listener->getCallBack()(this, listener);
    }
}

// --- sub-components ----------------------------------------------------------------------------------

ZqComponent* ZqComponent::getComponent(const std::string& name) const
{
    auto it = _subComponents.find(name);
    return it == _subComponents.end() ? nullptr : it->second.get();
}

void ZqComponent::addComponent(ZqComponent* component)
{
    // Names default to the class name, so a second component of the same class is refused unless
    // renamed first, and it does not reach the owner either.
    if (!component || !_subComponents.try_emplace(component->getName(), component).second)
        return;
    if (getOwner())
        getOwner()->addComponent(component);
}

// --- timers ------------------------------------------------------------------------------------------

void ZqComponent::schedule(const Timer& callback, const std::string& key, float interval, unsigned repeat, float delay)
{
    // Passing !_running starts the timer paused while off stage; onResume then wakes it with the
    // others.
    _scheduler->schedule(callback, this, interval, repeat, delay, !_running, key);
}

void ZqComponent::scheduleOnce(const Timer& callback, const std::string& key, float delay)
{
    // Zero repeats: a single call once the delay is over.
    schedule(callback, key, 0.0f, 0, delay);
}

void ZqComponent::unSchedule(const std::string& key) { _scheduler->unschedule(key, this); }

bool ZqComponent::isSchedule(const std::string& key) const { return _scheduler->isScheduled(key, this); }
