/*
 * Looks up a node's keyframes by name in a timeline that has to be set first.
 */
#include "FrameStatus.h"

FrameStatus* FrameStatus::create(const std::string& nodeName) { return stage::makeAutoreleased<FrameStatus>(nodeName); }

std::vector<stage::Keyframe> FrameStatus::searchFrame(const std::string& animationName) const
{
    std::vector<stage::Keyframe> found;
    const stage::TimelineAnimation* animation = searchAction ? searchAction->getAnimation(animationName) : nullptr;
    if (!animation)
        return found;
    for (const stage::TimelineTrack& track : searchAction->getTracks()) {
        if (track.nodeName != nodeName)
            continue;
        // The frame must match exactly, with nothing interpolated: if the animation starts at
        // frame 12, a keyframe at 10 is not found. Matches keep track order, which decides the
        // position searchPostion returns.
        for (const stage::Keyframe& keyframe : track.keyframes)
            if (keyframe.frame == animation->startFrame)
                found.push_back(keyframe);
    }
    return found;
}

stage::Vec2 FrameStatus::searchPostion(const std::string& animationName) const
{
    for (const stage::Keyframe& keyframe : searchFrame(animationName))
        if (keyframe.property == stage::TrackProperty::Position)
            return keyframe.getPosition();
    return {0, 0};
}
