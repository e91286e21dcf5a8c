#pragma once
// The figure cake (cake 0 of the cake chooser). Its centre is a figure: some stand alone, others
// sit on a base cake. The child picks a figure, a tray, toppers (dropped at random on the cake,
// then dragged about inside "move_limit"), and, for a figure on the base cake, a base-cake design
// and cream: pieces dropped on one place and dragged about, or spread with the finger. The
// figure decides the tabs: three spread over the board for a standing figure, all five at their
// places for one on the base cake. "btn_next" photographs the stand as shown (tray included)
// into "personCake.png" for the eating scene and returns to the step chooser; "btn_reset" goes
// back to the cake chooser.

#include "BaseStepLayer.h"
#include "MoveAddNode.h"
#include "list/CheckBoxListView.h"

#include "core/Math.h"
#include "core/RefPtr.h"

#include <string>
#include <vector>

namespace stage {
class Node;
class Scene;
class Sprite;
}  // namespace stage
namespace Nimbo {
class EventSprite;
class MyScollView;
}  // namespace Nimbo

class PersonCakeDecLayer : public BaseStepLayer {
    DYN_DECLARE_CLASS(PersonCakeDecLayer)

public:
    static constexpr const char* kLayoutFile = "PersonCakeDecLayer.csb";
    static constexpr const char* kMusic = "sound/bg/the-switch.mp3";
    inline static const std::string kFigureFolder = "PNG/Lumivale_CAKE/CAKE PNG/6/cake topping/";
    inline static const std::string kPictureFolder = "PNG/Lumivale_CAKE/CAKE PNG/6/";
    inline static const std::string kDefaultTray = kPictureFolder + "tray.png";
    inline static const std::string kDefaultCake = kPictureFolder + "cake.png";
    // Places in the stand's space: the figure alone or on the base cake, the cream pieces.
    static constexpr stage::Vec2 kStandingFigurePlace{230, 430};
    static constexpr stage::Vec2 kSeatedFigurePlace{229, 519};
    static constexpr stage::Vec2 kCreamPlace{239, 264};
    // Toppers land at a random whole point of this area of the stand; spread cream sticks only here.
    inline static const stage::Rect kTopperArea{145, 90, 100, 500};
    inline static const stage::Rect kSpreadArea{0, 160, 430, 250};
    // The list indices of the figures on the base cake, and of the cream pieces (all other cream is spread).
    inline static const std::vector<unsigned long> kSeatedFigures{8, 10, 13, 16, 18, 22, 25};
    inline static const std::vector<unsigned long> kCreamPieces{10, 12, 14, 18, 20, 23, 26, 35};
    // A standing figure spreads the first three tabs over the board at these shares of its width.
    static constexpr float kSpreadTabShares[] = {0.2f, 0.5f, 0.8f};
    // Names of the placed decorations on the stand.
    static constexpr const char* kTopperName = "toppersDec";
    static constexpr const char* kCreamName = "creamDec";

    // A new scene holding a new layer.
    static stage::Scene* createScene();
    static PersonCakeDecLayer* create();

    bool init() override;
    void onEnterTransitionDidFinish() override;
    // The entrance: the tray flies in under the stand.
    void showUI();
    void touchEnd(stage::ui::Widget* widget) override;
    // A tap on a cell of the icon list: index 0 removes the category's decorations, index k >= 1
    // places item k - 1. The list is not used.
    void clickItemEvent(Nimbo::EventSprite* icon, unsigned long index, Nimbo::MyScollView* list);

    PersonCakeDecLayer() = default;  // use create()

private:
    stage::Node* node(const std::string& name) const;
    stage::Node* tab(size_t index) const;
    // Every child of the stand of that name.
    std::vector<stage::Node*> standChildren(const std::string& name) const;
    void setDragEnabled(const std::string& name, bool enabled);
    // The picture of item k - 1 of the category.
    std::string itemPicture(unsigned long k) const;

    void bringInTab(size_t index, float delay);
    void moveTab(size_t index, const stage::Vec2& place);
    stage::Vec2 spreadTabPlace(size_t index) const;
    void chooseTab(size_t index);

    void removeDecorations();
    void placeDecoration(unsigned long k, Nimbo::EventSprite* icon);
    // A point of the stand's space in the layout root's, where decorations fly.
    stage::Vec2 standPointInRoot(const stage::Vec2& standPoint) const;
    void figureLanded(const std::string& picture, bool seated);
    void topperLanded(const std::string& picture, const stage::Vec2& standPoint);
    void creamPieceLanded(const std::string& picture);
    void startCreamStroke(const std::string& picture);
    void switchStrokesOff();
    // A piece on the stand that the finger drags about with its centre inside `area`.
    void addDraggable(stage::Sprite* piece, stage::Node* area);
    // The sparkle of a landing on `parent`, and its sound.
    void celebrateLanding(stage::Node* parent);

    void finish();

    std::string _currentCategory;
    std::vector<std::string> _categories{"cake-topping", "toppers", "tray", "cake", "cream"};
    std::vector<stage::Vec2> _tabHomes;
    stage::Sprite* _figure = nullptr;        // a child of the stand
    stage::Node* _baseCake = nullptr;        // the layout's "cake_in"
    stage::Node* _eatContainer = nullptr;    // the layout's stand
    std::vector<stage::RefPtr<MoveAddNode>> _strokeNodes;  // children of the stand
    CheckBoxListView _tabs;
    Nimbo::MyScollView* _iconList = nullptr;  // a child of the icon bar
};
