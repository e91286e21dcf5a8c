// Who hears a touch first: the node drawn on top, with fixed priorities around the scene graph.

#include "InputFixture.h"

#include <cctype>
#include <map>

namespace stage::testing {
namespace {

// The parent is looked up by name while the tree is built, so it must come earlier in the list.
// The z value ranks a node among its siblings only.
struct NodeSpec {
    std::string name, parent;
    int z;
};

// A node may be named more than once in listeners, and then it has as many listeners and appears
// as often in expected.
struct OrderCase {
    const char* what;
    std::vector<NodeSpec> tree;          // in order of adding; parent "root" is the scene
    std::vector<std::string> listeners;  // nodes whose listeners are added, in this order
    Log expected;                        // who hears a touch, first to last
};

// GoogleTest finds this by its argument's namespace and prints the name of the case. Without it a
// failure would show the raw bytes of the struct.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.what; }

class DispatchOrderTest : public InputFixture, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(DispatchOrderTest, TopmostDrawnNodeHearsFirst)
{
    const OrderCase& c = GetParam();
    // The scene is entered first, so "root" works as a parent and as a listener's node. An unknown
    // name makes at() throw instead of quietly adding a null node.
    std::map<std::string, Node*> nodes{{"root", root.get()}};
    for (const NodeSpec& spec : c.tree)
        nodes[spec.name] = addNode(nodes.at(spec.parent), spec.name, spec.z);
    for (const std::string& name : c.listeners)
        listenOneByOne(nodes.at(name), false, true);

    // In all the cases each listener is expected to hear this one touch, so the log shows the
    // complete order.
    send(Code::BEGAN, fingerAt({10, 10}));

    Log expected;
    for (const std::string& name : c.expected)
        expected.push_back(name + " began");
    EXPECT_EQ(heard, expected);
}

// A node is drawn after its children with negative z and before the others; siblings go by z and
// then by arrival. Touches run through that order backwards. In the case with p, the drawing order
// is n, ng, p, c, so c hears first, then p, ng and n. The z of 5 on ng counts only under n and
// does not lift it above p.
INSTANTIATE_TEST_SUITE_P(
    Trees, DispatchOrderTest,
    ::testing::Values(
        OrderCase{"equal z: the later arrival is on top",
                  {{"a", "root", 0}, {"b", "root", 0}, {"c", "root", 0}},
                  {"a", "b", "c"},
                  {"c", "b", "a"}},
        OrderCase{"the order of adding listeners does not matter",
                  {{"a", "root", 0}, {"b", "root", 0}, {"c", "root", 0}},
                  {"c", "a", "b"},
                  {"c", "b", "a"}},
        OrderCase{"higher z beats later arrival",
                  {{"a", "root", 2}, {"b", "root", 0}, {"c", "root", 1}},
                  {"a", "b", "c"},
                  {"a", "c", "b"}},
        OrderCase{"negative z children lie under their parent, with their own subtree",
                  {{"p", "root", 0}, {"n", "p", -1}, {"ng", "n", 5}, {"c", "p", 1}},
                  {"n", "ng", "c", "p"},
                  {"c", "p", "ng", "n"}},
        OrderCase{"a high z deep in an earlier sibling stays under a later sibling",
                  {{"s1", "root", 0}, {"s1c", "s1", 100}, {"s2", "root", 0}},
                  {"s1c", "s1", "s2"},
                  {"s2", "s1c", "s1"}},
        OrderCase{"the scene itself lies between its negative and other children",
                  {{"a", "root", 0}, {"n", "root", -3}},
                  {"root", "a", "n"},
                  {"a", "root", "n"}},
        OrderCase{"listeners of one node keep their order of adding",
                  {{"a", "root", 0}, {"b", "root", 1}},
                  {"a", "b", "a"},
                  {"b", "a", "a"}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) {
        // Test names may not contain spaces or punctuation, so these become underscores: "equal z:
        // the" turns into "equal_z__the". Two descriptions must not end up the same, as names in a
        // suite have to be unique.
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

using DispatchPriorityTest = InputFixture;

TEST_F(DispatchPriorityTest, DrawingOrderIsTakenAtDispatchTime)
{
    Node* a = addNode(root, "a");
    Node* b = addNode(root, "b");
    listenOneByOne(a, false, true);
    listenOneByOne(b, false, true);

    // The change comes after both listeners were added, so an order fixed at that time would still
    // put b first.
    a->setLocalZOrder(1);  // a now on top
    send(Code::BEGAN, fingerAt({10, 10}, 0));
    // Moving b under a new parent that is drawn above a.
    RefPtr<Node> keep(b);
    // Removal drops the parent's reference, and the RefPtr above keeps the node alive until it has
    // a new parent. Passing false skips the cleanup, and the listener goes on hearing touches
    // after the move.
    b->removeFromParentAndCleanup(false);
    // The new parent has z 2 and a has z 1, so b is now drawn above a although its own z is still
    // 0.
    addNode(root, "front", 2)->addChild(b);
    send(Code::BEGAN, fingerAt({10, 10}, 1));

    // The first touch goes to a and then b, the second to b and then a.
    EXPECT_EQ(heard, (Log{"a began", "b began", "b began", "a began"}));
}

TEST_F(DispatchPriorityTest, NegativeFixedBeforeSceneGraphAndPositiveAfterLowerFirst)
{
    // The name is captured by copy because the listener is called after this lambda has returned.
    // A fixed-priority listener has no node, so the current target must be null. Returning false
    // declines the touch, which lets the later listeners hear it.
    auto fixed = [this](const std::string& name, int priority) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this, name](Touch*, Event* event) {
            EXPECT_EQ(event->getCurrentTarget(), nullptr);
            heard.push_back(name);
            return false;
        };
        dispatcher()->addEventListenerWithFixedPriority(listener, priority);
    };
    // The priorities are added out of order and mixed with the scene graph listeners, so the
    // result must come from sorting. The two with priority 1 keep their order of adding.
    fixed("+3", 3);
    fixed("-5", -5);
    fixed("+1 first", 1);
    listenOneByOne(addNode(root, "a"), false, true);
    fixed("-10", -10);
    fixed("+1 second", 1);
    listenOneByOne(addNode(root, "b"), false, true);

    send(Code::BEGAN, fingerAt({10, 10}));

    EXPECT_EQ(heard, (Log{"-10", "-5", "b began", "a began", "+1 first", "+1 second", "+3"}));
}

TEST_F(DispatchPriorityTest, FixedPriorityZeroBelongsToTheSceneGraphAndIsRefused)
{
    auto* listener = EventListenerTouchOneByOne::create();
    // Scene graph listeners take the place between the negative and the positive priorities, so 0
    // is not available. The refusal leaves the listener unregistered.
    dispatcher()->addEventListenerWithFixedPriority(listener, 0);
    EXPECT_FALSE(listener->isRegistered());
}

TEST_F(DispatchPriorityTest, CurrentTargetIsTheListenersNode)
{
    Node* a = addNode(root, "a");
    auto* listener = EventListenerTouchOneByOne::create();
    // It starts as null, so the last check also fails if the callback is not called at all.
    Node* target = nullptr;
    listener->onTouchBegan = [&](Touch*, Event* event) {
        // The target is read inside the callback, while this listener is the one being served.
        target = event->getCurrentTarget();
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, a);
    send(Code::BEGAN, fingerAt({10, 10}));
    EXPECT_EQ(target, a);
}

}  // namespace
}  // namespace stage::testing
