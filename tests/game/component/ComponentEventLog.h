#pragma once
// Writes down every event a component dispatches, with the data it carried, for tests that drive
// components with real fingers.

#include "component/ZqComponent.h"

#include "core/Math.h"

#include <string>
#include <vector>

class ComponentEventLog {
public:
    struct Entry {
        std::string name;
        DynAny data;
    };

    // Subscribes to every touch event name of `component`.
    explicit ComponentEventLog(ZqComponent* component);

    const std::vector<Entry>& entries() const { return _entries; }
    std::vector<std::string> names() const;
    int count(const std::string& name) const;
    // The points (or ints) carried by every event of that name, in order.
    std::vector<stage::Vec2> points(const std::string& name) const;
    std::vector<int> ints(const std::string& name) const;
    void clear() { _entries.clear(); }

private:
    std::vector<Entry> _entries;
};
