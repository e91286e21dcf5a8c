#pragma once
// The stand-in for a full-screen advertisement (`--ads demo`): a friendly pastel card of our own
// over the whole visible area, which swallows every touch, and closes on a tap or after a few
// seconds, so the game's advertising break can be seen doing its work.

#include "scene/Layer.h"

#include <functional>

namespace festoria::services {

class DemoAdCard : public stage::LayerColor {
public:
    static constexpr float kShowSeconds = 3;
    // Above everything the game puts on a scene (its advertising overlay uses 9999).
    static constexpr int kZOrder = 100000;

    // `closed` runs once, after the card has left its parent.
    static DemoAdCard* create(std::function<void()> closed);

    void onEnter() override;
    // Leaves the parent and reports it (a tap, or the end of its time). Later calls do nothing.
    void close();
    // Leaves the parent without reporting, for an owner that is going away.
    void dismiss();

private:
    bool initWithCloseCallback(std::function<void()> closed);
    void addPanel();
    void addListener();

    std::function<void()> _closed;
    bool _isClosed = false;
};

}  // namespace festoria::services
