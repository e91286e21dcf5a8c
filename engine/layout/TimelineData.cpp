#include "layout/TimelineData.h"

#include "core/Log.h"
#include "layout/DocumentValues.h"

#include <algorithm>
#include <iterator>

namespace stage {

namespace {

using namespace layoutdoc;

constexpr const char* kPropertyNames[] = {"position", "scale", "rotation", "visible", "opacity", "color", "frame", "event"};

bool readKeyframeValue(const Value& value, Keyframe& keyframe)
{
    auto setPair = [&keyframe](std::optional<Vec2> pair) {
        if (pair)
            keyframe.numbers = {pair->x, pair->y, 0};
        return pair.has_value();
    };
    switch (keyframe.property) {
    case TrackProperty::Position: return setPair(readVec2(value));
    case TrackProperty::Scale:
    case TrackProperty::Rotation: return setPair(readVec2(value, true));
    case TrackProperty::Visible:
        if (value.getType() != Value::Type::Bool)
            return false;
        keyframe.visible = value.asBool();
        return true;
    case TrackProperty::Opacity:
        if (!readNumber(value))
            return false;
        keyframe.numbers = {static_cast<float>(readOpacity(value, 255)), 0, 0};
        return true;
    case TrackProperty::Color: {
        auto color = readColor3B(value);
        if (color)
            keyframe.numbers = {static_cast<float>(color->r), static_cast<float>(color->g), static_cast<float>(color->b)};
        return color.has_value();
    }
    case TrackProperty::Frame:
    case TrackProperty::Event: keyframe.name = readString(value); return !keyframe.name.empty();
    }
    return false;
}

TimelineEase readEase(const Value& keyframe, const std::string& sourceName)
{
    const std::string name = readString(keyframe["ease"], "linear");
    if (auto ease = TimelineEase::fromName(name, readNumber(keyframe["easeParameter"])))
        return *ease;
    STAGE_LOG_WARN("layout %s: unknown ease \"%s\", eased linearly", sourceName.c_str(), name.c_str());
    return TimelineEase::linear();
}

std::optional<TimelineTrack> readTrack(const Value& entry, const std::string& sourceName)
{
    TimelineTrack track;
    track.nodePath = readString(entry["node"]);
    auto property = trackPropertyFromName(readString(entry["property"]));
    if (track.nodePath.empty() || !property) {
        STAGE_LOG_WARN("layout %s: a track without a node or a known property skipped", sourceName.c_str());
        return std::nullopt;
    }
    track.property = *property;
    const size_t slash = track.nodePath.rfind('/');
    track.nodeName = slash == std::string::npos ? track.nodePath : track.nodePath.substr(slash + 1);

    int damaged = 0;
    for (const Value& item : entry["keyframes"].asValueVector()) {
        Keyframe keyframe;
        keyframe.property = track.property;
        keyframe.frame = readInt(item["frame"], -1, -1, TimelineData::kMaxFrame);
        if (keyframe.frame < 0 || !readKeyframeValue(item["value"], keyframe)) {
            ++damaged;
            continue;
        }
        keyframe.ease = isDiscreteProperty(track.property) ? TimelineEase::hold() : readEase(item, sourceName);
        track.keyframes.push_back(std::move(keyframe));
    }
    if (damaged > 0)
        STAGE_LOG_WARN("layout %s: %d damaged keyframes of %s %s skipped", sourceName.c_str(), damaged,
                       track.nodePath.c_str(), trackPropertyName(track.property));

    // By frame; of two keyframes at one frame the later one written wins.
    std::stable_sort(track.keyframes.begin(), track.keyframes.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.frame < b.frame; });
    auto last = std::unique(track.keyframes.rbegin(), track.keyframes.rend(),
                            [](const Keyframe& a, const Keyframe& b) { return a.frame == b.frame; });
    track.keyframes.erase(track.keyframes.begin(), last.base());
    return track;
}

std::optional<TimelineAnimation> readAnimation(const Value& entry, const std::string& sourceName)
{
    TimelineAnimation animation{readString(entry["name"]), readInt(entry["start"], -1, -1, TimelineData::kMaxFrame),
                                readInt(entry["end"], -1, -1, TimelineData::kMaxFrame)};
    if (animation.name.empty() || animation.startFrame < 0 || animation.endFrame < animation.startFrame) {
        STAGE_LOG_WARN("layout %s: an animation without a name or a frame range skipped", sourceName.c_str());
        return std::nullopt;
    }
    return animation;
}

}  // namespace

const char* trackPropertyName(TrackProperty property) { return kPropertyNames[static_cast<int>(property)]; }

std::optional<TrackProperty> trackPropertyFromName(const std::string& name)
{
    auto it = std::find(std::begin(kPropertyNames), std::end(kPropertyNames), name);
    if (it == std::end(kPropertyNames))
        return std::nullopt;
    return static_cast<TrackProperty>(it - std::begin(kPropertyNames));
}

bool isDiscreteProperty(TrackProperty property)
{
    return property == TrackProperty::Visible || property == TrackProperty::Frame || property == TrackProperty::Event;
}

Color3B Keyframe::getColor() const
{
    return {static_cast<uint8_t>(numbers[0]), static_cast<uint8_t>(numbers[1]), static_cast<uint8_t>(numbers[2])};
}

Value Keyframe::getValue() const
{
    auto pair = [this] { return Value(ValueVector{Value(numbers[0]), Value(numbers[1])}); };
    switch (property) {
    case TrackProperty::Position:
    case TrackProperty::Scale: return pair();
    case TrackProperty::Rotation: return numbers[0] == numbers[1] ? Value(numbers[0]) : pair();
    case TrackProperty::Visible: return Value(visible);
    case TrackProperty::Opacity: return Value(static_cast<int>(getOpacity()));
    case TrackProperty::Color: {
        const Color3B c = getColor();
        return Value(ValueVector{Value(static_cast<int>(c.r)), Value(static_cast<int>(c.g)), Value(static_cast<int>(c.b))});
    }
    case TrackProperty::Frame:
    case TrackProperty::Event: return Value(name);
    }
    return {};
}

const TimelineAnimation* TimelineData::findAnimation(const std::string& name) const
{
    for (const TimelineAnimation& animation : animations)
        if (animation.name == name)
            return &animation;
    return nullptr;
}

std::shared_ptr<const TimelineData> TimelineData::read(const Value& timeline, const std::string& sourceName)
{
    auto data = std::make_shared<TimelineData>();
    if (timeline.isNull())
        return data;
    if (timeline.getType() != Value::Type::Map) {
        STAGE_LOG_WARN("layout %s: the timeline is not an object, ignored", sourceName.c_str());
        return data;
    }
    if (timeline.has("fps")) {
        const float fps = readFloat(timeline["fps"], 0);
        if (fps > 0 && fps <= 1000)
            data->frameRate = fps;
        else
            STAGE_LOG_WARN("layout %s: frame rate out of range, %g used", sourceName.c_str(), kDefaultFrameRate);
    }
    for (const Value& entry : timeline["animations"].asValueVector())
        if (auto animation = readAnimation(entry, sourceName))
            data->animations.push_back(std::move(*animation));
    for (const Value& entry : timeline["tracks"].asValueVector())
        if (auto track = readTrack(entry, sourceName))
            data->tracks.push_back(std::move(*track));

    int last = 0;
    for (const TimelineAnimation& animation : data->animations)
        last = std::max(last, animation.endFrame);
    for (const TimelineTrack& track : data->tracks)
        if (!track.keyframes.empty())
            last = std::max(last, track.keyframes.back().frame);
    data->duration = std::max(last, readInt(timeline["duration"], 0, 0, kMaxFrame));
    return data;
}

}  // namespace stage
