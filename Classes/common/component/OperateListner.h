#pragma once
// One subscription to a component's events: the event name, what to call, and the data of the
// event being dispatched, which the callback reads from the listener it is given.

#include "component/DynAny.h"

#include "core/Ref.h"

#include <functional>
#include <string>

class ZqComponent;

class OperateListner : public stage::Ref {
public:
    using CallBack = std::function<void(ZqComponent* component, OperateListner* listener)>;

    static OperateListner* create();
    static OperateListner* create(const std::string& key, const CallBack& callback);

    virtual const CallBack& getCallBack() const { return _callback; }
    virtual void setCallBack(const CallBack& callback) { _callback = callback; }
    virtual const std::string& getKey() const { return _key; }
    virtual void setKey(const std::string& key) { _key = key; }
    // A disabled listener is skipped by dispatches.
    virtual bool getEnable() const { return _enable; }
    virtual void setEnable(bool enable) { _enable = enable; }
    virtual bool init() { return true; }

    const DynAny& getData() const { return _data; }
    void setData(const DynAny& data) { _data = data; }

    OperateListner() = default;  // use create()

private:
    std::string _key;
    CallBack _callback;
    bool _enable = true;
    DynAny _data;
};
