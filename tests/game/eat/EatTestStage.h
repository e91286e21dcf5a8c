#pragma once
// A plain 640 x 960 headless stage (one design point a pixel) on the built asset pack, with a
// running layer over a blue backdrop, recorded audio, and food drawn in memory: a round cake of
// one colour in a square picture whose corners are transparent.

#include "EatSprite.h"
#include "support/RecordedAudio.h"

#include "core/Color.h"
#include "core/Math.h"
#include "core/RefPtr.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"
#include "testkit/HeadlessStage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class EatTestStage : public testing::Test {
protected:
    static constexpr int kFoodSide = 320;
    static constexpr float kFoodRadius = 150;
    static constexpr stage::Color3B kFoodColor{240, 160, 120};
    static constexpr stage::Color3B kBackdrop{40, 90, 200};
    // The food's centre, in the layer (and world) and in the food node alike.
    static constexpr stage::Vec2 kFoodCentre{320, 480};

    EatTestStage();
    ~EatTestStage() override;

    // A square picture of `side` pixels holding an opaque disc of `radius` in `color`.
    static stage::Sprite* createDisc(int side, float radius, stage::Color3B color);
    // A food with one disc picture centred on kFoodCentre, added to the layer (so it has entered).
    EatSprite* addFood(bool checkEnable = true);
    // Opaque pixels (alpha above the clipping threshold) of a bite picture from the pack.
    static uint64_t opaquePixelsOf(const std::string& picture);
    // How far the bite picture reaches from its centre along (dx, dy) (y up), in pixels.
    static float reachOf(const std::string& picture, int dx, int dy);
    // The colour of the last frame drawn at a design point.
    stage::Color3B shownAt(stage::Vec2 point) const;
    // The effects played so far, by path.
    std::vector<std::string> effectsPlayed() const;

    RecordedAudio audio;
    stage::testkit::HeadlessStage stage;
    stage::RefPtr<stage::Layer> layer;

private:
    std::string _previousRoot;
    std::vector<std::string> _previousSearchPaths;
};

// Colour channels within one step of each other.
bool closeColor(stage::Color3B a, stage::Color3B b, int tolerance = 2);
stage::Color3B darkened(stage::Color3B color);
