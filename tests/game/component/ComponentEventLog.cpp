/*
 * Keeps the events of one component in the order they were dispatched, each as its key plus the
 * data it carried. The constructor subscribes one callback per touch event name, and the queries
 * then filter the growing list by name.
 */
#include "ComponentEventLog.h"

#include <algorithm>

ComponentEventLog::ComponentEventLog(ZqComponent* component)
{
    // Each callback holds `this`, so the log must stay at one address for as long as the component
    // can dispatch.
    for (const char* name : {ComponentTouchBegan, ComponentTouchMove, ComponentTouchMoveStand, ComponentTouchMoveALL,
                             ComponentTouchMoveInRect, ComponentTouchEnd, ComponentTouchCancle})
        component->addListners(name, [this](ZqComponent*, OperateListner* listener) {
            _entries.push_back({listener->getKey(), listener->getData()});
        });
}

std::vector<std::string> ComponentEventLog::names() const
{
    std::vector<std::string> names;
    for (const Entry& entry : _entries)
        names.push_back(entry.name);
    return names;
}

int ComponentEventLog::count(const std::string& name) const
{
    return static_cast<int>(std::count_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.name == name; }));
}

std::vector<stage::Vec2> ComponentEventLog::points(const std::string& name) const
{
    std::vector<stage::Vec2> points;
    // An event of that name without a Vec2 is skipped, so the result can be shorter than
    // count(name).
    for (const Entry& entry : _entries)
        if (entry.name == name && entry.data.get<stage::Vec2>())
            points.push_back(*entry.data.get<stage::Vec2>());
    return points;
}

std::vector<int> ComponentEventLog::ints(const std::string& name) const
{
    std::vector<int> ints;
    for (const Entry& entry : _entries)
        if (entry.name == name && entry.data.get<int>())
            ints.push_back(*entry.data.get<int>());
    return ints;
}
