#pragma once
// Where a node is keyframed at the start of a named animation of a layout timeline: the bouquet
// asks it where each flower starts and ends its push.

#include "core/Math.h"
#include "core/Ref.h"
#include "core/RefPtr.h"
#include "layout/ActionTimeline.h"
#include "layout/TimelineData.h"

#include <string>
#include <vector>

class FrameStatus : public stage::Ref {
public:
    // Autoreleased; no timeline yet.
    static FrameStatus* create(const std::string& nodeName);

    virtual stage::ActionTimeline* getSearchAction() const { return searchAction; }
    // Retains the new timeline and lets the old one go.
    virtual void setSearchAction(stage::ActionTimeline* timeline) { searchAction = timeline; }

    // The keyframes of the node (on every track) at the animation's start frame; none without a
    // timeline or for an animation it does not have.
    std::vector<stage::Keyframe> searchFrame(const std::string& animationName) const;
    // The position of the first of them that is a position keyframe; (0, 0) when there is none.
    stage::Vec2 searchPostion(const std::string& animationName) const;

    const std::string& getNodeName() const { return nodeName; }

    explicit FrameStatus(std::string name) : nodeName(std::move(name)) {}  // use create()

private:
    std::string nodeName;
    stage::RefPtr<stage::ActionTimeline> searchAction;
};
