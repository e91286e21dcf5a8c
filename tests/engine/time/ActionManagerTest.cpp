// Running, pausing and removing actions, including from inside their own steps.

#include "TimeTestSupport.h"
#include "time/Actions.h"

#include <string>
#include <vector>

namespace stage::testing {
namespace {

using Log = std::vector<std::string>;

// Fixture whose helpers turn action steps into log entries, so a test can check the order and the
// number of steps by comparing one vector.
class ActionManagerTest : public FrameTest {
protected:
    // The callback holds a reference to `log` but its own copy of `text`, so the log must outlive
    // the last frame in which the action can run.
    CallFunc* logs(Log& log, std::string text)
    {
        return CallFunc::create([&log, text] { log.push_back(text); });
    }
    // Logs `text` at the end of every frame.
    Action* logsEveryFrame(Log& log, std::string text)
    {
        // The delay gives a round its length of one frame. The logging call takes no time itself,
        // so it could not pace the repeats alone.
        return RepeatForever::create(Sequence::create(DelayTime::create(kFrame), logs(log, text), nullptr));
    }
};

TEST_F(ActionManagerTest, ActionsOfATargetStepInTheOrderAdded)
{
    Log log;
    Node* first = runningNode();
    Node* second = runningNode();
    // `second` is given its action first although it was created last, which shows that targets
    // step in the order they got actions, not in the order of their creation.
    second->runAction(logs(log, "second"));
    first->runAction(logs(log, "first a"));
    first->runAction(logs(log, "first b"));
    runFrames(1);
    EXPECT_EQ(log, (Log{"second", "first a", "first b"}));
}

TEST_F(ActionManagerTest, FinishedActionsAreStoppedAndReleased)
{
    Node* node = runningNode();
    RefPtr<MoveBy> move = MoveBy::create(0.1f, {10, 0});
    // Draining drops the pool's reference, so the count of 2 below is `move` plus the one the
    // running action adds, and the count of 1 at the end is `move` alone.
    AutoreleasePool::current().drain();
    node->runAction(move);
    EXPECT_EQ(move->getTarget(), node);
    EXPECT_EQ(move->getReferenceCount(), 2u);
    // Six frames of 1/60 s make up the 0.1 s, so the action ends and is released within the last
    // of them.
    runFrames(6);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(move->getTarget(), nullptr);
    // Stopping clears the target but leaves the original target, which stays readable afterwards.
    EXPECT_EQ(move->getOriginalTarget(), node);
    EXPECT_EQ(move->getReferenceCount(), 1u);
}

TEST_F(ActionManagerTest, TheTargetIsKeptWhileItHasActions)
{
    int deaths = 0;
    auto* node = makeAutoreleased<TrackedNode>();
    node->deaths = &deaths;
    // The node has no parent to start it, so it is entered by hand; otherwise its delay would wait
    // and never end.
    node->onEnter();
    node->runAction(DelayTime::create(0.5f));
    // The test holds only a raw pointer. Half a second is 30 frames, so after 29 the delay still
    // keeps the node alive, and frame 30 ends the delay and frees the node.
    runFrames(29);
    EXPECT_EQ(deaths, 0);
    runFrames(1);
    EXPECT_EQ(deaths, 1);
}

TEST_F(ActionManagerTest, ASequenceStoppedByTagNeverCallsBack)
{
    Log log;
    Node* node = runningNode();
    Action* sequence = Sequence::create(MoveTo::create(0.5f, {100, 0}), logs(log, "done"), nullptr);
    sequence->setTag(7);
    node->runAction(sequence);
    node->runAction(logsEveryFrame(log, "other"))->setTag(8);
    EXPECT_EQ(node->getActionByTag(7), sequence);
    // Frame 30 would finish the move and log "done". Stopping one frame earlier and running 60
    // more would expose a late call.
    runFrames(29);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    log.clear();
    runFrames(60);
    EXPECT_EQ(log, Log(60, "other"));
}

TEST_F(ActionManagerTest, StopAllActionsByTagLeavesTheOthers)
{
    Node* node = runningNode();
    for (int tag : {1, 2, 1, 3})
        node->runAction(DelayTime::create(1))->setTag(tag);
    // Tag 1 was given to two of the four actions, so both must go, not just the first match,
    // leaving tags 2 and 3.
    node->stopAllActionsByTag(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    EXPECT_NE(node->getActionByTag(2), nullptr);
    EXPECT_NE(node->getActionByTag(3), nullptr);
}

// What an action does to the manager from inside its own step, and what must still run after it.
struct RemovalCase {
    std::string name;
    // `me` is the action whose callback is running at that moment, so the manager is changed in
    // the middle of its own pass.
    std::function<void(Node* self, Node* other, Action* me)> remove;
    Log expected;  // two frames of "before", the remover ("x"), "after" (same target), "other"
};

// GoogleTest prints the parameter of a failing case through this operator.
std::ostream& operator<<(std::ostream& out, const RemovalCase& c) { return out << c.name; }

class RemovalDuringUpdate : public ActionManagerTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(RemovalDuringUpdate, NeitherSkipsNorRepeatsTheRest)
{
    Log log;
    Node* self = Node::create();  // owned by its parent only
    runningNode()->addChild(self);
    Node* other = runningNode();
    self->runAction(logsEveryFrame(log, "before"));
    // Declared ahead of its value because the callback captures it by reference. The callback
    // first runs in a later frame, when runAction has already returned the pointer.
    Action* remover = nullptr;
    remover = self->runAction(RepeatForever::create(Sequence::create(DelayTime::create(kFrame), CallFunc::create([&] {
        log.push_back("x");
        GetParam().remove(self, other, remover);
    }), nullptr)));
    self->runAction(logsEveryFrame(log, "after"));
    other->runAction(logsEveryFrame(log, "other"));
    runFrames(2);
    EXPECT_EQ(log, GetParam().expected);
}

// "Itself" loses only "x" in the second frame. "AllOfItsTarget" and "ItsTargetFromTheScene"
// silence "after" already in the first frame, while "other" still steps in both. In
// "AnotherTarget", `other` steps after `self`, so it is stopped before its first turn and never
// logs.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemovalDuringUpdate,
    ::testing::Values(
        RemovalCase{"Itself", [](Node*, Node*, Action* me) { me->getOriginalTarget()->stopAction(me); },
                    {"before", "x", "after", "other", "before", "after", "other"}},
        RemovalCase{"AllOfItsTarget", [](Node* self, Node*, Action*) { self->stopAllActions(); },
                    {"before", "x", "other", "other"}},
        RemovalCase{"AnotherTarget", [](Node*, Node* other, Action*) { other->stopAllActions(); },
                    {"before", "x", "after", "before", "x", "after"}},
        RemovalCase{"ItsTargetFromTheScene", [](Node* self, Node*, Action*) { self->removeFromParent(); },
                    {"before", "x", "other", "other"}}),
    [](const auto& info) { return info.param.name; });

TEST_F(ActionManagerTest, RemoveSelfInASequenceFreesTheNodeSafely)
{
    int deaths = 0;
    Log log;
    Node* parent = runningNode();
    auto* child = makeAutoreleased<TrackedNode>();
    child->deaths = &deaths;
    parent->addChild(child);
    // A quarter second is 15 frames. In frame 15 RemoveSelf takes the node from its parent, yet
    // the sequence still has its last call to make on that node, so the node must survive until
    // that step is over.
    child->runAction(Sequence::create(DelayTime::create(0.25f), RemoveSelf::create(), logs(log, "after removal"), nullptr));
    child->runAction(logsEveryFrame(log, "tick"));
    runFrames(14);
    EXPECT_EQ(deaths, 0);
    // Drops the 14 "tick" entries so far. None follows in frame 15, because the sequence was added
    // first and removes the node before "tick" has its turn.
    log.clear();
    runFrames(1);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    // The sequence finishes the frame it is in; the node's other actions were stopped with it.
    EXPECT_EQ(log, (Log{"after removal"}));
}

TEST_F(ActionManagerTest, ActionsAddedDuringUpdateStartNextFrame)
{
    Log log;
    Node* node = runningNode();
    Node* later = runningNode();
    // Adds to three kinds of target from inside a step: the one being stepped, one whose turn is
    // still to come this frame, and one new to the manager. None of the added actions may run
    // before the next frame.
    node->runAction(CallFunc::create([&] {
        log.push_back("adder");
        node->runAction(logs(log, "same target"));
        later->runAction(logs(log, "later target"));
        runningNode()->runAction(logs(log, "new target"));
    }));
    later->runAction(DelayTime::create(1));  // `later` steps after `node`
    runFrames(1);
    EXPECT_EQ(log, (Log{"adder"}));
    runFrames(1);
    EXPECT_EQ(log, (Log{"adder", "same target", "later target", "new target"}));
}

TEST_F(ActionManagerTest, APausedTargetWaitsAndResumesWhereItWas)
{
    Node* node = runningNode();
    node->runAction(MoveBy::create(1.0f, {60, 0}));
    // The move covers one point per frame, so it stands at 15 here. The 100 paused frames add
    // nothing, 44 more lead to 59, and the 60th running frame lands exactly on 60.
    runFrames(15);
    node->pause();
    runFrames(100);
    EXPECT_FLOAT_EQ(node->getPositionX(), 15);
    node->resume();
    runFrames(44);
    EXPECT_FLOAT_EQ(node->getPositionX(), 59);
    runFrames(1);
    EXPECT_EQ(node->getPositionX(), 60);
}

TEST_F(ActionManagerTest, ActionsOfANodeThatIsNotRunningWaitUntilItIs)
{
    Node* node = stoppedNode();
    node->runAction(MoveBy::create(0.5f, {30, 0}));
    // These ten frames use up none of the half second; the move needs its full 30 frames after
    // onEnter.
    runFrames(10);
    EXPECT_EQ(node->getPositionX(), 0);
    node->onEnter();
    runFrames(30);
    EXPECT_EQ(node->getPositionX(), 30);
}

TEST_F(ActionManagerTest, AStandaloneManagerRunsItsOwnActions)
{
    RefPtr<ActionManager> own = ActionManager::create();
    Node* node = runningNode();
    own->addAction(MoveBy::create(0.5f, {30, 0}), node, false);
    EXPECT_EQ(own->getNumberOfRunningActionsInTarget(node), 1u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);  // the director's manager knows nothing of it
    // The test steps this manager itself: 30 updates of 1/60 s make the half second of the move.
    for (int i = 0; i < 30; ++i)
        own->update(kFrame);
    EXPECT_EQ(node->getPositionX(), 30);
    EXPECT_EQ(own->getNumberOfRunningActionsInTarget(node), 0u);
}

}  // namespace
}  // namespace stage::testing
