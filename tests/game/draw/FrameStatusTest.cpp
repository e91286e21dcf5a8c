// Keyframe lookup on a timeline read from a layout: the position keyframed for a node at the first
// frame of an animation, and (0, 0) for an unknown animation, a node without a position keyframe
// there, or no timeline at all.

#include "FrameStatus.h"

#include "support/TestAssets.h"

#include "core/Ref.h"
#include "layout/ActionTimeline.h"
#include "layout/LayoutReader.h"

#include <gtest/gtest.h>

#include <string>

using stage::Vec2;

namespace {

// A bouquet-like layout: two flowers, one nested in a group, pushed from "star" to "end".
constexpr const char* kLayout = R"({
  "version": 1,
  "root": {"type": "Node", "name": "root", "size": [640, 960], "children": [
    {"type": "Node", "name": "insert0", "position": [100, 500]},
    {"type": "Node", "name": "bunch", "children": [{"type": "Node", "name": "insert1", "position": [300, 520]}]},
    {"type": "Node", "name": "bow", "position": [320, 200]}
  ]},
  "timeline": {"fps": 60, "duration": 80,
    "animations": [{"name": "star", "start": 10, "end": 40}, {"name": "end", "start": 40, "end": 80},
                   {"name": "idle", "start": 0, "end": 10}],
    "tracks": [
      {"node": "insert0", "property": "scale", "keyframes": [{"frame": 10, "value": 1.2}, {"frame": 40, "value": 1}]},
      {"node": "insert0", "property": "position", "keyframes": [
        {"frame": 0, "value": [90, 480]}, {"frame": 10, "value": [100, 620]}, {"frame": 40, "value": [100, 410]}]},
      {"node": "bunch/insert1", "property": "position", "keyframes": [
        {"frame": 10, "value": [300, 640]}, {"frame": 40, "value": [300, 430]}]},
      {"node": "bow", "property": "rotation", "keyframes": [{"frame": 10, "value": 15}]},
      {"node": "bow", "property": "position", "keyframes": [{"frame": 0, "value": [320, 200]}, {"frame": 20, "value": [330, 210]}]}
    ]}
})";

// Gives each test the layout above as a stored asset and the timeline read from it.
class FrameStatusTest : public testing::Test {
protected:
    // The text has to be stored before the timeline is read, since the reader looks it up by this
    // path.
    FrameStatusTest()
    {
        assets.addText("flowers/0.csb", kLayout);
        timeline = stage::LayoutReader::createTimeline("flowers/0.csb");
    }
    // Builds a new FrameStatus for each lookup, so no search state carries over between cases.
    Vec2 positionOf(const std::string& node, const std::string& animation) const
    {
        FrameStatus* status = FrameStatus::create(node);
        status->setSearchAction(timeline);
        return status->searchPostion(animation);
    }

    TestAssets assets;
    stage::ActionTimeline* timeline = nullptr;
};

// The animation gives its start frame, and a position keyframe of the node must lie exactly on it.
// "star" starts at 10, where insert0 has (100, 620); "end" starts at 40, where it has (100, 410).
TEST_F(FrameStatusTest, FindsThePositionKeyframedAtTheFirstFrameOfTheAnimation)
{
    // Reading could have failed, and the lookups would then return (0, 0) without telling why.
    ASSERT_NE(timeline, nullptr);
    // (0, 0) stands for "not found", so a caller cannot tell it from a keyframe at the origin. For
    // insert1, "idle" starts at frame 0 but its first keyframe is at 10. "bunch" occurs in a track
    // as part of a path, which does not count as a match.
    const struct {
        const char* node;
        const char* animation;
        Vec2 expected;
    } cases[] = {
        {"insert0", "star", {100, 620}},
        {"insert0", "end", {100, 410}},
        {"insert0", "idle", {90, 480}},
        {"insert1", "star", {300, 640}},  // a track named by its path matches the last name
        {"insert1", "end", {300, 430}},
        {"insert0", "wobble", {0, 0}},    // no such animation
        {"bow", "star", {0, 0}},          // a rotation there; its position keyframes lie elsewhere
        {"bow", "end", {0, 0}},           // between keyframes: no interpolation
        {"insert1", "idle", {0, 0}},
        {"bunch", "star", {0, 0}},
        {"nobody", "star", {0, 0}},
    };
    for (const auto& c : cases) {
        const Vec2 found = positionOf(c.node, c.animation);
        EXPECT_EQ(found.x, c.expected.x) << c.node << " " << c.animation;
        EXPECT_EQ(found.y, c.expected.y) << c.node << " " << c.animation;
    }
}

// searchFrame collects keyframes of all properties, whereas searchPostion takes the position among
// them.
TEST_F(FrameStatusTest, SearchFrameKeepsEveryKeyframeOfTheNodeAtThatFrame)
{
    FrameStatus* status = FrameStatus::create("insert0");
    EXPECT_EQ(status->getNodeName(), "insert0");
    // Searching before a timeline is set is allowed and finds nothing.
    EXPECT_TRUE(status->searchFrame("star").empty()) << "no timeline yet";
    EXPECT_EQ(status->searchPostion("star"), (Vec2{0, 0}));
    status->setSearchAction(timeline);
    const std::vector<stage::Keyframe> frames = status->searchFrame("star");
    // Frame 10 has a scale and a position for insert0, and they come in the order of the tracks in
    // the layout.
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].property, stage::TrackProperty::Scale);
    EXPECT_EQ(frames[1].property, stage::TrackProperty::Position);
    for (const stage::Keyframe& frame : frames)
        EXPECT_EQ(frame.frame, 10);

    FrameStatus* bow = FrameStatus::create("bow");
    bow->setSearchAction(timeline);
    // The position keyframes of bow are at frames 0 and 20, which leaves the rotation alone at
    // frame 10.
    ASSERT_EQ(bow->searchFrame("star").size(), 1u);
    EXPECT_EQ(bow->searchFrame("star")[0].property, stage::TrackProperty::Rotation);
}

// The status counts as one holder of its timeline and gives up that hold when another one is set.
TEST_F(FrameStatusTest, HoldsItsTimelineUntilReplaced)
{
    stage::RefPtr<FrameStatus> status = FrameStatus::create("insert0");
    // Counts are compared with this starting value, as others may hold the timeline too.
    const unsigned before = timeline->getReferenceCount();
    status->setSearchAction(timeline);
    EXPECT_EQ(timeline->getReferenceCount(), before + 1);
    EXPECT_EQ(status->getSearchAction(), timeline);
    // The same text read again gives a separate timeline with a reference count of its own.
    stage::ActionTimeline* other = stage::LayoutReader::createTimelineFromMemory(kLayout, "other");
    status->setSearchAction(other);
    EXPECT_EQ(timeline->getReferenceCount(), before);
    EXPECT_EQ(status->getSearchAction(), other);
    // Null is accepted and brings back the state without a timeline, in which lookups give (0, 0).
    status->setSearchAction(nullptr);
    EXPECT_EQ(status->searchPostion("star"), (Vec2{0, 0}));
}

}  // namespace
