// One eaten-share check as the eating scene runs it: a bitten food rendered off screen at the
// size of a tall phone's visible area, read back and counted.

#include "FestoriaBench.h"

#include "CheckEatPercent.h"
#include "EatSprite.h"

#include "core/Ref.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

#include <stdexcept>
#include <string>

namespace {

constexpr const char* kFoodPicture = "ui/home/food.png";
constexpr float kFoodScale = 1.6f;
const stage::Vec2 kFoodCentre{320, 560};
// Where the player bit, from the food's centre.
const stage::Vec2 kBites[] = {{-120, 90}, {110, 120}, {0, -20}, {-90, -130}, {130, -110}};

}  // namespace

FESTORIA_BENCH(eat_check)
{
    stage::testkit::HeadlessStage& stage = bench.stage();
    stage::Scene* scene = stage::Scene::create();
    stage::Layer* layer = stage::Layer::create();
    scene->addChild(layer);
    stage.run(scene);
    stage.step();

    EatSprite* food = EatSprite::create();
    food->setCheckEnable(false);
    food->biteImage = "PNG/eat.png";
    stage::Sprite* picture = stage::Sprite::create(kFoodPicture);
    if (!picture)
        throw std::runtime_error(std::string("eat_check: no ") + kFoodPicture);
    picture->setPosition(kFoodCentre);
    picture->setScale(kFoodScale);
    food->addSprite(picture);
    food->CloneSprite();
    layer->addChild(food);
    for (const stage::Vec2& bite : kBites)
        stage.tap(kFoodCentre + bite);
    stage.advance(2);  // the crumbs are gone

    CheckEatPercent* check = CheckEatPercent::create();
    check->setEnabled(false);
    check->setRenderSize({640, 1138});
    check->addCheckNode(food);
    layer->addComponent(check);
    check->setEnabled(true);  // as the scene switches it on; the bench calls the check itself
    float share = -1;
    check->percentCallback = [&share](float eaten) { share = eaten; };

    bench.measure("eat_check", [check] {
        // The off-screen target goes with the check, as it would at the end of its frame.
        stage::AutoreleasePool pool;
        check->checkSchedle(check->getCheckPercent());
    });
    // Nothing was bitten between the checks: every report after the first is 0.
    if (share != 0)
        throw std::runtime_error("eat_check: the check reported no share or a wrong one");
}
