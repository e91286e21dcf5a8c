/*
 * Works out what a track holds at a given frame and sets it on a node. The caller finds the
 * keyframe in force with keyframeIndexAt, then passes its index to applyKeyframes, which eases
 * numeric properties towards the next keyframe and takes visibility and pictures from the current
 * one as they are.
 */
#include "layout/KeyframeApplier.h"

#include "layout/LayoutPicture.h"
#include "scene/Node.h"
#include "scene/Sprite.h"
#include "ui/ImageView.h"

#include <algorithm>
#include <cmath>

namespace stage {

namespace {

// The numbers at `frame`, eased from keyframe `index` towards the next one.
std::array<float, 3> numbersAt(const TimelineTrack& track, int index, int frame)
{
    const Keyframe& from = track.keyframes[index];
    if (!isEasedSegment(track, index) || frame <= from.frame)
        return from.numbers;
    const Keyframe& to = track.keyframes[index + 1];
    // Keyframes at 10 and 20 with values 0 and 100 give progress 0.5 at frame 15, and 50 if the
    // ease returns 0.5. An index from keyframeIndexAt puts the next keyframe after the frame, so
    // the divisor is above zero.
    const float progress = static_cast<float>(frame - from.frame) / static_cast<float>(to.frame - from.frame);
    const float eased = from.ease.apply(progress);
    std::array<float, 3> numbers{};
    for (size_t i = 0; i < numbers.size(); ++i)
        numbers[i] = from.numbers[i] + (to.numbers[i] - from.numbers[i]) * eased;
    return numbers;
}

// Clamped before narrowing, so an eased value past either end, such as 260, becomes 255 and does
// not wrap.
uint8_t toByte(float value) { return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L)); }

void showFrame(Node& node, const std::string& picture)
{
    if (auto* sprite = dynamic_cast<Sprite*>(&node))
        showPicture(*sprite, picture, PictureSource::Auto);
    else if (auto* image = dynamic_cast<ui::ImageView*>(&node))
        image->loadTexture(picture, pictureTypeFor(picture, PictureSource::Auto));
}

}  // namespace

// Needs keyframes sorted by frame. With keyframes at 0, 10 and 20, frame 10 gives 1 and frame 25
// gives 2; a frame before the first gives -1. Of several on the same frame, the last wins.
int keyframeIndexAt(const TimelineTrack& track, int frame)
{
    auto after = std::upper_bound(track.keyframes.begin(), track.keyframes.end(), frame,
                                  [](int f, const Keyframe& keyframe) { return f < keyframe.frame; });
    return static_cast<int>(after - track.keyframes.begin()) - 1;
}

// The last keyframe has nothing to ease towards, so it rests like a hold.
bool isEasedSegment(const TimelineTrack& track, int index)
{
    return index >= 0 && static_cast<size_t>(index) + 1 < track.keyframes.size() &&
           !track.keyframes[index].ease.isHold();
}

// The index must be a valid one: the -1 of keyframeIndexAt has to be filtered out before this
// call.
void applyKeyframes(const TimelineTrack& track, int index, int frame, Node& node)
{
    const Keyframe& keyframe = track.keyframes[index];
    switch (track.property) {
    case TrackProperty::Position: {
        auto n = numbersAt(track, index, frame);
        node.setPosition(n[0], n[1]);
        break;
    }
    case TrackProperty::Scale: {
        auto n = numbersAt(track, index, frame);
        node.setScale(n[0], n[1]);
        break;
    }
    case TrackProperty::Rotation: {
        auto n = numbersAt(track, index, frame);
        node.setRotationSkewX(n[0]);
        node.setRotationSkewY(n[1]);
        break;
    }
    case TrackProperty::Opacity: node.setOpacity(toByte(numbersAt(track, index, frame)[0])); break;
    case TrackProperty::Color: {
        auto n = numbersAt(track, index, frame);
        node.setColor({toByte(n[0]), toByte(n[1]), toByte(n[2])});
        break;
    }
    case TrackProperty::Visible: node.setVisible(keyframe.visible); break;
    case TrackProperty::Frame: showFrame(node, keyframe.name); break;
    case TrackProperty::Event: break;
    }
}

}  // namespace stage
