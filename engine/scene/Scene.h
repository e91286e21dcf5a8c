#pragma once
// The root of what the director shows: a node the size of the visible design area.

#include "scene/Node.h"

namespace stage {

class Scene : public Node {
public:
    static Scene* create();
    // A new scene holding `content` (at local z-order 0) when there is any: how a scene layer
    // is put on screen.
    static Scene* createWith(Node* content);
    bool init() override;
};

}  // namespace stage
