// A finger stroke of 1000 points of travel across a 600 x 800 drawing surface: one stamp per
// point, each rendered into the canvas on its own, driven by real touches.

#include "FestoriaBench.h"

#include "ScribbleSauce.h"

#include "scene/Layer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

namespace {

constexpr int kMovesPerLeg = 25;
constexpr float kLegLength = 500;  // two legs: 1000 points of travel
const stage::Vec2 kSurfaceOrigin{20, 100};

}  // namespace

FESTORIA_BENCH(scribble_stroke)
{
    ScribbleSauce* surface = ScribbleSauce::create({600, 800});
    surface->setPosition(kSurfaceOrigin);
    surface->setBrush(stage::Sprite::create("PNG/letter/brush.png"));
    surface->setDrawColor({50, 140, 230});
    surface->drawEnabled = true;
    stage::Layer* layer = stage::Layer::create();
    layer->addChild(surface);
    stage::Scene* scene = stage::Scene::create();
    scene->addChild(layer);
    auto& stage = bench.stage();
    stage.run(scene);
    stage.step();

    // Right along the bottom, then up: every move 20 points, so 20 stamps.
    const stage::Vec2 start = kSurfaceOrigin + stage::Vec2{50, 100};
    const stage::Vec2 legs[2] = {{kLegLength / kMovesPerLeg, 0}, {0, kLegLength / kMovesPerLeg}};
    bench.measure("scribble_stroke", [&] {
        stage::Vec2 finger = start;
        stage.touchDown(0, finger);
        for (const stage::Vec2& move : legs)
            for (int i = 0; i < kMovesPerLeg; ++i) {
                finger = finger + move;
                stage.touchMove(0, finger);
            }
        stage.touchUp(0, finger);
        surface->reset();
    });
}
