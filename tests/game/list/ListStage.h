#pragma once
// A running 640 x 960 layer with test pictures for the icon-list tests: plain 100 x 100 cells,
// 60 x 40 small cells, the two cell frames, and helpers for lists and finger gestures.

#include "list/IconListAdapter.h"
#include "list/MyScollView.h"
#include "support/RunningLayer.h"
#include "support/TestAssets.h"

#include "core/Math.h"
#include "core/Ref.h"

#include <string>
#include <vector>

inline constexpr const char* kCell = "cell.png";    // 100 x 100
inline constexpr const char* kSmall = "small.png";  // 60 x 40

class ListStage {
public:
    ListStage()
    {
        _assets.addPicture(kCell, 100, 100);
        _assets.addPicture(kSmall, 60, 40);
        _assets.addPicture("ui/ui_dec/icon.png", 110, 110);
        _assets.addPicture("ui/ui_dec/icon_.png", 110, 110);
    }

    stage::testkit::HeadlessStage& stage() { return _scene.stage(); }
    stage::Layer* layer() const { return _scene.layer(); }
    TestAssets& assets() { return _assets; }

    // A clipping list of that view size with its lower-left corner at `origin`, on the layer.
    Nimbo::MyScollView* addList(stage::Size view, stage::Vec2 origin,
                                stage::ui::ScrollView::Direction direction = stage::ui::ScrollView::Direction::HORIZONTAL)
    {
        Nimbo::MyScollView* list = Nimbo::MyScollView::create(view.width, view.height);
        list->setDirection(direction);
        list->setPosition(origin);
        layer()->addChild(list);
        return list;
    }

    // Autoreleased, as the scenes make them.
    static Nimbo::IconListAdapter* iconAdapter(std::vector<std::string> paths)
    {
        auto* adapter = new Nimbo::IconListAdapter(std::move(paths));
        adapter->autorelease();
        return adapter;
    }

    // One finger: down at `start`, through `path` (points relative to `start`), up at the last
    // one; a frame after each.
    void gesture(stage::Vec2 start, const std::vector<stage::Vec2>& path)
    {
        stage().touchDown(0, start);
        stage().step();
        stage::Vec2 at = start;
        for (stage::Vec2 offset : path) {
            at = start + offset;
            stage().touchMove(0, at);
            stage().step();
        }
        stage().touchUp(0, at);
        stage().step();
    }

private:
    TestAssets _assets;  // first: the stage reads from its root
    RunningLayer _scene;
};
