/*
 * Keeps a bone's displays and the index of the shown one, which is -1 or a place in the list.
 * Nodes join the bone as children when added and leave it when replaced or removed. Choices from
 * the game and from keyframes set the same index, but a forced choice shuts the keyframes out.
 */
#include "armature/DisplayManager.h"

#include "armature/Bone.h"
#include "core/Log.h"

namespace stage {

DecorativeDisplay* DisplayManager::getDecorativeDisplayByIndex(int index) const
{
    return index >= 0 && index < static_cast<int>(_displays.size()) ? _displays[index].get() : nullptr;
}

Node* DisplayManager::getDisplayRenderNode() const
{
    DecorativeDisplay* current = getCurrentDecorativeDisplay();
    return current ? current->getDisplay() : nullptr;
}

void DisplayManager::changeDisplayWithIndex(int index, bool force)
{
    if (index >= static_cast<int>(_displays.size())) {
        STAGE_LOG_WARN("armature: bone %s has no display %d", _bone.getName().c_str(), index);
        return;
    }
    _current = index < 0 ? -1 : index;
    _forced = force;
}

void DisplayManager::changeDisplayFromMovement(int index)
{
    if (!_forced && index < static_cast<int>(_displays.size()))
        _current = index < 0 ? -1 : index;
}

bool DisplayManager::addDisplay(const DisplayData& data, Node* display, int index)
{
    // A node can have only one parent, so a placed one is turned down before anything changes.
    if (!display || display->getParent()) {
        STAGE_LOG_WARN("armature: bone %s refuses a display that is already placed elsewhere",
                       _bone.getName().c_str());
        return false;
    }
    RefPtr<DecorativeDisplay> entry = DecorativeDisplay::create(data, display);
    _bone.addChild(display);
    if (index >= 0 && index < static_cast<int>(_displays.size())) {
        // The index stays as it was, so if this entry was being shown, its replacement is shown at
        // once.
        detach(*_displays[index]);
        _displays[index] = entry;
    } else {
        _displays.push_back(entry);
    }
    return true;
}

void DisplayManager::removeDisplay(int index)
{
    if (!getDecorativeDisplayByIndex(index))
        return;
    detach(*_displays[index]);
    _displays.erase(_displays.begin() + index);
    // Keeps the same entry shown after the list closes up: showing 2 and removing 0 leaves 1.
    if (_current == index)
        _current = -1;
    else if (_current > index)
        --_current;
}

void DisplayManager::detach(DecorativeDisplay& display) { _bone.removeChild(display.getDisplay(), true); }

}  // namespace stage
