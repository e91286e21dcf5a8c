#pragma once
// Numbers never handed out twice in a run: they tell states of objects apart even when a new
// object is made where a freed one lay.

#include <atomic>
#include <cstdint>

namespace stage {

inline uint64_t nextUniqueStamp()
{
    static std::atomic<uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace stage
