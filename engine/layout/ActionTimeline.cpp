/*
 * Turns elapsed time into frames and puts keyframe values on the nodes bound to the tracks.
 * Starting the action binds tracks to nodes by path, play calls set a range, and each step adds
 * time, shows the frame reached, then runs the events passed and, at the range's end, the
 * last-frame callback. Callbacks may re-enter the timeline, so starts, jumps and binds raise
 * _generation, which the playing code compares after calling out. Nodes are looked up only while
 * binding, so ones added later are not picked up.
 */
#include "layout/ActionTimeline.h"

#include "core/Log.h"
#include "layout/KeyframeApplier.h"
#include "scene/Node.h"
#include "time/FrameTime.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace stage {

namespace {

// The first node of that name strictly below `parent`, depth first.
Node* findDescendant(Node* parent, const std::string& name)
{
    for (Node* child : parent->getChildren())
        if (Node* found = child->findNodeByName(name))
            return found;
    return nullptr;
}

// A track's node: the first of its name in the tree, then each later name of a path below the one
// before.
Node* resolvePath(const std::string& path, const std::unordered_map<std::string, Node*>& firstByName)
{
    // For "a/b/c" the map gives "a", then the loop finds "b" below it and "c" below that. Without
    // a slash, begin starts as npos and the map lookup alone decides.
    const size_t slash = path.find('/');
    auto it = firstByName.find(path.substr(0, slash));
    Node* node = it == firstByName.end() ? nullptr : it->second;
    for (size_t begin = slash; node && begin != std::string::npos;) {
        const size_t end = path.find('/', begin + 1);
        node = findDescendant(node, path.substr(begin + 1, end == std::string::npos ? end : end - begin - 1));
        begin = end;
    }
    return node;
}

}  // namespace

ActionTimeline* ActionTimeline::create(std::shared_ptr<const TimelineData> data)
{
    return makeAutoreleased<ActionTimeline>(std::move(data));
}

ActionTimeline* ActionTimeline::getTimelineOf(const Node* node)
{
    return node ? dynamic_cast<ActionTimeline*>(node->getActionByTag(kTag)) : nullptr;
}

// Null data becomes an empty timeline, so the other methods can use _data unchecked.
ActionTimeline::ActionTimeline(std::shared_ptr<const TimelineData> data)
    : _data(data ? std::move(data) : std::make_shared<const TimelineData>())
{
}

ActionTimeline::~ActionTimeline() = default;

// The copy shares the read-only data and takes over the speed; callbacks, range and current frame
// are not copied.
ActionTimeline* ActionTimeline::clone() const
{
    ActionTimeline* copy = create(_data);
    copy->setTimeSpeed(_timeSpeed);
    return copy;
}

void ActionTimeline::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    // Binding comes first: a frame asked for before the action ran had no nodes to go to, so it is
    // applied now.
    bind(target);
    if (_shown)
        show(_currentFrame, true);
}

void ActionTimeline::stop()
{
    _bindings.clear();
    Action::stop();
}

void ActionTimeline::bind(Node* root)
{
    ++_generation;
    _bindings.clear();
    if (!root)
        return;
    std::unordered_map<std::string, Node*> firstByName;
    root->enumerateNodes([&firstByName](Node* node) {
        // emplace keeps an entry already there, so the node met first wins a shared name.
        firstByName.emplace(node->getName(), node);
        return false;
    });
    for (const TimelineTrack& track : _data->tracks) {
        if (Node* node = resolvePath(track.nodePath, firstByName))
            _bindings.push_back({&track, node});
        else
            STAGE_LOG_WARN("timeline: no node %s for its %s track", track.nodePath.c_str(),
                           trackPropertyName(track.property));
    }
}

Node* ActionTimeline::getTrackNode(size_t trackIndex) const
{
    if (trackIndex >= _data->tracks.size())
        return nullptr;
    // Tracks without a node have no binding, so a track index does not fit _bindings and addresses
    // are compared instead.
    for (const Binding& binding : _bindings)
        if (binding.track == &_data->tracks[trackIndex])
            return binding.node;
    return nullptr;
}

void ActionTimeline::play(const std::string& animationName, bool loop)
{
    const TimelineAnimation* animation = _data->findAnimation(animationName);
    if (!animation) {
        STAGE_LOG_WARN("timeline: no animation %s", animationName.c_str());
        return;
    }
    startRange(animation->startFrame, animation->endFrame, loop);
}

void ActionTimeline::gotoFrameAndPlay(int startFrame, bool loop) { startRange(startFrame, _data->duration, loop); }

void ActionTimeline::gotoFrameAndPlay(int startFrame, int endFrame, bool loop) { startRange(startFrame, endFrame, loop); }

void ActionTimeline::gotoFrameAndPause(int frame)
{
    ++_generation;
    frame = clampFrame(frame);
    _playing = false;
    if (frame < _startFrame || frame > _endFrame) {  // resume() goes on from here to the end
        _startFrame = frame;
        _endFrame = std::max(frame, _data->duration);
        _loop = false;
    }
    // In a range 10..20 at 60 fps, frame 15 gives 5/60 s, so resuming continues from there. Events
    // up to this frame count as run for the current round.
    _time = (frame - _startFrame) / static_cast<double>(_data->frameRate);
    _eventsFiredTo = frame;
    show(frame, true);
}

void ActionTimeline::resume()
{
    if (_shown && (_loop || _currentFrame < _endFrame))
        _playing = true;
}

void ActionTimeline::setTimeSpeed(float speed) { _timeSpeed = speed > 0 ? speed : 0; }

int ActionTimeline::clampFrame(int frame) const { return std::clamp(frame, 0, TimelineData::kMaxFrame); }

void ActionTimeline::startRange(int startFrame, int endFrame, bool loop)
{
    RefPtr<ActionTimeline> keep(this);  // the event callbacks may let go of the timeline
    ++_generation;
    _startFrame = clampFrame(startFrame);
    // An end before the start leaves a single frame: 30..10 becomes 30..30.
    _endFrame = std::max(_startFrame, clampFrame(endFrame));
    _loop = loop;
    _time = 0;
    _playing = true;
    // One below the start, so that events on the start frame itself run in the fireEvents call
    // below.
    _eventsFiredTo = _startFrame - 1;
    show(_startFrame, true);
    fireEvents(_startFrame);
}

void ActionTimeline::step(float dt)
{
    if (!_playing || !_target)
        return;
    _time += static_cast<double>(dt) * _timeSpeed;
    advance();
}

void ActionTimeline::advance()
{
    RefPtr<ActionTimeline> keep(this);
    const double fps = _data->frameRate;
    // Summed steps can fall just short of a whole frame; the tolerance keeps floor from giving the
    // frame before.
    auto framesReached = [&] { return std::floor((_time + kTimeTolerance) * fps); };
    for (;;) {
        const int length = _endFrame - _startFrame;
        const double reached = framesReached();
        if (reached < length) {
            show(_startFrame + static_cast<int>(reached), false);
            fireEvents(_currentFrame);
            return;
        }
        // Taken before the events run: once a callback plays, jumps or pauses, the rest of this
        // round's end must not act on the new state.
        const unsigned generation = _generation;
        show(_endFrame, false);
        fireEvents(_endFrame);
        if (generation != _generation || !_playing)
            return;
        if (_loop) {
            // One round ends per tick at most; time beyond the next round's end is dropped.
            const double round = length / fps;
            // With 60 frames at 60 fps, 1.05 s leaves 0.05 s for the next round and 2.5 s leaves
            // 0.5 s. The max is needed because the tolerance can end a round slightly early.
            _time = length > 0 ? std::fmod(std::max(0.0, _time - round), round) : 0.0;
        } else {
            _playing = false;
        }
        fireLastFrame();
        if (generation != _generation || !_playing)
            return;
        // The end frame stands in for the next round's start: its events run now.
        _eventsFiredTo = _startFrame - 1;
        fireEvents(_startFrame);
        // Less than a frame into the new round, the end frame stays on show until a later tick.
        if (generation != _generation || !_playing || length == 0 || framesReached() < 1)
            return;
    }
}

void ActionTimeline::show(int frame, bool force)
{
    _currentFrame = frame;
    _shown = true;
    for (Binding& binding : _bindings) {
        const TimelineTrack& track = *binding.track;
        if (track.property == TrackProperty::Event)
            continue;
        const int index = keyframeIndexAt(track, frame);
        if (index < 0) {  // before the first keyframe the node keeps what it has
            binding.shownKeyframe = -1;
            continue;
        }
        // Resting values are put on the node once, so the game may change them in between.
        const bool eased = isEasedSegment(track, index);
        if (!eased && !force && binding.shownKeyframe == index)
            continue;
        applyKeyframes(track, index, frame, *binding.node);
        // -2 matches no index. With an eased keyframe at 0 and the last one at 10, frames 0 to 9
        // are applied whenever shown, frame 10 once, and later frames leave the node alone unless
        // forced.
        binding.shownKeyframe = eased ? -2 : index;
    }
}

void ActionTimeline::fireEvents(int upToFrame)
{
    const int from = _eventsFiredTo;
    // Moved on before the callbacks, and even when none is set, so a nested call or a callback set
    // later does not run passed events again.
    _eventsFiredTo = std::max(_eventsFiredTo, upToFrame);
    if (!_frameEventCallback || upToFrame <= from)
        return;
    const unsigned generation = _generation;
    for (size_t b = 0; b < _bindings.size(); ++b) {
        if (_bindings[b].track->property != TrackProperty::Event)
            continue;
        // From 4 up to 7, events at 5, 6 and 7 run. Tracks go one after another, so a later frame
        // of one can run before an earlier frame of the next.
        for (const Keyframe& keyframe : _bindings[b].track->keyframes) {
            if (keyframe.frame <= from || keyframe.frame > upToFrame || !_frameEventCallback)
                continue;
            FrameEventCallback callback = _frameEventCallback;  // it may replace itself
            RefPtr<Node> node = _bindings[b].node;
            callback(node, keyframe.name, keyframe.frame);
            if (generation != _generation)
                return;
        }
    }
}

void ActionTimeline::fireLastFrame()
{
    if (!_lastFrameCallback)
        return;
    LastFrameCallback callback = _lastFrameCallback;  // it may replace or clear itself
    callback();
}

}  // namespace stage
