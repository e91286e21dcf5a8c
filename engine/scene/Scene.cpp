/*
 * Builds a node that init() sizes to the director's visible area as it is at that moment,
 * optionally with one child.
 */
#include "scene/Scene.h"

#include "scene/Director.h"

namespace stage {

Scene* Scene::create() { return makeAutoreleased<Scene>(); }

Scene* Scene::createWith(Node* content)
{
    Scene* scene = create();
    if (content)
        scene->addChild(content);
    return scene;
}

bool Scene::init()
{
    if (!Node::init())
        return false;
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

}  // namespace stage
