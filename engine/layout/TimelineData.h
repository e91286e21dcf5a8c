#pragma once
// What a layout's timeline holds, read once from the document and shared by every timeline made
// from it: the frame rate, named animations (frame ranges), and tracks of keyframes, one track per
// node and property.

#include "core/Color.h"
#include "core/Math.h"
#include "core/Value.h"
#include "layout/TimelineEase.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace stage {

enum class TrackProperty { Position, Scale, Rotation, Visible, Opacity, Color, Frame, Event };

// The document's names: "position", "scale", "rotation", "visible", "opacity", "color", "frame", "event".
const char* trackPropertyName(TrackProperty property);
std::optional<TrackProperty> trackPropertyFromName(const std::string& name);
// Properties that change in steps (never eased).
bool isDiscreteProperty(TrackProperty property);

struct Keyframe {
    int frame = 0;
    TrackProperty property = TrackProperty::Position;
    // Position (x, y), scale (x, y), rotation (skew x, skew y), opacity (value), colour (r, g, b).
    std::array<float, 3> numbers{};
    bool visible = true;
    std::string name;  // the picture of a frame keyframe, the name of an event
    // How the value goes on to the next keyframe's.
    TimelineEase ease = TimelineEase::linear();

    Vec2 getPosition() const { return {numbers[0], numbers[1]}; }
    Vec2 getScale() const { return {numbers[0], numbers[1]}; }
    float getRotation() const { return numbers[0]; }
    Vec2 getRotationSkew() const { return {numbers[0], numbers[1]}; }
    uint8_t getOpacity() const { return static_cast<uint8_t>(numbers[0]); }
    Color3B getColor() const;
    // The value as the document writes it: [x, y], a number, a bool, [r, g, b] or a string.
    Value getValue() const;
};

struct TimelineTrack {
    // As written: a node name, or names of nested nodes from the root joined by "/".
    std::string nodePath;
    std::string nodeName;  // the last name of the path
    TrackProperty property = TrackProperty::Position;
    std::vector<Keyframe> keyframes;  // by frame, one per frame
};

struct TimelineAnimation {
    std::string name;
    int startFrame = 0;
    int endFrame = 0;
};

struct TimelineData {
    static constexpr float kDefaultFrameRate = 60;
    static constexpr int kMaxFrame = 1000000;

    float frameRate = kDefaultFrameRate;
    int duration = 0;  // the last frame
    std::vector<TimelineAnimation> animations;
    std::vector<TimelineTrack> tracks;

    const TimelineAnimation* findAnimation(const std::string& name) const;

    // The "timeline" object of a layout document; a missing one is an empty timeline. Damaged
    // entries are skipped with a log line naming `sourceName`.
    static std::shared_ptr<const TimelineData> read(const Value& timeline, const std::string& sourceName);
};

}  // namespace stage
