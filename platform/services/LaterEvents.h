#pragma once
// Answers that services give later, on the frame clock: each event runs once, a given time of game
// time after it was asked for (0: in the next frame), unless its owner has gone by then. Events
// asked for in the same frame run in the order they were asked for.

#include <functional>
#include <memory>

namespace festoria::services {

class LaterEvents {
public:
    void after(double seconds, std::function<void()> event);

private:
    // Timers check it, so none runs after its owner is gone.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
    unsigned _asked = 0;
};

}  // namespace festoria::services
