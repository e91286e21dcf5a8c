#pragma once
// A layout's timeline: named animations over frames, keyframes per node and property. It is an
// action that never finishes: run it on the layout's root (root->runAction(timeline)), which binds
// its tracks to the nodes of that tree, then play animations on it. It advances on the frame clock
// of the action manager at its frame rate (60 by default):
//
//     timeline->play("in", false);  // frame "in".start is shown at once
//     // ... 60 frames of 1/60 s later an animation 0..60 shows frame 60 and calls the last-frame
//     // callback, once; looping, it calls it at the end of every round.
//
// A looping round lasts end − start frames: the end frame stands in for the start frame of the
// next round. Callbacks may do anything to the timeline (play another animation, replace or clear
// themselves) and to the tree.

#include "core/RefPtr.h"
#include "layout/TimelineData.h"
#include "time/Action.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace stage {

class ActionTimeline : public Action {
public:
    // The tag of the timelines the reader runs on nested layouts (see getTimelineOf).
    static constexpr int kTag = 0x7e1e;

    using LastFrameCallback = std::function<void()>;
    // The node of the event track, the event's name, the frame.
    using FrameEventCallback = std::function<void(Node* node, const std::string& event, int frame)>;

    static ActionTimeline* create(std::shared_ptr<const TimelineData> data);
    // The timeline the reader ran on a nested layout's root, or null.
    static ActionTimeline* getTimelineOf(const Node* node);

    // A fresh timeline of the same animations, not playing and not bound.
    ActionTimeline* clone() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;

    // --- playing -------------------------------------------------------------------------------
    // An unknown name logs and changes nothing.
    void play(const std::string& animationName, bool loop);
    // From `startFrame` to the timeline's last frame, or to `endFrame`.
    void gotoFrameAndPlay(int startFrame, bool loop);
    void gotoFrameAndPlay(int startFrame, int endFrame, bool loop);
    // Shows `frame` and stops there.
    void gotoFrameAndPause(int frame);
    void pause() { _playing = false; }
    // Goes on from the current frame towards the end of the range last played.
    void resume();
    bool isPlaying() const { return _playing; }
    bool isLooping() const { return _loop; }
    int getCurrentFrame() const { return _currentFrame; }
    int getStartFrame() const { return _startFrame; }
    int getEndFrame() const { return _endFrame; }
    int getDuration() const { return _data->duration; }
    float getFrameRate() const { return _data->frameRate; }
    // Multiplies the frame clock; 2 plays twice as fast. Negative speeds count as 0. A loop ends
    // one round per frame at most, however fast it plays.
    void setTimeSpeed(float speed);
    float getTimeSpeed() const { return _timeSpeed; }

    // Runs each time the range played reaches its end frame.
    void setLastFrameCallFunc(LastFrameCallback callback) { _lastFrameCallback = std::move(callback); }
    void clearLastFrameCallFunc() { _lastFrameCallback = nullptr; }
    // Runs when playing reaches the frame of a keyframe of an "event" track.
    void setFrameEventCallFunc(FrameEventCallback callback) { _frameEventCallback = std::move(callback); }
    void clearFrameEventCallFunc() { _frameEventCallback = nullptr; }

    // --- reading -------------------------------------------------------------------------------
    const std::vector<TimelineAnimation>& getAnimations() const { return _data->animations; }
    const TimelineAnimation* getAnimation(const std::string& name) const { return _data->findAnimation(name); }
    bool hasAnimation(const std::string& name) const { return getAnimation(name) != nullptr; }
    const std::vector<TimelineTrack>& getTracks() const { return _data->tracks; }
    // The node a track is bound to while the timeline runs on a tree; null otherwise.
    Node* getTrackNode(size_t trackIndex) const;

    explicit ActionTimeline(std::shared_ptr<const TimelineData> data);  // use create()
    ~ActionTimeline() override;

private:
    struct Binding {
        const TimelineTrack* track;
        RefPtr<Node> node;
        int shownKeyframe = -2;  // the keyframe whose resting value was last applied
    };

    void bind(Node* root);
    void startRange(int startFrame, int endFrame, bool loop);
    // Plays on from the time reached, through the range's end (and into later rounds).
    void advance();
    // Shows `frame`; `force` applies every track, otherwise only what changed.
    void show(int frame, bool force);
    void fireEvents(int upToFrame);
    void fireLastFrame();
    int clampFrame(int frame) const;

    std::shared_ptr<const TimelineData> _data;
    std::vector<Binding> _bindings;
    int _startFrame = 0, _endFrame = 0, _currentFrame = 0;
    int _eventsFiredTo = -1;  // events at frames up to this one have run in this round
    double _time = 0;         // seconds since the start of the round
    float _timeSpeed = 1;
    bool _playing = false, _loop = false;
    bool _shown = false;      // a frame was asked for: show it when bound
    unsigned _generation = 0;  // counts starts and jumps, so callbacks that make them are noticed
    LastFrameCallback _lastFrameCallback;
    FrameEventCallback _frameEventCallback;
};

}  // namespace stage
