#pragma once
// Food that can be bitten. The food pictures stay untouched: they are shown through two inverted
// stencils, and every bite adds a bite-shaped picture to both. The upper stencil takes the bite at
// full size and hides the food there; the lower one takes it at 0.85 and hides darker copies of
// the food below, which therefore show as a rim around each hole. A tap that starts on a food
// picture (its whole rectangle, transparent corners included) throws crumbs; lifting the finger,
// wherever it is, plays the bite sound and makes the bite there.
//
// The food can also measure itself (off by the eating scene, which uses CheckEatPercent): every
// 2 s it renders itself off screen and reports the share eaten since its first check.

#include "core/Math.h"
#include "core/RefPtr.h"
#include "scene/Node.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace stage {
class ClippingNode;
class Event;
class EventListenerTouchOneByOne;
class Image;
class Layer;
class Sprite;
class Touch;
}  // namespace stage

class EatSprite : public stage::Node {
public:
    static constexpr const char* kStatusKey = "checkEatStatus";
    static constexpr float kStatusInterval = 2.0f;
    // The lower stencil's bite, so the darker rim is 15 % of the bite's size.
    static constexpr float kRimBiteScale = 0.85f;
    static constexpr float kClipAlphaThreshold = 0.05f;
    static constexpr int kUpperClipZOrder = 3;
    static constexpr int kLowerClipZOrder = 2;
    static constexpr int kBiteParticleZOrder = 15;
    // The darker copies: each colour channel times this, truncated.
    static constexpr float kRimDarkening = 0.8f;

    static EatSprite* create();
    EatSprite();  // use create()
    ~EatSprite() override;

    bool init() override;

    // A food picture, bitten through the upper stencil (kept while listed).
    virtual void addSprite(stage::Sprite* sprite);
    // A darkened picture under the food, bitten through the lower stencil; null is ignored.
    virtual void addDownSprite(stage::Sprite* sprite);
    virtual void checkEatStatus(float dt);
    // Every bite goes and the food's own measurement starts over from a new total.
    virtual void reset();
    virtual bool getEnable() const { return enable; }
    virtual void setEnable(bool value) { enable = value; }
    virtual bool getCheckEnable() const { return checkEnable; }
    // Read when the food enters the running scene and on reset.
    virtual void setCheckEnable(bool value) { checkEnable = value; }
    virtual void onTouchEnded(stage::Touch* touch, stage::Event* event);
    virtual bool onTouchBegin(stage::Touch* touch, stage::Event* event);

    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

    // A darker copy of every food picture, placed as it is, for the bite rims.
    void CloneSprite();
    // Visible pixels of the image (see CheckEatPercent::countVisiblePixels).
    static uint64_t calcute(const stage::Image& image);
    // 1 - left / total of the latest checks; 0 before the first one.
    float getEatPercentage() const;
    stage::Layer* getMaksLayer() const { return maskLayer; }
    stage::Layer* getDownMaskLayer() const { return downMaskLayer; }

    std::string biteImage = "eat.png";
    std::string biteParticle = "biting.plist";
    std::string biteSound = "eat.mp3";
    // The eaten share after every status check but the first.
    std::function<void(float)> statusCallback;
    // The touch location (world) where a bite begins.
    std::function<void(stage::Vec2)> biteCallback;

protected:
    stage::Sprite* findFoodAt(stage::Vec2 worldPoint) const;
    void throwCrumbs(stage::Vec2 worldPoint);
    void addBite(stage::Layer* stencil, stage::Vec2 point, float scale);
    void scheduleStatusCheck();

    bool enable = true;
    bool checkEnable = true;
    stage::RefPtr<stage::Layer> maskLayer;
    stage::RefPtr<stage::Layer> downMaskLayer;
    std::vector<stage::RefPtr<stage::Sprite>> foodSprites;
    stage::RefPtr<stage::ClippingNode> upperClip;
    stage::RefPtr<stage::ClippingNode> lowerClip;
    stage::RefPtr<stage::EventListenerTouchOneByOne> listener;
    uint64_t totalCount = 0;
    uint64_t remainCount = 0;
};
