// Filling an icon list as a category tab does: a fresh icon list adapter of 40 cells handed to a
// list on a running scene, each cell with its common frame and its own touch listener.

#include "SceneBench.h"

#include "list/IconListAdapter.h"
#include "list/MyScollView.h"

#include "core/Ref.h"
#include "scene/Layer.h"

#include <string>
#include <vector>

namespace {
constexpr int kCells = 40;
constexpr const char* kIcon = "ui/decorate/no.png";
}  // namespace

FESTORIA_BENCH(icon_list)
{
    stage::Layer* layer = stage::Layer::create();
    Nimbo::MyScollView* list = Nimbo::MyScollView::create(600, 130);
    list->setDirection(stage::ui::ScrollView::Direction::HORIZONTAL);
    list->setMarginLeft(20);
    list->setSpace(10);
    list->setPosition(stage::Vec2{20, 60});
    layer->addChild(list);
    festoria_bench::showLayer(bench, layer, 0.1);

    const std::vector<std::string> paths(kCells, kIcon);
    bench.measure("icon_list", [&] {
        // The cells of the last fill are released by this one; what this fill autoreleases goes
        // with the pool, as at the end of a frame.
        stage::AutoreleasePool pool;
        auto* adapter = new Nimbo::IconListAdapter(paths);
        adapter->autorelease();
        list->changeAdapter(adapter);
    });
}
