// The tiered cake at 1080 x 1920: `CakeDecLayer`, the running scene once the stand has landed
// and the first tier's designs are open (the bar's icons pulsing, the tier piece growing), and
// `CakeDecLayer_full`, the finished cake the child keeps decorating: five designed tiers, 30
// decorations (a topper and 29 cream pieces on the preset places) and three strokes of spread
// cream of 500 points each, five copies a point as the scene stacks them (2,500 sprites a stroke).
// The screen keeps what did not change, so two more lines time the full cake's busier frames:
// `CakeDecLayer_spreading`, a fourth stroke spread a finger point a frame, and
// `CakeDecLayer_celebration`, the confetti over the whole cake after "next" (festoria-bench
// --whole-frames times every line's frames drawn whole).

#include "SceneBench.h"

#include "CakeDecLayer.h"
#include "MoveAddNode.h"
#include "list/EventSprite.h"
#include "list/MyScollView.h"

#include "scene/Director.h"
#include "scene/Node.h"
#include "scene/Scene.h"

#include <string>
#include <vector>

namespace {

constexpr double kStandLanding = 1.5;
constexpr double kBarOpen = 2;
constexpr double kFlight = 0.7;
constexpr double kTabsRise = 1.2;
constexpr int kCreamPieces = 29;
constexpr int kStrokes = 3;
constexpr int kStrokePoints = 500;
// The strokes go to and fro over the cream area ((110, 167) and the size of "move_limit").
constexpr float kStrokeLeft = 125;
constexpr float kStrokeRowLength = 360;
constexpr float kStrokeRowGap = 16;
constexpr int kCelebrationFrames = 150;
// Cream pieces that drop onto the preset places (list indices).
const std::vector<unsigned long> kPresetCreams{10, 12, 14, 18, 20, 23, 26, 35};

stage::Node* find(const std::string& name)
{
    return stage::Director::getInstance()->getRunningScene()->findNodeByName(name);
}

// The list's cells are tapped through the scene's own callback: the list would have to be
// scrolled for most of them, which changes nothing of what gets placed.
class TieredCake {
public:
    explicit TieredCake(festoria_bench::Bench& bench) : _bench(bench), _scene(CakeDecLayer::create())
    {
        festoria_bench::showLayer(bench, _scene, kStandLanding);
    }

    void openFirstTier()
    {
        tap("cake0");
        wait(kBarOpen);
    }
    void buildTiers()
    {
        openFirstTier();
        for (int tier = 0; tier < CakeDecLayer::kTierCount; ++tier) {
            if (tier > 0)
                tap("cake" + std::to_string(tier));
            choose(static_cast<unsigned long>(tier * 5 + 1));
        }
        // The decoration tabs rise into their places.
        wait(kTabsRise);
    }
    void openTab(const std::string& category)
    {
        tap(category);
        wait(kBarOpen);
    }
    void choose(unsigned long k)
    {
        Nimbo::MyScollView* list = iconList();
        _scene->clickItemEvent(list->getItems().at(k), k, list);
        wait(kFlight);
    }
    // A spread cream and a stroke of `points` points, as the finger's stroke layer hands them to
    // the scene.
    void spreadCream(unsigned long k, int points, float firstRow)
    {
        choose(k);
        creamLayer()->paint(nullptr, stroke(points, firstRow));
    }
    // The stroke layer of the spread cream chosen last.
    MoveAddNode* creamLayer() const
    {
        MoveAddNode* layer = nullptr;
        for (stage::Node* child : stand()->getChildren())
            if (child->getName() == "MoveAddNode")
                layer = static_cast<MoveAddNode*>(child);
        return layer;
    }
    // A finger's points a brush spacing apart, to and fro across the cream area from `firstRow` up.
    std::vector<stage::Vec2> stroke(int points, float firstRow) const
    {
        const float step = creamLayer()->getBrushSpacing();
        const int perRow = static_cast<int>(kStrokeRowLength / step);
        std::vector<stage::Vec2> stroke;
        for (int i = 0; i < points; ++i) {
            const int row = i / perRow, column = i % perRow;
            const float x = kStrokeLeft + step * static_cast<float>(row % 2 ? perRow - 1 - column : column);
            stroke.push_back(stand()->convertToWorldSpace({x, firstRow + kStrokeRowGap * static_cast<float>(row)}));
        }
        return stroke;
    }

private:
    void tap(const std::string& name)
    {
        _bench.stage().tap(name);
        wait(0.1);
    }
    void wait(double seconds) { _bench.stage().advance(seconds); }
    stage::Node* stand() const { return find("eatContainer"); }
    Nimbo::MyScollView* iconList() const
    {
        for (stage::Node* child : find("icon_bg")->getChildren())
            if (auto* list = dynamic_cast<Nimbo::MyScollView*>(child))
                return list;
        return nullptr;
    }

    festoria_bench::Bench& _bench;
    CakeDecLayer* _scene;
};

}  // namespace

FESTORIA_BENCH(CakeDecLayer)
{
    TieredCake cake(bench);
    cake.openFirstTier();
    festoria_bench::measureFrames(bench, "CakeDecLayer");
}

namespace {

void decorateFully(TieredCake& cake)
{
    cake.buildTiers();
    cake.openTab("toppers");
    cake.choose(3);
    cake.openTab("cream");
    for (int i = 0; i < kCreamPieces; ++i)
        cake.choose(kPresetCreams[static_cast<size_t>(i) % kPresetCreams.size()]);
    for (int stroke = 0; stroke < kStrokes; ++stroke)
        cake.spreadCream(static_cast<unsigned long>(1 + stroke), kStrokePoints, 180.0f + 5.0f * stroke);
}

}  // namespace

FESTORIA_BENCH(CakeDecLayer_full)
{
    TieredCake cake(bench);
    decorateFully(cake);
    festoria_bench::measureFrames(bench, "CakeDecLayer_full");
}

FESTORIA_BENCH(CakeDecLayer_spreading)
{
    TieredCake cake(bench);
    decorateFully(cake);
    cake.choose(4);
    const std::vector<stage::Vec2> points = cake.stroke(kStrokePoints, 200);
    size_t next = 0;
    bench.measure("CakeDecLayer_spreading", [&] {
        cake.creamLayer()->paint(nullptr, {points[next++ % points.size()]});
        bench.frame();
    });
}

// The celebration lasts until the scene leaves, 3.33 s after the tap: its first 2.5 s.
FESTORIA_BENCH(CakeDecLayer_celebration)
{
    TieredCake cake(bench);
    decorateFully(cake);
    bench.stage().tap("btn_next");
    std::vector<double> milliseconds;
    for (int frame = 0; frame < kCelebrationFrames; ++frame)
        milliseconds.push_back(festoria_bench::Bench::time([&bench] { bench.frame(); }));
    bench.report("CakeDecLayer_celebration", milliseconds);
}
