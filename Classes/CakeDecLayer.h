#pragma once
// The tiered cake (cake 1 of the cake chooser). The stand flies in; the child taps the five tier
// pieces in order, giving each tier a design from the icon list; once the fifth tier has its
// first design, the tabs for toppers, cream and tray come in and "btn_next" shows. "btn_next"
// photographs the stand (without its tray) into "personCake.png" for the eating scene,
// celebrates and returns to the step chooser; "btn_reset" goes back to the cake chooser.
//
// Decorations are children of the stand and are only ever hidden, never removed, while the
// scene runs. Toppers replace each other; cream is either a piece dropped on one of five preset
// places (then moved, pinched and turned while the cream tab is in use) or spread along the
// finger, five stacked copies a point, inside the cream area.

#include "BaseStepLayer.h"
#include "MoveAddNode.h"
#include "list/CheckBoxListView.h"

#include "core/RefPtr.h"

#include <cstdint>
#include <string>
#include <vector>

namespace stage {
class Node;
class Scene;
}  // namespace stage
namespace Nimbo {
class EventSprite;
class MultiSprite;
class MyScollView;
}  // namespace Nimbo
class TouchNodeComponent;

class CakeDecLayer : public BaseStepLayer {
    DYN_DECLARE_CLASS(CakeDecLayer)

public:
    static constexpr const char* kLayoutFile = "CakeDecLayer.csb";
    static constexpr const char* kMusic = "sound/bg/the-switch.mp3";
    static constexpr int kTierCount = 5;
    // Between two releases that count.
    static constexpr float kButtonPause = 0.3f;
    static constexpr int kCopiesPerStrokePoint = 5;

    // A new scene holding a new layer.
    static stage::Scene* createScene();
    static CakeDecLayer* create();

    bool init() override;
    void onEnterTransitionDidFinish() override;
    // The entrance: the stand flies in, then the first tier piece is prompted.
    void showUI();
    void touchEnd(stage::ui::Widget* widget) override;
    void stopPrompt() override;
    // A tap on a cell of the icon list: index 0 removes the category's decorations, index k >= 1
    // places item k - 1. The list is not used.
    void clickItemEvent(Nimbo::EventSprite* icon, unsigned long index, Nimbo::MyScollView* list);

    CakeDecLayer() = default;  // use create()

private:
    stage::Node* node(const std::string& name) const;
    void setNodeVisible(const std::string& name, bool visible);
    static TouchNodeComponent* touchComponentOf(stage::Node* node);
    TouchNodeComponent* tabComponent(const std::string& category) const;
    void setTabEnabled(const std::string& category, bool enabled);
    // The layout's piece and slot of a tier; null outside 0 .. 4.
    stage::Node* tierPiece(int tier) const;
    stage::Node* tierSlot(int tier) const;
    // Every child of the stand of that name.
    std::vector<stage::Node*> standChildren(const std::string& name) const;

    // The building phase.
    void onStandLanded();
    void promptPiece(int tier);
    void tapPiece(int tier);
    void onTierDesignLanded();
    void bringInDecorationTabs();

    // The tab strip.
    void touchTab(const std::string& category);
    void chooseTab(size_t index);

    // The items (index k of the list, k >= 1).
    void removeDecorations();
    void placeTopper(int k, Nimbo::EventSprite* icon);
    void placeTray(int k, Nimbo::EventSprite* icon);
    void placeTierDesign(int k, Nimbo::EventSprite* icon);
    void placeCream(int k, Nimbo::EventSprite* icon);
    void placePresetCream(const std::string& picture, int k, Nimbo::EventSprite* icon);
    void startCreamStroke(const std::string& picture);
    void setCreamPiecesEnabled(bool enabled);
    void switchStrokesOff();
    // The sparkle of a landing, and its sound.
    void celebrateLanding(stage::Node* parent, const stage::Vec2& position);

    void finish();
    void reset();

    std::string _currentCategory;
    bool _buttonsReady = false;
    int32_t _currentTier = -1;
    stage::Node* _eatContainer = nullptr;  // the layout's stand
    int32_t _decorZ = 1;
    int32_t _presetCounter = 0;
    std::vector<TouchNodeComponent*> _tabTouchComponents;  // on the tab nodes
    std::vector<stage::Node*> _tabNodes;                  // in the layout
    std::vector<stage::Node*> _tierSlots;                 // in the layout
    std::vector<stage::Node*> _tierPieces;                // in the layout
    std::vector<stage::RefPtr<MoveAddNode>> _strokeNodes;
    std::vector<stage::RefPtr<Nimbo::MultiSprite>> _creamPieces;
    bool _tierDesignChosen = false;
    std::vector<std::string> _categories{"cake", "toppers", "cream", "tray"};
    CheckBoxListView _tabs;
    Nimbo::MyScollView* _iconList = nullptr;  // a child of the icon bar
};
