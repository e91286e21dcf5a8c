#pragma once
// The showcase scene: a sky with a turning sun, drifting clouds and twinkling sparkles, floating
// balloons, a round window onto moving rainbow stripes (a clipping node), the title in TrueType,
// a row of beating hearts read from a layout with its timeline, rising bubbles (particles), a
// waving flower (an armature), a shelf of icons the finger scrolls sideways, and a star that
// follows the finger and takes a two-finger pinch. Every picture is painted in code at the
// screen's scale.

#include "scene/Scene.h"
#include "showcase/PinchTracker.h"

namespace stage {
class Sprite;
}

namespace festoria::showcase {

class ShowcaseScene : public stage::Scene {
public:
    static ShowcaseScene* create();
    bool init() override;

private:
    void addSky();
    void addSun();
    void addClouds();
    void addSparkles();
    void addTitle();
    void addHill();
    void addRoundWindow();
    void addBalloons();
    void addHearts();
    void addBubbles();
    void addFlower();
    void addIconShelf();
    void addStar();
    void popStar();
    void listenForBackKey();

    // The visible design area.
    stage::Vec2 _origin;
    stage::Size _size;
    float _scale = 1;  // pixels per point, for painting pictures
    stage::Node* _star = nullptr;          // moved, scaled and turned by the fingers
    stage::Sprite* _starPicture = nullptr;  // sways and pops inside it
    PinchTracker _pinch;
    float _pinchStartScale = 1, _pinchStartRotation = 0;
};

}  // namespace festoria::showcase
