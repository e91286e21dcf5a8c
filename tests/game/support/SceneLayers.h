#pragma once
// Finding a scene's layers by their game class.

#include "scene/Node.h"
#include "scene/Scene.h"

// The first direct child of `scene` of type T, or null (also for no scene).
template <class T>
T* childOf(stage::Scene* scene)
{
    if (!scene)
        return nullptr;
    for (stage::Node* child : scene->getChildren())
        if (auto* found = dynamic_cast<T*>(child))
            return found;
    return nullptr;
}
