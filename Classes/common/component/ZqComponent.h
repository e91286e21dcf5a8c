#pragma once
// The base of the game's components: a named engine component (its name is its class name) that
// reports what happens to its owner as named events to subscribed OperateListners, owns a touch
// listener made by the subclass, carries sub-components along to its owner, and runs timers that
// sleep while the owner is off stage. Create one with X::createObject() or by class name through
// DynObject::createDynObject("X"), then add it to a node with addComponent.

#include "component/ComponentTouchEvents.h"
#include "component/DynAny.h"
#include "component/OperateListner.h"

#include "DynObject.h"

#include "core/RefPtr.h"
#include "scene/Component.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace stage {
class EventDispatcher;
class EventListenerTouchOneByOne;
class Scheduler;
}  // namespace stage

class ComponentTrackerNode;

class ZqComponent : public stage::Component, public DynObject {
    DYN_DECLARE_CLASS(ZqComponent)
public:
    using Timer = std::function<void(float)>;

    static ZqComponent* create();
    bool init() override;
    ~ZqComponent() override;

    // The owner entered the stage: timers run again.
    virtual void onResume();
    // The owner left the stage: timers wait.
    virtual void onPause();
    // Hears touches at this fixed priority instead of the owner's drawing order (0: the drawing
    // order again).
    virtual void setTouchPorit(int priority);
    // Subscriptions, called in the order they were made; the component keeps each listener.
    virtual void addListners(const std::string& key, const OperateListner::CallBack& callback);
    virtual void addListners(OperateListner* listener);
    // The first occurrence, or all of them.
    virtual void removeListner(OperateListner* listener, bool all = false);
    virtual void removeListner(const std::string& key, bool all = false);
    // Calls every enabled listener of `key` (with a copy of `data` as its data). Nothing happens
    // while the component is disabled. Listeners added or removed meanwhile count from the next
    // dispatch on.
    virtual void dispatcherEvent(const std::string& key);
    virtual void dispatcherEventWithData(const std::string& key, const DynAny& data);
    // The touch listener, made when the component first gets an owner; none for the base.
    virtual stage::EventListenerTouchOneByOne* createLis();

    // Also switches the touch listener and the sub-components.
    void setEnabled(bool enabled) override;
    void onAdd() override;
    void onRemove() override;

    // Components that go with this one to its owner, by component name.
    ZqComponent* getComponent(const std::string& name) const;
    // Does nothing when one of that name is there already.
    void addComponent(ZqComponent* component);

    // Timers with this component as target, one per key; made while the owner is off stage, they
    // wait until it enters.
    void schedule(const Timer& callback, const std::string& key, float interval, unsigned repeat, float delay);
    void scheduleOnce(const Timer& callback, const std::string& key, float delay);
    void unSchedule(const std::string& key);
    bool isSchedule(const std::string& key) const;

    bool isRunning() const { return _running; }
    stage::EventListenerTouchOneByOne* getTouchListener() const { return _touchListener.get(); }

    ZqComponent();  // use create()

private:
    void registerTouchListener();
    void runDispatch(const std::string& key, const DynAny* data);

    stage::RefPtr<stage::EventListenerTouchOneByOne> _touchListener;
    stage::RefPtr<stage::EventDispatcher> _eventDispatcher;
    stage::RefPtr<stage::Scheduler> _scheduler;
    stage::RefPtr<ComponentTrackerNode> _trackerNode;
    std::map<std::string, stage::RefPtr<ZqComponent>> _subComponents;
    std::vector<stage::RefPtr<OperateListner>> _listeners;
    bool _running = false;
    bool _fixedPriority = false;
    int _touchPriority = 0;
};
