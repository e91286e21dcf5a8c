/*
 * Builds autoreleased subscriptions, either blank or already holding a key and callback; whoever
 * keeps one must retain it.
 */
#include "component/OperateListner.h"

OperateListner* OperateListner::create() { return stage::makeAutoreleased<OperateListner>(); }

OperateListner* OperateListner::create(const std::string& key, const CallBack& callback)
{
    OperateListner* listener = create();
    listener->setKey(key);
    listener->setCallBack(callback);
    return listener;
}
