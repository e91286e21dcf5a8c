/*
 * Makes plain components that start out in the autorelease pool.
 */
#include "scene/Component.h"

namespace stage {

Component* Component::create() { return makeAutoreleased<Component>(); }

}  // namespace stage
