#pragma once
// Gives each pointer of the shell (the mouse, a touch-screen finger, the virtual pinch finger) a
// small touch id while it is down: the smallest id not in use, so the first finger is 0.

#include <compare>
#include <cstdint>
#include <map>
#include <optional>

namespace festoria {

struct PointerKey {
    enum class Kind { Mouse, MirroredFinger, TouchScreen };
    Kind kind = Kind::Mouse;
    int64_t device = 0, finger = 0;  // the touch screen's ids

    static PointerKey mouse() { return {Kind::Mouse, 0, 0}; }
    static PointerKey mirroredFinger() { return {Kind::MirroredFinger, 0, 0}; }
    static PointerKey touchScreen(int64_t device, int64_t finger) { return {Kind::TouchScreen, device, finger}; }
    auto operator<=>(const PointerKey&) const = default;
};

class FingerSlots {
public:
    // The id for `pointer`, taking a free one if it has none.
    int acquire(const PointerKey& pointer);
    std::optional<int> find(const PointerKey& pointer) const;
    // Frees the pointer's id; returns it.
    std::optional<int> release(const PointerKey& pointer);

private:
    std::map<PointerKey, int> _ids;
};

}  // namespace festoria
