/*
 * Tests how a node tree converts coordinates, orders its children, runs lifecycle hooks and
 * components, passes down opacity and colour, and searches by name. LoggingNode and
 * LoggingComponent append their hook calls to a Log owned by the test, so one vector holds the
 * calls of several objects in the order they happened, and comparing it whole also catches extra
 * calls. Where hooks matter, the test calls onEnter() and onExit() on the top node itself to put
 * the tree on or off stage.
 */
#include "SceneTestSupport.h"

#include "scene/Component.h"
#include "scene/Node.h"

#include <string>
#include <vector>

namespace stage {
namespace {

using namespace scenetest;
using Log = std::vector<std::string>;

// Logs "<name>.<hook>" as each hook is called (before passing it on to its children) and each draw.
class LoggingNode : public Node {
public:
    // The log is set before the node is handed out, because record() uses _log unchecked.
    static LoggingNode* create(const std::string& name, Log* log)
    {
        auto* node = makeAutoreleased<LoggingNode>();
        node->setName(name);
        node->_log = log;
        return node;
    }
    void onEnter() override { record("onEnter"); Node::onEnter(); }
    void onEnterTransitionDidFinish() override { record("onEnterTransitionDidFinish"); Node::onEnterTransitionDidFinish(); }
    void onExitTransitionDidStart() override { record("onExitTransitionDidStart"); Node::onExitTransitionDidStart(); }
    void onExit() override { record("onExit"); Node::onExit(); }
    void cleanup() override { record("cleanup"); Node::cleanup(); }
    void draw(Renderer&, const AffineTransform&) override { record("draw"); }

private:
    void record(const char* what) { _log->push_back(getName() + "." + what); }
    Log* _log = nullptr;
};

// The hooks only log and do not call Component's versions, so the owner that getOwner() reports
// cannot depend on them.
class LoggingComponent : public Component {
public:
    static LoggingComponent* create(const std::string& name, Log* log)
    {
        auto* component = makeAutoreleased<LoggingComponent>();
        component->setName(name);
        component->_log = log;
        return component;
    }
    void onAdd() override { record("onAdd"); }
    void onRemove() override { record("onRemove"); }
    void onEnter() override { record("onEnter"); }
    void onExit() override { record("onExit"); }

protected:
    // Lets a subclass with its own create() supply the log, which is private here; without it the
    // first hook would go through a null pointer.
    void setLog(Log* log) { _log = log; }

private:
    void record(const char* what) { _log->push_back(getName() + "." + what); }
    Log* _log = nullptr;
};

using NodeTest = SceneTest;

// One node setup and a point that must convert both ways. The position places the anchor point, or
// the lower-left corner when ignoreAnchor is set; scale and rotation work about the anchor in both
// cases.
struct Placement {
    const char* what;
    Vec2 position, anchor;
    Size size;
    float scale = 1, rotation = 0;  // degrees clockwise
    bool ignoreAnchor = false;
    Vec2 nodePoint, worldPoint;  // nodePoint (lower-left origin) lands on worldPoint
};

TEST_F(NodeTest, NodeAndWorldSpacesConvertUnderAnchorsScaleAndRotation)
{
    // A clockwise quarter turn takes an offset (x, y) to (y, -x). In the case turned about the
    // anchor, the anchor is (25, 20) in points, so node point (0, 0) has the offset (-25, -20),
    // which turns to (-20, 25) and lands on (80, 225). With the anchor ignored the pivot sits at
    // (125, 220) instead, which gives (105, 245).
    const Placement cases[] = {
        {"plain", {100, 200}, {0, 0}, {50, 40}, 1, 0, false, {5, 6}, {105, 206}},
        {"centre anchor", {100, 200}, {0.5f, 0.5f}, {50, 40}, 1, 0, false, {0, 0}, {75, 180}},
        {"scaled about the anchor", {100, 200}, {0.5f, 0.5f}, {50, 40}, 2, 0, false, {0, 0}, {50, 160}},
        {"turned clockwise", {100, 200}, {0, 0}, {50, 40}, 1, 90, false, {10, 0}, {100, 190}},
        {"turned about the anchor", {100, 200}, {0.5f, 0.5f}, {50, 40}, 1, 90, false, {0, 0}, {80, 225}},
        {"anchor ignored", {100, 200}, {0.5f, 0.5f}, {50, 40}, 1, 0, true, {50, 40}, {150, 240}},
        {"anchor ignored, still the pivot", {100, 200}, {0.5f, 0.5f}, {50, 40}, 1, 90, true, {0, 0}, {105, 245}},
    };
    for (const Placement& c : cases) {
        SCOPED_TRACE(c.what);
        Node* node = Node::create();
        node->setPosition(c.position);
        node->setAnchorPoint(c.anchor);
        node->setContentSize(c.size);
        node->setScale(c.scale);
        node->setRotation(c.rotation);
        node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        // The AR conversions measure node points from the anchor, not from the lower-left corner.
        // In a 50 × 40 node with a centre anchor, (0, 0) is therefore passed as (-25, -20) and
        // must reach the same world point.
        const Vec2 anchor = node->getAnchorPointInPoints();
        EXPECT_TRUE(node->convertToWorldSpace(c.nodePoint).fuzzyEquals(c.worldPoint, 1e-3f));
        EXPECT_TRUE(node->convertToNodeSpace(c.worldPoint).fuzzyEquals(c.nodePoint, 1e-3f));
        EXPECT_TRUE(node->convertToWorldSpaceAR(c.nodePoint - anchor).fuzzyEquals(c.worldPoint, 1e-3f));
        EXPECT_TRUE(node->convertToNodeSpaceAR(c.worldPoint).fuzzyEquals(c.nodePoint - anchor, 1e-3f));
    }
}

TEST_F(NodeTest, NestedTransformsComposeFromTheParentDown)
{
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    parent->setRotation(90);
    Node* child = Node::create();
    child->setPosition(10, 0);
    child->setScale(2);
    parent->addChild(child);
    // (1, 0) in the child is (12, 0) in the parent, which the clockwise turn points down.
    EXPECT_TRUE(child->convertToWorldSpace({1, 0}).fuzzyEquals({100, 88}, 1e-3f));
    EXPECT_TRUE(child->convertToNodeSpace({100, 88}).fuzzyEquals({1, 0}, 1e-3f));
}

TEST_F(NodeTest, BoundingBoxesCoverTheTransformedContent)
{
    Node* node = Node::create();
    node->setContentSize({50, 40});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(100, 200);
    node->setScale(2);
    // Twice 50 × 40 is 100 × 80, centred on (100, 200), so the origin is (50, 160).
    EXPECT_EQ(node->getBoundingBox(), Rect(50, 160, 100, 80));
    node->setScale(1);
    node->setRotation(90);
    const Rect box = node->getBoundingBox();
    // A quarter turn swaps the sides to 40 × 50, so the box starts at (100 - 20, 200 - 25). The
    // comparison is approximate because the turn is computed in floating point.
    EXPECT_TRUE(box.origin.fuzzyEquals({80, 175}, 1e-3f));
    EXPECT_NEAR(box.size.width, 40, 1e-3f);
    EXPECT_NEAR(box.size.height, 50, 1e-3f);
}

TEST_F(NodeTest, EqualZOrdersKeepArrivalOrderAndReorderingArrivesAnew)
{
    Log log;
    Node* root = Node::create();
    // The first element fixes the pair type, so the others can be plain braces. root is never
    // entered, so adding these nodes logs no hooks and the log compared below holds only draws.
    for (auto [name, z] : {std::pair{"a", 0}, {"b", 0}, {"c", -1}, {"d", 0}, {"e", 2}})
        root->addChild(LoggingNode::create(name, &log), z);
    auto order = [&] {
        std::string names;
        for (Node* child : root->getChildren())
            names += child->getName();
        return names;
    };
    EXPECT_EQ(order(), "cabde");
    // The z order stays 0, yet the call still moves a behind its equals b and d.
    root->reorderChild(root->getChildByName("a"), 0);
    EXPECT_EQ(order(), "cbdae");
    // The names read the same as before but for a new reason: e now ties with the others at 0 and
    // is last because it arrived last.
    root->getChildByName("e")->setLocalZOrder(0);
    EXPECT_EQ(order(), "cbdae");  // e arrives after a

    // Drawing follows the same order.
    root->visit();
    EXPECT_EQ(log, (Log{"c.draw", "b.draw", "d.draw", "a.draw", "e.draw"}));
}

TEST_F(NodeTest, AddingAndRemovingOnARunningParentRunsTheHooksInOrder)
{
    Log log;
    Node* root = Node::create();
    root->onEnter();
    // The test's own reference keeps the child alive while it is removed and added again.
    RefPtr<LoggingNode> child = LoggingNode::create("child", &log);
    child->addChild(LoggingNode::create("grandchild", &log));

    root->addChild(child);
    // Each hook runs through the whole subtree, parent first, before the next hook starts.
    EXPECT_EQ(log, (Log{"child.onEnter", "grandchild.onEnter", "child.onEnterTransitionDidFinish",
                        "grandchild.onEnterTransitionDidFinish"}));
    EXPECT_TRUE(child->isRunning());

    log.clear();
    // Passing false skips cleanup(). The later call that leaves the argument out does run it,
    // after both exit hooks.
    root->removeChild(child, false);
    EXPECT_EQ(log, (Log{"child.onExitTransitionDidStart", "grandchild.onExitTransitionDidStart", "child.onExit",
                        "grandchild.onExit"}));
    EXPECT_FALSE(child->isRunning());

    root->addChild(child);
    // Cleared after the add, so that only the hooks of the removal are compared.
    log.clear();
    root->removeChild(child);
    EXPECT_EQ(log, (Log{"child.onExitTransitionDidStart", "grandchild.onExitTransitionDidStart", "child.onExit",
                        "grandchild.onExit", "child.cleanup", "grandchild.cleanup"}));

    // Off stage, adding and removing run no hooks.
    root->onExit();
    log.clear();
    root->addChild(child);
    root->removeChild(child, false);
    EXPECT_TRUE(log.empty());
}

TEST_F(NodeTest, ComponentsFollowTheirNodeAndAreFoundByName)
{
    Log log;
    Node* node = Node::create();
    node->onEnter();
    LoggingComponent* audio = LoggingComponent::create("Audio", &log);
    ASSERT_TRUE(node->addComponent(audio));
    // The node is already running, so the component is entered right after it is added.
    EXPECT_EQ(log, (Log{"Audio.onAdd", "Audio.onEnter"}));
    EXPECT_EQ(audio->getOwner(), node);
    EXPECT_FALSE(node->addComponent(LoggingComponent::create("Audio", &log)));  // the name is taken
    EXPECT_FALSE(node->addComponent(audio));
    EXPECT_EQ(node->getComponent("Audio"), audio);
    EXPECT_EQ(node->getComponent("Other"), nullptr);

    log.clear();
    node->onExit();
    node->onEnter();
    EXPECT_EQ(log, (Log{"Audio.onExit", "Audio.onEnter"}));

    log.clear();
    // The extra reference lets the owner be read after the node has dropped the component.
    RefPtr<Component> kept = audio;
    EXPECT_TRUE(node->removeComponent("Audio"));
    EXPECT_EQ(log, (Log{"Audio.onExit", "Audio.onRemove"}));
    EXPECT_EQ(kept->getOwner(), nullptr);
    EXPECT_FALSE(node->removeComponent("Audio"));
    node->onExit();
}

// A component that lets go of a partner component of the same node when it is removed.
class PartnerComponent : public LoggingComponent {
public:
    static PartnerComponent* create(const std::string& name, const std::string& partner, Log* log)
    {
        auto* component = makeAutoreleased<PartnerComponent>();
        component->setName(name);
        component->setLog(log);
        component->_partner = partner;
        return component;
    }
    // Logging comes first, so this component's entry precedes its partner's. getOwner() is used
    // unchecked, so the node has to remain the owner while this hook runs.
    void onRemove() override
    {
        LoggingComponent::onRemove();
        getOwner()->removeComponent(_partner);
    }

private:
    std::string _partner;
};

TEST_F(NodeTest, ComponentsRemovingEachOtherWhileTheirNodeIsFreedAreEachRemovedOnce)
{
    Log log;
    Node* node = Node::create();
    node->addComponent(PartnerComponent::create("first", "second", &log));
    node->addComponent(PartnerComponent::create("second", "first", &log));
    // Drops the entries made by adding. The node was never entered, so no onExit is expected below
    // either.
    log.clear();
    // Draining the pool frees the node. The hook of first removes second, whose own hook asks for
    // first again; first is already on its way out and must not get a second onRemove.
    pool.drain();
    EXPECT_EQ(log, (Log{"first.onRemove", "second.onRemove"}));
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyFromCascadingParents)
{
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    parent->setOpacity(128);
    parent->setColor({255, 128, 0});
    EXPECT_EQ(child->getDisplayedOpacity(), 255);  // cascading is off by default

    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    child->setOpacity(128);
    // The child's own 128 is scaled by the parent's: 128 × 128 / 255 is about 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{255, 128, 0}));
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);  // the child does not cascade

    child->setCascadeOpacityEnabled(true);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
    Node* late = Node::create();
    // A node added late takes on the cascaded opacity on being added, with no setter called
    // afterwards.
    child->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 64);

    // The child falls back to its own 128. The grandchild follows, since the child still cascades:
    // 255 × 128 / 255 = 128.
    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 128);
}

TEST_F(NodeTest, FindNodeByNameSearchesDepthFirstInDrawingOrder)
{
    Node* root = Node::create();
    root->setName("root");
    Node* front = Node::create();
    Node* back = Node::create();
    root->addChild(front, 1, "front");
    root->addChild(back, 0, "back");
    Node* inFront = Node::create();
    Node* inBack = Node::create();
    front->addChild(inFront, 0, "target");
    back->addChild(inBack, 0, "target");
    Node* sibling = Node::create();
    root->addChild(sibling, 0, "target");

    // The search begins with the node it is called on, before its children.
    EXPECT_EQ(root->findNodeByName("root"), root);
    // "back" draws before "front" and before the later sibling, and its subtree comes first.
    EXPECT_EQ(root->findNodeByName("target"), inBack);
    EXPECT_EQ(front->findNodeByName("target"), inFront);
    EXPECT_EQ(root->findNodeByName("absent"), nullptr);
}

}  // namespace
}  // namespace stage
