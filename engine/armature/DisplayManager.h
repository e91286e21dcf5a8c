#pragma once
// A bone's display list and which entry it shows (one at a time; -1 shows none). The display
// nodes are children of the bone, so they live and go on stage with it.

#include "armature/DecorativeDisplay.h"
#include "core/RefPtr.h"

#include <vector>

namespace stage {

class Bone;
class Node;

class DisplayManager {
public:
    explicit DisplayManager(Bone& bone) : _bone(bone) {}
    DisplayManager(const DisplayManager&) = delete;
    DisplayManager& operator=(const DisplayManager&) = delete;

    const std::vector<RefPtr<DecorativeDisplay>>& getDecorativeDisplayList() const { return _displays; }
    DecorativeDisplay* getDecorativeDisplayByIndex(int index) const;  // null outside the list
    DecorativeDisplay* getCurrentDecorativeDisplay() const { return getDecorativeDisplayByIndex(_current); }
    int getCurrentDisplayIndex() const { return _current; }
    // The node drawn now; null when the bone shows nothing.
    Node* getDisplayRenderNode() const;

    // -1 shows nothing; an index past the list is ignored (with a log line). `force` keeps the
    // choice against the movements' keyframes until a change without it.
    void changeDisplayWithIndex(int index, bool force);
    // A keyframe's display change; ignored while a forced choice holds.
    void changeDisplayFromMovement(int index);
    bool isForceChangeDisplay() const { return _forced; }

    // Replaces the display at `index`, or appends it for any index outside the list. A display
    // node that already has a parent is refused (false, with a log line).
    bool addDisplay(const DisplayData& data, Node* display, int index);
    void removeDisplay(int index);

private:
    void detach(DecorativeDisplay& display);

    Bone& _bone;
    std::vector<RefPtr<DecorativeDisplay>> _displays;
    int _current = -1;
    bool _forced = false;
};

}  // namespace stage
