#include "scene/Scene.h"

#include "scene/Director.h"

namespace stage {

Scene* Scene::create() { return makeAutoreleased<Scene>(); }

bool Scene::init()
{
    if (!Node::init())
        return false;
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

}  // namespace stage
