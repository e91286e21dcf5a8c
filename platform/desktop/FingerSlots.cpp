/*
 * Hands out touch ids from a single map, where an id counts as in use exactly as long as its
 * pointer's entry exists.
 */
#include "desktop/FingerSlots.h"

#include <set>

namespace festoria {

int FingerSlots::acquire(const PointerKey& pointer)
{
    if (auto id = find(pointer))
        return *id;
    std::set<int> used;
    for (const auto& entry : _ids)
        used.insert(entry.second);
    // With ids 0 and 2 taken, the loop stops at 1.
    int id = 0;
    while (used.count(id))
        ++id;
    _ids[pointer] = id;
    return id;
}

std::optional<int> FingerSlots::find(const PointerKey& pointer) const
{
    auto it = _ids.find(pointer);
    if (it == _ids.end())
        return std::nullopt;
    return it->second;
}

std::optional<int> FingerSlots::release(const PointerKey& pointer)
{
    auto id = find(pointer);
    _ids.erase(pointer);
    return id;
}

}  // namespace festoria
