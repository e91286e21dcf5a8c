/*
 * Runs the decorating of the figure cake. A tab sets _currentCategory and opens its icon list; a
 * tapped icon goes through clickItemEvent to placeDecoration, which flies the picture to its
 * place, and a landing callback then changes the stand. The callbacks capture the picture and
 * place they need, because the tab may change during a flight. init records the tabs' home places
 * before the entrance moves them, and showUI sets _eatContainer, which the placing code works on.
 * The kind of figure that lands decides which tabs and whether the base cake are shown.
 */
#include "PersonCakeDecLayer.h"

#include "ActionHelper.h"
#include "NodeHelper.h"
#include "SingleInstance.h"
#include "SoundPlayer.h"
#include "cake/CakeIconList.h"
#include "cake/CakeSceneExit.h"
#include "cake/DecorationFlight.h"
#include "component/TouchMoveComponent.h"
#include "component/ZqRect.h"
#include "list/EventSprite.h"
#include "list/MyScollView.h"

#include "core/Random.h"
#include "particles/ParticleSystem.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "time/Actions.h"
#include "ui/CheckBox.h"
#include "ui/Widget.h"

#include <algorithm>

using namespace stage;

DYN_REGISTER_CLASS(PersonCakeDecLayer);

namespace {

constexpr const char* kFlyInSound = "sound/general/ingredients_fly_in.mp3";
constexpr const char* kSelectSound = "sound/general/select.mp3";
constexpr const char* kLandingSound = "sound/done.mp3";
constexpr const char* kResetSound = "sound/reset.mp3";
constexpr const char* kLandingParticle = "particles/decorateParticle.plist";
constexpr int kFingerZOrder = 100;
constexpr float kTrayFlightSeconds = 1.25f;

// The first three tabs come in one after another, jumping up from below their places.
constexpr size_t kEntranceTabs = 3;
constexpr float kTabInterval = 0.3f;
constexpr float kTabDrop = 200;
constexpr float kTabJumpSeconds = 0.6f;
constexpr float kTabMoveSeconds = 0.3f;
// Shared by the entrance jump and the later moves, so that a new movement stops the one still
// running instead of both driving the tab's position.
constexpr int kTabMoveTag = 3501;

constexpr float kFigureStartScale = 0.25f;
constexpr float kFigureFadeOutSeconds = 0.2f;
constexpr float kFigureFadeInSeconds = 0.1f;
constexpr float kBaseCakeFadeSeconds = 0.05f;
constexpr float kFigureSparkleDelay = 0.3f;
constexpr float kTopperScale = 0.8f;

constexpr float kStrokePromptLength = 100;
constexpr float kStrokePromptSeconds = 0.8f;

bool isOneOf(unsigned long k, const std::vector<unsigned long>& list)
{
    return std::find(list.begin(), list.end(), k) != list.end();
}

void playEffect(const char* path) { SingleInstance<SoundPlayer>::getInstance()->playEffect(path); }

}  // namespace

Scene* PersonCakeDecLayer::createScene() { return Scene::createWith(create()); }

PersonCakeDecLayer* PersonCakeDecLayer::create() { return makeAutoreleased<PersonCakeDecLayer>(); }

Node* PersonCakeDecLayer::node(const std::string& name) const { return findLayoutNode(name); }

// The category text doubles as the name of the tab's node. Null stands both for an index past the
// categories and for a tab the layout lacks, so callers need one check.
Node* PersonCakeDecLayer::tab(size_t index) const
{
    return index < _categories.size() ? node(_categories[index]) : nullptr;
}

std::vector<Node*> PersonCakeDecLayer::standChildren(const std::string& name) const
{
    return NodeHelper::childrenNamed(_eatContainer, name);
}

// Switches the dragging of all pieces of one name together; a piece without the drag component is
// passed over.
void PersonCakeDecLayer::setDragEnabled(const std::string& name, bool enabled)
{
    for (Node* piece : standChildren(name))
        if (Component* drag = piece->getComponent("TouchMoveComponent"))
            drag->setEnabled(enabled);
}

// Cell 0 of the list means removal, so cell k shows item k - 1: cell 3 of "toppers" gives
// "toppers/toppers2.png" under kPictureFolder. k must be at least 1, since the unsigned
// subtraction would wrap round at 0; clickItemEvent handles 0 before it gets here.
std::string PersonCakeDecLayer::itemPicture(unsigned long k) const
{
    const std::string item = std::to_string(k - 1);
    if (_currentCategory == "cake-topping")
        return kFigureFolder + "cake-topping" + item + ".png";
    return kPictureFolder + _currentCategory + "/" + _currentCategory + item + ".png";
}

// --- building the scene --------------------------------------------------------------------------

bool PersonCakeDecLayer::init()
{
    if (!BaseStepLayer::init())
        return false;
    _commonButtons = {"btn_reset"};
    if (!loadStudioLayer(kLayoutFile))
        return false;
    if (_finger)
        _finger->setLocalZOrder(kFingerZOrder);
    _iconList = CakeIconList::createInBar(node(CakeIconList::kBarName), getContentSize().width);
    _tabs.chooseCallback = [this](ui::CheckBox*, size_t index) { chooseTab(index); };
    _tabs.unchooseCallback = [this](ui::CheckBox*, size_t) { _studioLayer->playAction(CakeIconList::kHideBar); };

    // A missing tab still takes a slot, which keeps the indices of _tabHomes in step with those of
    // _categories.
    for (size_t i = 0; i < _categories.size(); ++i) {
        Node* tabNode = tab(i);
        _tabHomes.push_back(tabNode ? tabNode->getPosition() : Vec2());
    }
    for (const char* name : {"tray_big", "btn_next", "btn_reset", CakeIconList::kBarName})
        if (Node* hidden = node(name))
            hidden->setVisible(false);
    if (Node* stand = node("eatContainer")) {
        // Created hidden at the start, so that the first flight has a target and figureLanded only
        // has to swap the texture. Without this sprite, choosing a figure places nothing.
        _figure = Sprite::create(kFigureFolder + "cake-topping0.png");
        if (_figure) {
            _figure->setPosition(kStandingFigurePlace);
            _figure->setVisible(false);
            stand->addChild(_figure);
        }
    }
    // Stays hidden until a seated figure lands.
    _baseCake = node("cake_in");
    if (_baseCake)
        _baseCake->setVisible(false);
    return true;
}

void PersonCakeDecLayer::onEnterTransitionDidFinish()
{
    BaseStepLayer::onEnterTransitionDidFinish();
    SingleInstance<SoundPlayer>::getInstance()->playBackGroundMusic(kMusic);
    _tabs.setContainer(node("dec_board0"));
    // The tabs start at 0, 0.3 and 0.6 s. As a jump lasts 0.6 s, each one sets off while the one
    // before is still in the air.
    for (size_t i = 0; i < kEntranceTabs; ++i)
        bringInTab(i, kTabInterval * static_cast<float>(i));
    showUI();
}

void PersonCakeDecLayer::bringInTab(size_t index, float delay)
{
    Node* tabNode = tab(index);
    if (!tabNode)
        return;
    // Hidden until its turn, so that it does not stand at its layout place first.
    tabNode->setVisible(false);
    ActionHelper::delayFunc(delay, this, [this, index, tabNode] {
        playEffect(kFlyInSound);
        const Vec2 place = spreadTabPlace(index);
        tabNode->setPosition(place - Vec2{0, kTabDrop});
        tabNode->setVisible(true);
        tabNode->stopActionByTag(kTabMoveTag);
        Action* jump = tabNode->runAction(JumpTo::create(kTabJumpSeconds, place, kTabDrop, 1));
        jump->setTag(kTabMoveTag);
    });
}

// Only the x changes; the height is the tab's own from the layout. A board 600 wide puts the tabs
// at 120, 300 and 480. The index must be below 3, the number of shares, and init must have filled
// _tabHomes.
Vec2 PersonCakeDecLayer::spreadTabPlace(size_t index) const
{
    const Node* board = node("dec_board0");
    const float width = board ? board->getContentSize().width : 0;
    return {width * kSpreadTabShares[index], _tabHomes[index].y};
}

void PersonCakeDecLayer::moveTab(size_t index, const Vec2& place)
{
    if (Node* tabNode = tab(index)) {
        tabNode->stopActionByTag(kTabMoveTag);
        Action* move = tabNode->runAction(MoveTo::create(kTabMoveSeconds, place));
        move->setTag(kTabMoveTag);
    }
}

void PersonCakeDecLayer::showUI()
{
    playEffect(kFlyInSound);
    if (Node* tray = node("tray_big")) {
        tray->setVisible(true);
        ActionHelper::showBezier(tray, tray->getPosition(), ActionHelper::SHOW_BOTTOM, nullptr, kTrayFlightSeconds);
    }
    // The placing and removing code works on this pointer, so the entrance has to run before the
    // first icon is tapped.
    _eatContainer = node("eatContainer");
}

// --- tabs and icons ------------------------------------------------------------------------------

void PersonCakeDecLayer::chooseTab(size_t index)
{
    if (index >= _categories.size())
        return;
    // Set before the list opens, because a later tap is interpreted by this category and it must
    // match the icons on show.
    _currentCategory = _categories[index];
    CakeIconList::open(_studioLayer, _iconList, CakeIconList::iconPaths(_currentCategory),
                       [this](Nimbo::EventSprite* icon, size_t k, Nimbo::MyScollView* list) {
                           clickItemEvent(icon, k, list);
                       });
}

void PersonCakeDecLayer::clickItemEvent(Nimbo::EventSprite* icon, unsigned long index, Nimbo::MyScollView*)
{
    playEffect(kSelectSound);
    if (index == 0) {
        removeDecorations();
        return;
    }
    placeDecoration(index, icon);
    // A cream piece leaves "btn_next" as it is; every other placing choice, spread cream included,
    // shows the button at once, without waiting for the flight to land.
    const bool creamPiece = _currentCategory == "cream" && isOneOf(index, kCreamPieces);
    if (Node* next = node("btn_next"); next && !creamPiece) {
        next->stopAllActions();
        next->setVisible(true);
    }
}

// Acts on the open category only. The figure and the toppers are hidden but stay children of the
// stand, the tray and the base cake return to their default pictures, and cream is taken off the
// stand altogether.
void PersonCakeDecLayer::removeDecorations()
{
    auto hideAll = [this](const std::string& name) {
        for (Node* piece : standChildren(name))
            piece->setVisible(false);
    };
    if (_currentCategory == "cake-topping") {
        if (_figure)
            _figure->setVisible(false);
        hideAll(kTopperName);
    } else if (_currentCategory == "toppers") {
        hideAll(kTopperName);
    } else if (_currentCategory == "tray") {
        _studioLayer->changeNode("tray_big", kDefaultTray);
    } else if (_currentCategory == "cake") {
        _studioLayer->changeNode("cake_in", kDefaultCake);
        hideAll(kCreamName);
    } else if (_currentCategory == "cream") {
        // The dabs are children of their stroke node and go with it. The list's reference keeps
        // each stroke alive through removeFromParent until clear() lets go of it. Dropped cream
        // pieces are separate children of the stand, hence the second loop.
        for (const RefPtr<MoveAddNode>& stroke : _strokeNodes)
            stroke->removeFromParent();
        _strokeNodes.clear();
        for (Node* piece : standChildren(kCreamName))
            piece->removeFromParent();
    }
}

// --- placing -------------------------------------------------------------------------------------

Vec2 PersonCakeDecLayer::standPointInRoot(const Vec2& standPoint) const
{
    // World space is the common ground between the two nodes. Both must exist, which
    // placeDecoration checks before it asks.
    return _studioLayer->getRootNode()->convertToNodeSpace(_eatContainer->convertToWorldSpace(standPoint));
}

// For flown decorations the stand takes on the new picture only in the landing callback. Spread
// cream has no flight: its stroke node is set up at once and waits for the finger.
void PersonCakeDecLayer::placeDecoration(unsigned long k, Nimbo::EventSprite* icon)
{
    // Only the pieces of the latest choice may be dragged.
    setDragEnabled(kTopperName, false);
    setDragEnabled(kCreamName, false);
    Node* root = _studioLayer->getRootNode();
    if (!_eatContainer || !root)
        return;
    const std::string picture = itemPicture(k);
    if (_currentCategory == "cake-topping" && _figure) {
        _figure->runAction(FadeOut::create(kFigureFadeOutSeconds));
        const bool seated = isOneOf(k, kSeatedFigures);
        // The flight aims at where the figure stands now, even when the new one is of the other
        // kind; figureLanded then moves the sprite to the right place while it is still
        // transparent.
        DecorationFlight::fly(
            picture, icon, root, DecorationFlight::positionIn(_figure, root), 1.0f,
            [this, picture, seated] { figureLanded(picture, seated); }, kFigureStartScale);
    } else if (_currentCategory == "toppers") {
        // Toppers already on the stand can be dragged again, since the whole category counts as
        // the latest choice; the new one gets its own drag component on landing. Earlier cream
        // pieces, by contrast, stay fixed when another cream is chosen.
        setDragEnabled(kTopperName, true);
        // For a non-negative random number the offsets are 0 to 99 and 0 to 499, so x lies in 145
        // to 244 and y in 90 to 589 of the stand's space. The point is kept for topperLanded, so
        // the piece appears where the flight ended.
        const int x = stage::rand() % static_cast<int>(kTopperArea.size.width);
        const int y = stage::rand() % static_cast<int>(kTopperArea.size.height);
        const Vec2 point = kTopperArea.origin + Vec2{static_cast<float>(x), static_cast<float>(y)};
        DecorationFlight::fly(picture, icon, root, standPointInRoot(point), kTopperScale,
                              [this, picture, point] { topperLanded(picture, point); });
    } else if (_currentCategory == "tray" || _currentCategory == "cake") {
        const std::string target = _currentCategory == "tray" ? "tray_big" : "cake_in";
        if (Node* place = node(target))
            DecorationFlight::fly(picture, icon, root, DecorationFlight::positionIn(place, root), 1.0f,
                                  [this, picture, target] {
                                      // The target was captured at the tap, so the right node
                                      // changes even if another tab has been opened meanwhile.
                                      _studioLayer->changeNode(target, picture);
                                      celebrateLanding(_figure);
                                  });
    } else if (_currentCategory == "cream") {
        if (isOneOf(k, kCreamPieces))
            DecorationFlight::fly(picture, icon, root, standPointInRoot(kCreamPlace), 1.0f,
                                  [this, picture] { creamPieceLanded(picture); });
        else
            startCreamStroke(picture);
    }
}

void PersonCakeDecLayer::figureLanded(const std::string& picture, bool seated)
{
    _figure->setTexture(picture);
    // Ends the fade-out begun at the tap, and any fade left from an earlier landing, before the
    // opacity is set; a running fade would go on overwriting it.
    _figure->stopAllActions();
    _figure->setVisible(true);
    _figure->setOpacity(0);
    _figure->setPosition(seated ? kSeatedFigurePlace : kStandingFigurePlace);
    _figure->runAction(FadeTo::create(kFigureFadeInSeconds, 255));
    if (seated) {
        if (_baseCake) {
            // Visibility and opacity both need setting: init hides the cake through the first, a
            // standing figure through the second.
            _baseCake->setVisible(true);
            _baseCake->setOpacity(0);
            _baseCake->runAction(FadeTo::create(kBaseCakeFadeSeconds, 255));
        }
        // A standing figure hides the tabs from the fourth on, so all are shown again before they
        // move home.
        for (size_t i = 0; i < _categories.size(); ++i) {
            if (Node* tabNode = tab(i))
                tabNode->setVisible(true);
            moveTab(i, _tabHomes[i]);
        }
    } else {
        // A standing figure has no base cake to spread cream on.
        for (const RefPtr<MoveAddNode>& stroke : _strokeNodes) {
            // The strokes remain in _strokeNodes, so removing the cream later still finds them.
            stroke->setEnabel(0);
            stroke->setVisible(false);
        }
        if (_baseCake)
            _baseCake->runAction(FadeTo::create(kBaseCakeFadeSeconds, 0));
        _studioLayer->changeNode("cake_in", kDefaultCake);
        // Tabs 0 to 2 spread over the board; "cake" and "cream" are hidden because they only
        // concern the base cake.
        for (size_t i = 0; i < _categories.size(); ++i) {
            if (i < kEntranceTabs)
                moveTab(i, spreadTabPlace(i));
            else if (Node* tabNode = tab(i))
                tabNode->setVisible(false);
        }
    }
    // The 0.3 s delay lets the 0.1 s fade-in finish, so the sparkle starts on a fully visible
    // figure.
    ActionHelper::delayFunc(kFigureSparkleDelay, this, [this] { celebrateLanding(_figure); });
}

void PersonCakeDecLayer::topperLanded(const std::string& picture, const Vec2& standPoint)
{
    Sprite* topper = Sprite::create(picture);
    if (!topper)
        return;
    // As a child of the stand the topper is part of what finish photographs, and standPoint is
    // already in the stand's space.
    _eatContainer->addChild(topper);
    topper->setPosition(standPoint);
    topper->setScale(kTopperScale);
    topper->setName(kTopperName);
    celebrateLanding(topper);
    addDraggable(topper, node("move_limit"));
}

void PersonCakeDecLayer::creamPieceLanded(const std::string& picture)
{
    Sprite* piece = Sprite::create(picture);
    if (!piece)
        return;
    _eatContainer->addChild(piece);
    piece->setPosition(kCreamPlace);
    piece->setName(kCreamName);
    celebrateLanding(piece);
    // Cream may be dragged over the whole stand, while toppers are held inside "move_limit".
    addDraggable(piece, _eatContainer);
}

void PersonCakeDecLayer::addDraggable(Sprite* piece, Node* area)
{
    TouchMoveComponent* drag = TouchMoveComponent::create();
    drag->setMoveType(MOVE_INSIDE_TARGETS);
    // The area is measured once, in world coordinates, at the moment of landing; moving the area's
    // node afterwards would leave this limit behind.
    drag->setTargets({ZqRect::create(NodeHelper::getNodeRectInWorld(area))});
    drag->setBrintTop(false);
    piece->addComponent(drag);
}

void PersonCakeDecLayer::startCreamStroke(const std::string& picture)
{
    // Stroke nodes hear every touch and do not swallow it, so an earlier one left enabled would
    // paint its own cream under the same finger. Giving each choice its own node lets the earlier
    // dabs keep their picture.
    switchStrokesOff();
    MoveAddNode* stroke = MoveAddNode::create(_eatContainer->getContentSize());
    if (!stroke)
        return;
    _eatContainer->addChild(stroke);
    _strokeNodes.emplace_back(stroke);
    stroke->touchCallback = [this](Touch*, MoveAddNode::touchType phase) {
        if (phase == MoveAddNode::TOUCH_MOVED)
            stopPrompt();
    };
    // The brush serves only to set the spacing; each dab is a fresh sprite of the same picture.
    stroke->setBrush(Sprite::create(picture));
    // Stroke points outside the cream area get nothing.
    stroke->paintCallback = [this, stroke, picture](const std::vector<Vec2>& points) {
        for (const Vec2& point : points) {
            const Vec2 onStand = _eatContainer->convertToNodeSpace(point);
            // The area spans x 0 to 430 and y 160 to 410 of the stand: a point at (200, 300) gets
            // a dab, one at (200, 150) is skipped. Skipping single points lets a stroke leave the
            // cake and come back.
            if (!kSpreadArea.containsPoint(onStand))
                continue;
            if (Sprite* dab = Sprite::create(picture)) {
                // The stroke node is added to the stand without a position or scale of its own, so
                // stand coordinates also serve inside it.
                dab->setPosition(onStand);
                stroke->addChild(dab);
            }
        }
    };
    // A new node starts with drawing off; it is switched on once the brush and the callbacks are
    // in place.
    stroke->drawEnabled = true;
    stroke->setEnabel(1.0f);
    if (_finger && _baseCake) {
        // Ends a prompt still running before the finger is sent 100 points to the right from the
        // base cake, to show the spreading gesture.
        BaseStepLayer::stopPrompt();
        const Vec2 from = DecorationFlight::positionIn(_baseCake, _finger->getParent());
        ActionHelper::runMoveHideAction(_finger, from, from + Vec2{kStrokePromptLength, 0}, kStrokePromptSeconds);
    }
}

// Refuses new touches only: the cream already spread stays visible, and a stroke in progress runs
// to its end.
void PersonCakeDecLayer::switchStrokesOff()
{
    for (const RefPtr<MoveAddNode>& stroke : _strokeNodes)
        stroke->setEnabel(0);
}

// The sparkle sits at the centre of the parent, in the parent's own space, and removes itself when
// finished, so repeated landings do not pile up emitters. With a null parent only the sound plays.
void PersonCakeDecLayer::celebrateLanding(Node* parent)
{
    if (parent) {
        if (ParticleSystem* sparkle = ParticleSystem::create(kLandingParticle)) {
            const Size size = parent->getContentSize();
            sparkle->setAutoRemoveOnFinish(true);
            sparkle->setPosition({size.width / 2, size.height / 2});
            parent->addChild(sparkle);
        }
    }
    playEffect(kLandingSound);
}

// --- buttons -------------------------------------------------------------------------------------

void PersonCakeDecLayer::touchEnd(ui::Widget* widget)
{
    const std::string& name = widget->getName();
    if (name == "btn_next") {
        finish();
    } else if (name == "btn_reset") {
        playEffect(kResetSound);
        CakeSceneExit::backToCakeChooser(_studioLayer);
    }
}

void PersonCakeDecLayer::finish()
{
    _studioLayer->setIsChange(true);
    // The picture holds the stand exactly as shown, tray included.
    CakeSceneExit::photograph(_eatContainer, nullptr);
    // Leaving comes last, because the photograph needs the stand, which belongs to this scene.
    CakeSceneExit::celebrateAndLeave(this, _studioLayer);
}
