// The figure cake fully decorated, as a child leaves it: a figure on the base cake, a base-cake
// design, a tray, eight toppers, two cream pieces and a finger stroke of spread cream across the
// cake, with the cream icons in the bar.

#include "SceneBench.h"

#include "PersonCakeDecLayer.h"
#include "list/EventSprite.h"
#include "list/MyScollView.h"

#include "scene/Node.h"

#include <utility>
#include <vector>

namespace {

constexpr double kEntranceSeconds = 1.5;
constexpr double kBarSeconds = 1.2;
constexpr double kLandingSeconds = 1.0;

Nimbo::MyScollView* iconList(PersonCakeDecLayer* layer)
{
    for (stage::Node* child : layer->findNodeByName("icon_bg")->getChildren())
        if (auto* list = dynamic_cast<Nimbo::MyScollView*>(child))
            return list;
    return nullptr;
}

}  // namespace

FESTORIA_BENCH(PersonCakeDecLayer)
{
    PersonCakeDecLayer* layer = PersonCakeDecLayer::create();
    festoria_bench::showLayer(bench, layer, kEntranceSeconds);
    stage::testkit::HeadlessStage& stage = bench.stage();

    // Each tab is opened with a finger; its items are chosen through the list's item callback.
    const std::vector<std::pair<const char*, std::vector<unsigned long>>> choices{
        {"cake-topping", {8}}, {"cake", {5}}, {"tray", {3}}, {"toppers", {1, 2, 3, 4, 5, 6, 7, 8}}, {"cream", {10, 12, 1}}};
    for (const auto& [tab, items] : choices) {
        stage.tap(tab);
        stage.advance(kBarSeconds);
        Nimbo::MyScollView* list = iconList(layer);
        for (unsigned long k : items)
            layer->clickItemEvent(list->getItems().at(k).get(), k, list);
        stage.advance(kLandingSeconds);
    }
    stage::Node* cake = layer->findNodeByName("cake_in");
    stage.touchDown(0, cake->convertToWorldSpace({0, cake->getContentSize().height * 0.5f}));
    for (int step = 1; step <= 40; ++step) {
        stage.touchMove(0, cake->convertToWorldSpace({cake->getContentSize().width * step / 40.0f,
                                                      cake->getContentSize().height * 0.5f}));
        stage.step();
    }
    stage.touchUp(0, cake->convertToWorldSpace({cake->getContentSize().width, cake->getContentSize().height * 0.5f}));
    stage.advance(kLandingSeconds);

    festoria_bench::measureFrames(bench, "PersonCakeDecLayer");
}
