#pragma once
// The order in which the listeners of one kind hear an event.

#include "core/RefPtr.h"
#include "input/EventListener.h"

#include <vector>

namespace stage {

// Negative fixed priorities first (lower first), then scene-graph listeners with the node drawn
// on top first, then positive fixed priorities (lower first). `listeners` is in the order they
// were added, which breaks ties (several listeners of one node, equal fixed priorities).
// Paused listeners are left out. The drawing order is computed afresh: nodes do not report
// z-order changes, and a walk over the listening trees is cheap next to a frame.
std::vector<RefPtr<EventListener>> dispatchOrder(const std::vector<RefPtr<EventListener>>& listeners);

}  // namespace stage
