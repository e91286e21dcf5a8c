/*
 * Builds the whole showcase once in init and then leaves the motion to repeating actions,
 * particles and the armature. The add methods place their nodes from the visible area and the
 * pixel scale that init reads first, and the Depth values decide how they overlap. After that,
 * touches are the input that changes the picture: they pass through the pinch tracker to the
 * star's node, while the star's picture inside it sways and pops separately. Releasing the back
 * key ends the director.
 */
#include "showcase/ShowcaseScene.h"

#include "armature/Armature.h"
#include "core/Random.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerKeyboard.h"
#include "input/EventListenerTouch.h"
#include "particles/ParticleSystem.h"
#include "scene/ClippingNode.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"
#include "scene/Texture2D.h"
#include "showcase/Bubbles.h"
#include "showcase/Flower.h"
#include "showcase/HeartBanner.h"
#include "showcase/IconShelf.h"
#include "showcase/Pictures.h"
#include "time/Actions.h"
#include "ui/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace festoria::showcase {

using namespace stage;

namespace {

// Draw order from back to front. Gaps between the values leave room for more layers.
enum Depth {
    kSky = -10, kClouds = -6, kSparkles = -5, kSun = -4, kHill = 0, kWindow = 1, kBubbles = 2, kFlower = 3, kBalloons = 4,
    kHearts = 4, kTitle = 5, kShelf = 6, kStar = 10
};

// Marks the pop among the actions on the star's picture, so it can be stopped without stopping the
// sway.
constexpr int kStarPopTag = 1;

// The scale tells the texture how many pixels make a point. A picture of 220 points painted at
// scale 2 is 440 pixels wide and still shows 220 points wide.
Sprite* spriteOf(Surface* picture, float scale)
{
    return Sprite::createWithTexture(Texture2D::createWithSurface(picture, scale));
}

// Back and forth by `delta` for ever, easing in and out at both ends.
Action* swaying(float seconds, const Vec2& delta)
{
    return RepeatForever::create(Sequence::create(EaseSineInOut::create(MoveBy::create(seconds, delta)),
                                                  EaseSineInOut::create(MoveBy::create(seconds, -delta))));
}

}  // namespace

ShowcaseScene* ShowcaseScene::create() { return makeAutoreleased<ShowcaseScene>(); }

// The view's design resolution must be set before this runs, because positions are worked out once
// here and not again when the view changes. Origin, size and scale come before the first add
// method, since those methods read them.
bool ShowcaseScene::init()
{
    if (!Scene::init())
        return false;
    Director* director = Director::getInstance();
    _origin = director->getVisibleOrigin();
    _size = director->getVisibleSize();
    _scale = director->getContentScaleFactor();
    addSky();
    addSun();
    addClouds();
    addSparkles();
    addTitle();
    addHill();
    addRoundWindow();
    addBalloons();
    addHearts();
    addBubbles();
    addFlower();
    addIconShelf();
    addStar();
    listenForBackKey();
    return true;
}

void ShowcaseScene::addSky()
{
    LayerGradient* sky = LayerGradient::create(palette::kSkyTop, palette::kSkyBottom);
    sky->setContentSize(_size);
    sky->setPosition(_origin);
    addChild(sky, kSky, "sky");
}

void ShowcaseScene::addSun()
{
    Sprite* sun = spriteOf(paintSun(_scale), _scale);
    sun->setPosition(_origin + Vec2{_size.width - 130, _size.height - 290});
    sun->runAction(RepeatForever::create(RotateBy::create(24, 360)));
    addChild(sun, kSun, "sun");
}

void ShowcaseScene::addClouds()
{
    // Painted at their size on screen rather than scaled, so they stay sharp.
    struct Cloud { Vec2 at; float scale; float seconds; };
    const Cloud clouds[] = {{{0.2f, 0.74f}, 0.9f, 7}, {{0.62f, 0.62f}, 0.65f, 9}};
    for (const Cloud& c : clouds) {
        // The painting scale includes the cloud's own factor but the texture is told the plain
        // scale, and the difference sets the size: 200 points at 0.9 show as 180.
        Sprite* cloud = spriteOf(paintCloud(_scale * c.scale), _scale);
        cloud->setPosition(_origin + Vec2{c.at.x * _size.width, c.at.y * _size.height});
        cloud->runAction(swaying(c.seconds, {40, 0}));
        addChild(cloud, kClouds, "cloud");
    }
}

void ShowcaseScene::addSparkles()
{
    // Placed by the seeded random source: a run with the same seed puts them in the same places.
    Surface* picture = paintSparkle(_scale);
    for (int i = 0; i < 9; ++i) {
        Sprite* sparkle = spriteOf(picture, _scale);
        // The braces evaluate x before y, so the draws come in a fixed order. Adding, removing or
        // swapping a random draw in this loop moves the sparkles that follow, even with the same
        // seed.
        sparkle->setPosition(_origin + Vec2{Random::global().uniform(0.06f, 0.94f) * _size.width,
                                            Random::global().uniform(0.42f, 0.9f) * _size.height});
        sparkle->setScale(Random::global().uniform(0.6f, 1.15f));
        // Each shimmers at a pace of its own, starting somewhere in its cycle.
        sparkle->setOpacity(uint8_t(Random::global().range(90, 255)));
        const float period = Random::global().uniform(1.2f, 2.4f);
        // The random opacity shapes just the first fade; from then on the sparkle runs between 255
        // and 70.
        sparkle->runAction(RepeatForever::create(Sequence::create(FadeTo::create(period / 2, 255), FadeTo::create(period / 2, 70))));
        addChild(sparkle, kSparkles, "sparkle");
    }
}

void ShowcaseScene::addTitle()
{
    constexpr float kFontSize = 104, kOutline = 4;
    // The title floats gently; the copies that make its outline and shadow ride along as children.
    Node* title = Node::create();
    title->setPosition(_origin + Vec2{_size.width / 2, _size.height - 120});
    title->runAction(swaying(1.6f, {0, 6}));
    addChild(title, kTitle, "title");
    // A label that can't be made is skipped, which leaves the title node in place with fewer
    // copies or none.
    auto addText = [&](const Color4B& color, const Vec2& offset) {
        Label* text = Label::createWithTTF("Festoria", FESTORIA_DEFAULT_FONT, kFontSize);
        if (!text)
            return;
        text->setTextColor(color);
        text->setPosition(offset);
        title->addChild(text);
    };
    // The order matters, as the copies overlap: shadow first, then the outline, and the white text
    // last on top.
    addText(palette::kTitleShadow, {3, -8});
    // Eight copies, 45 degrees apart on a circle of 4 points, together look like an outline around
    // the text.
    for (int i = 0; i < 8; ++i) {
        const float angle = i * kPi / 4;
        addText(palette::kTitleOutline, Vec2{std::cos(angle), std::sin(angle)} * kOutline);
    }
    addText(palette::kTitle, {0, 0});
}

void ShowcaseScene::addHill()
{
    // At a visible height of 960 the hill is 288 points high; from about 1067 upwards it stays at
    // 320.
    const float height = std::min(320.0f, _size.height * 0.3f);
    Sprite* hill = spriteOf(paintHill(_size.width, height, _scale), _scale);
    // Anchored at its lower left corner, so that it starts exactly at the corner of the visible
    // area and spans its width.
    hill->setAnchorPoint({0, 0});
    hill->setPosition(_origin);
    addChild(hill, kHill, "hill");
}

void ShowcaseScene::addRoundWindow()
{
    constexpr float kDiameter = 300, kFrame = 18, kStripePeriod = 150;
    const Vec2 centre = _origin + Vec2{_size.width / 2, _size.height * 0.44f};

    ClippingNode* window = ClippingNode::create(spriteOf(paintDisc(kDiameter - kFrame, _scale), _scale));
    window->setPosition(centre);
    // Cuts by the disc's alpha, so the transparent corners of its square picture don't show
    // stripes.
    window->setAlphaThreshold(0.5f);
    // Wider than the window by one repeat of the pattern, so sliding by one repeat and jumping
    // back shows an endless flow.
    const float repeat = kStripePeriod * std::sqrt(2.0f);
    Sprite* stripes = spriteOf(paintStripes(kDiameter + repeat, kDiameter, kStripePeriod, _scale), _scale);
    // One repeat is about 212 points, so the strip is 512 wide. Centred at 106 it covers -150 to
    // 362, and after the slide, centred at -106, -362 to 150. The window's -150 to 150 is covered
    // throughout.
    const Vec2 start{repeat / 2, 0};
    stripes->setPosition(start);
    // Place returns to the exact start, so rounding errors in the moves can't add up over many
    // rounds.
    stripes->runAction(RepeatForever::create(Sequence::create(MoveBy::create(5, {-repeat, 0}), Place::create(start))));
    window->addChild(stripes);
    addChild(window, kWindow, "window");

    Sprite* frame = spriteOf(paintRing(kDiameter, kFrame, _scale), _scale);
    frame->setPosition(centre);
    addChild(frame, kWindow, "windowFrame");
}

void ShowcaseScene::addBalloons()
{
    struct Balloon { Color4B color; Vec2 at; float seconds; float rise; };
    const Balloon balloons[] = {{palette::kBalloonPink, {0.15f, 0.56f}, 2.2f, 40},
                                {palette::kBalloonMint, {0.86f, 0.46f}, 2.7f, 34},
                                {palette::kBalloonLilac, {0.2f, 0.3f}, 2.4f, 28}};
    for (const Balloon& b : balloons) {
        Sprite* balloon = spriteOf(paintBalloon(b.color, _scale), _scale);
        balloon->setPosition(_origin + Vec2{b.at.x * _size.width, b.at.y * _size.height});
        balloon->runAction(swaying(b.seconds, {0, b.rise}));
        // Runs beside the sway, as one changes the rotation and the other the position. A full
        // rock takes 3 times b.seconds and a full rise and fall 2 times, so the pink balloon
        // repeats its combined motion after 13.2 seconds.
        balloon->runAction(RepeatForever::create(Sequence::create(EaseSineInOut::create(RotateTo::create(b.seconds * 1.5f, 5)),
                                                                  EaseSineInOut::create(RotateTo::create(b.seconds * 1.5f, -5)))));
        addChild(balloon, kBalloons, "balloon");
    }
}

void ShowcaseScene::addHearts()
{
    // The banner, the bubbles and the flower are optional: when one can't be created, the scene
    // goes on without it.
    Node* hearts = createHeartBanner(_scale);
    if (!hearts)
        return;
    // Left of the sun, under the title.
    hearts->setPosition(_origin + Vec2{_size.width * 0.33f - kHeartBannerWidth / 2, _size.height - 265});
    addChild(hearts, kHearts);
}

void ShowcaseScene::addBubbles()
{
    ParticleSystem* bubbles = createBubbles(_size.width * 0.8f, _scale);
    if (!bubbles)
        return;
    // Measured from the shelf's height, so the bubbles and the flower move up with it if that
    // constant grows.
    bubbles->setPosition(_origin + Vec2{_size.width / 2, kIconShelfHeight + 40});
    addChild(bubbles, kBubbles, "bubbles");
}

void ShowcaseScene::addFlower()
{
    Armature* flower = createFlower(_scale);
    if (!flower)
        return;
    flower->setPosition(_origin + Vec2{_size.width * 0.4f, kIconShelfHeight + 30});
    addChild(flower, kFlower, "flower");
}

void ShowcaseScene::addIconShelf()
{
    constexpr float kMargin = 16;
    ui::ScrollView* shelf = createIconShelf(_size.width - 2 * kMargin, _scale);
    shelf->setPosition(_origin + Vec2{kMargin, kMargin});
    addChild(shelf, kShelf, "iconShelf");
}

void ShowcaseScene::addStar()
{
    // The node follows one finger and takes a pinch (spread to scale, turn to rotate, kept
    // between the fingers); the picture inside sways and pops on its own.
    _star = Node::create();
    _star->setPosition(_origin + Vec2{_size.width * 0.72f, _size.height * 0.16f});
    // The scene's child list keeps the star alive; _star is a bare pointer that the touch handlers
    // use, so the node must stay in the tree as long as they can run.
    addChild(_star, kStar, "star");
    _starPicture = spriteOf(paintStar(_scale), _scale);
    _starPicture->runAction(RepeatForever::create(Sequence::create(EaseSineInOut::create(RotateTo::create(1.2f, 8)),
                                                                   EaseSineInOut::create(RotateTo::create(1.2f, -8)))));
    _star->addChild(_starPicture);

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event*) {
        _pinch.down(touch->getId(), touch->getLocation());
        if (_pinch.pinching()) {
            _pinchStartScale = _star->getScale();
            _pinchStartRotation = _star->getRotation();
        } else {
            // The star is a child of the scene, so its position must be in the scene's space.
            // There is no hit test: a touch that reaches this listener brings the star to the
            // finger.
            _star->setPosition(convertToNodeSpace(touch->getLocation()));
            popStar();
        }
        // Claims the touch; without this, its moves and its end would not be reported here.
        return true;
    };
    listener->onTouchMoved = [this](Touch* touch, Event*) {
        _pinch.move(touch->getId(), touch->getLocation());
        if (_pinch.pinching()) {
            // The factor counts from the start of the pinch, so it multiplies the scale saved
            // then; using the current scale would compound on every move. From 1.5, fingers going
            // from 100 to 200 apart give 3.0, the upper limit.
            _star->setScale(std::clamp(_pinchStartScale * _pinch.scale(), 0.4f, 3.0f));
            _star->setRotation(_pinchStartRotation + _pinch.turnDegrees());
            _star->setPosition(convertToNodeSpace(_pinch.centre()));
        } else {
            _star->setPosition(convertToNodeSpace(touch->getLocation()));
        }
    };
    // Each touch that went down must be taken out again, or the tracker would go on counting it as
    // a finger.
    listener->onTouchEnded = [this](Touch* touch, Event*) { _pinch.up(touch->getId()); };
    // Copies the handler, so it has to come after the line above.
    listener->onTouchCancelled = listener->onTouchEnded;
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void ShowcaseScene::popStar()
{
    // A second pop during the first would have two actions setting the same scale. Both steps
    // scale to fixed sizes, so a pop started halfway through another still ends at 1.0. It acts on
    // the picture because the pinch owns the scale of the node around it.
    _starPicture->stopActionByTag(kStarPopTag);
    Action* pop = Sequence::create(EaseBackOut::create(ScaleTo::create(0.15f, 1.25f)),
                                   EaseSineInOut::create(ScaleTo::create(0.25f, 1.0f)));
    pop->setTag(kStarPopTag);
    _starPicture->runAction(pop);
}

void ShowcaseScene::listenForBackKey()
{
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyReleased = [](EventKeyboard::KeyCode key, Event*) {
        if (key == EventKeyboard::KeyCode::KEY_BACK)
            Director::getInstance()->end();
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

}  // namespace festoria::showcase
