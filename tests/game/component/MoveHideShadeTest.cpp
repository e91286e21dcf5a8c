// The drag component that swaps a piece's own picture for its "moving" child while dragged.

#include "component/MoveHideShade.h"
#include "component/ZqRect.h"

#include "ComponentEventLog.h"
#include "support/RunningLayer.h"

#include "scene/Node.h"

#include <gtest/gtest.h>

using stage::Node;
using stage::Vec2;

namespace {

// An icon at (100, 100) that springs back when dropped away from the slot on the right.
struct Icon {
    explicit Icon(RunningLayer& scene, const char* childName)
    {
        node = scene.addNode({40, 40}, {0.5f, 0.5f}, {100, 100});
        if (childName) {
            child = scene.addNode({80, 80}, {0.5f, 0.5f}, {20, 20}, node);
            child->setName(childName);
            child->setOpacity(0);
        }
        node->setCascadeOpacityEnabled(true);
        component = MoveHideShade::create();
        component->setMoveType(MOVE_SPRING_BACK);
        component->setTarget(ZqRect::create({400, 0, 100, 300}));
        node->addComponent(component);
    }
    Node* node;
    Node* child = nullptr;
    MoveHideShade* component;
};

TEST(MoveHideShade, WhileDraggedTheMovingPictureShowsAndAfterAMissTheIconShowsAgain)
{
    RunningLayer scene;
    Icon icon(scene, "moving");
    scene.stage().touchDown(0, Vec2{100, 100});
    scene.stage().touchMove(0, Vec2{150, 100});
    EXPECT_FALSE(icon.node->isCascadeOpacityEnabled());
    EXPECT_EQ(icon.node->getOpacity(), 0);
    EXPECT_EQ(icon.child->getOpacity(), 255);
    EXPECT_EQ(icon.child->getDisplayedOpacity(), 255);  // the owner's transparency does not reach it

    scene.stage().touchUp(0, Vec2{150, 100});
    scene.stage().step(11);
    EXPECT_EQ(icon.child->getOpacity(), 255);  // still flying back
    scene.stage().step(1);
    EXPECT_EQ(icon.node->getOpacity(), 255);
    EXPECT_EQ(icon.child->getOpacity(), 0);

    // Dropped on the slot, it keeps showing the moving picture.
    scene.stage().touchDown(0, Vec2{100, 100});
    scene.stage().touchMove(0, Vec2{450, 100});
    scene.stage().touchUp(0, Vec2{450, 100});
    scene.stage().step(30);
    EXPECT_EQ(icon.node->getOpacity(), 0);
    EXPECT_EQ(icon.child->getOpacity(), 255);
}

TEST(MoveHideShade, AnIconMarkedNoShadeHidesWhileDraggedAndFadesBackIn)
{
    RunningLayer scene;
    Icon icon(scene, "noshade");
    scene.stage().touchDown(0, Vec2{100, 100});
    scene.stage().touchMove(0, Vec2{150, 100});
    EXPECT_EQ(icon.node->getOpacity(), 0);
    EXPECT_EQ(icon.child->getOpacity(), 0);  // not a picture of its own: left alone
    scene.stage().touchUp(0, Vec2{150, 100});
    scene.stage().step(12);  // back at its start
    scene.stage().step(4);
    EXPECT_GT(icon.node->getOpacity(), 0);
    EXPECT_LT(icon.node->getOpacity(), 255);
    scene.stage().step(5);
    EXPECT_EQ(icon.node->getOpacity(), 255);
}

TEST(MoveHideShade, AnIconWithNeitherChildKeepsItsLook)
{
    RunningLayer scene;
    Icon icon(scene, "other");
    scene.stage().touchDown(0, Vec2{100, 100});
    scene.stage().touchMove(0, Vec2{150, 100});
    EXPECT_TRUE(icon.node->isCascadeOpacityEnabled());
    EXPECT_EQ(icon.node->getOpacity(), 255);
    scene.stage().touchUp(0, Vec2{150, 100});
    scene.stage().step(30);
    EXPECT_EQ(icon.node->getOpacity(), 255);
    EXPECT_EQ(icon.child->getOpacity(), 0);
}

}  // namespace
