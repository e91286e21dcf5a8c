/*
 * Pairs a display's data with its node, and finds out by a runtime cast whether that node is a
 * skin.
 */
#include "armature/DecorativeDisplay.h"

#include "armature/Skin.h"

namespace stage {

DecorativeDisplay* DecorativeDisplay::create(const DisplayData& data, Node* display)
{
    return makeAutoreleased<DecorativeDisplay>(data, display);
}

Skin* DecorativeDisplay::getSkin() const { return dynamic_cast<Skin*>(_display.get()); }

}  // namespace stage
