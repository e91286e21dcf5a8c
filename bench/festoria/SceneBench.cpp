/*
 * Both helpers work on the stage of the bench passed in: showLayer leaves its scene running there,
 * and measureFrames then times frames of it.
 */
#include "SceneBench.h"

#include "scene/Layer.h"
#include "scene/Scene.h"

namespace festoria_bench {

void showLayer(Bench& bench, stage::Layer* layer, double entranceSeconds)
{
    stage::Scene* scene = stage::Scene::create();
    scene->addChild(layer);
    bench.stage().run(scene);
    bench.stage().advance(entranceSeconds);
}

void measureFrames(Bench& bench, const std::string& name)
{
    bench.measure(name, [&bench] { bench.frame(); });
}

}  // namespace festoria_bench
