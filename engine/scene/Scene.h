#pragma once
// The root of what the director shows: a node the size of the visible design area.

#include "scene/Node.h"

namespace stage {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

}  // namespace stage
