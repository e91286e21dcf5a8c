/*
 * Hands each event to the director's scheduler as a timer with its own key, later-1, later-2 and
 * so on, so waiting events do not share one.
 */
#include "services/LaterEvents.h"

#include "scene/Director.h"
#include "time/Scheduler.h"

#include <string>

namespace festoria::services {

void LaterEvents::after(double seconds, std::function<void()> event)
{
    const std::weak_ptr<int> alive = _alive;
    stage::Director::getInstance()->getScheduler()->schedule(
        [alive, event = std::move(event)](float) {
            if (!alive.expired())
                event();
        },
        _alive.get(), 0, 0, static_cast<float>(seconds), false, "later-" + std::to_string(++_asked));
}

}  // namespace festoria::services
