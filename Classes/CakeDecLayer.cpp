/*
 * Runs the tiered cake as a chain of callbacks in which a landing or a tap unlocks the next step.
 * The stand's landing prompts the first piece; a tap on a piece makes its tier current; the first
 * design to land prompts the next piece or, after the last tier, brings in the remaining tabs.
 * From then on the chosen tab decides what a tap on a list cell does. The current tier and
 * category are the state that ties these steps together, and flown pictures appear on the stand
 * only once they have landed.
 */
#include "CakeDecLayer.h"

#include "ActionHelper.h"
#include "NodeHelper.h"
#include "SingleInstance.h"
#include "SoundPlayer.h"
#include "cake/CakeIconList.h"
#include "cake/CakeSceneExit.h"
#include "cake/DecorationFlight.h"
#include "cake/TieredCakeItems.h"
#include "component/TouchNodeComponent.h"
#include "list/EventSprite.h"
#include "list/MultiSprite.h"
#include "list/MyScollView.h"
#include "systemfunction/EventMotionCotrol.h"

#include "input/EventDispatcher.h"
#include "particles/ParticleSystem.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "time/Actions.h"
#include "ui/CheckBox.h"
#include "ui/Widget.h"

using namespace stage;

DYN_REGISTER_CLASS(CakeDecLayer);

namespace {

constexpr const char* kFlyInSound = "sound/general/ingredients_fly_in.mp3";
constexpr const char* kToppersIconFolder = "PNG/Lumivale_CAKE/CAKE PNG/7/icon/";
constexpr float kStandFlightSeconds = 1.25f;
constexpr int kFingerZOrder = 100;

constexpr float kPiecePulseScale = 1.1f;
constexpr float kPiecePulseUp = 0.2f;
constexpr float kPiecePulseDown = 0.1f;
// The "cake" tab jumps up into place from this far below.
constexpr float kTabDrop = 200;
constexpr float kTabJumpSeconds = 0.6f;
constexpr float kTabSlideSeconds = 0.9f;

constexpr const char* kLandingParticle = "particles/decorateParticle.plist";
constexpr const char* kLandingSound = "sound/done.mp3";
// The spread-cream prompt: the finger slides this far to the right.
constexpr float kStrokePromptLength = 100;
constexpr float kStrokePromptSeconds = 0.8f;

// The dispatcher belongs to the whole game, so switching it off silences every button and list,
// not just this layer; whoever switches it off has to make sure it comes back on.
void setInputEnabled(bool enabled) { Director::getInstance()->getEventDispatcher()->setEnabled(enabled); }

std::string pieceName(int tier) { return "cake" + std::to_string(tier); }
std::string slotName(int tier) { return pieceName(tier) + "_1"; }

}  // namespace

Scene* CakeDecLayer::createScene() { return Scene::createWith(create()); }

CakeDecLayer* CakeDecLayer::create() { return makeAutoreleased<CakeDecLayer>(); }

Node* CakeDecLayer::node(const std::string& name) const { return findLayoutNode(name); }

void CakeDecLayer::setNodeVisible(const std::string& name, bool visible)
{
    if (Node* found = node(name))
        found->setVisible(visible);
}

TouchNodeComponent* CakeDecLayer::touchComponentOf(Node* owner)
{
    return owner ? dynamic_cast<TouchNodeComponent*>(owner->getComponent("TouchNodeComponent")) : nullptr;
}

// Looks the category up by node name. The nodes and the components are two parallel lists, so the
// position found in one is valid in the other; a category whose node the layout lacks gives null.
TouchNodeComponent* CakeDecLayer::tabComponent(const std::string& category) const
{
    for (size_t i = 0; i < _tabNodes.size(); ++i)
        if (_tabNodes[i]->getName() == category)
            return _tabTouchComponents[i];
    return nullptr;
}

void CakeDecLayer::setTabEnabled(const std::string& category, bool enabled)
{
    if (TouchNodeComponent* component = tabComponent(category))
        component->setEnabled(enabled);
}

Node* CakeDecLayer::tierPiece(int tier) const
{
    // A tier within range still gives null when the layout lacks its node. Before the first tap
    // _currentTier is -1, which gives null as well.
    return tier >= 0 && static_cast<size_t>(tier) < _tierPieces.size() ? _tierPieces[static_cast<size_t>(tier)] : nullptr;
}

Node* CakeDecLayer::tierSlot(int tier) const
{
    return tier >= 0 && static_cast<size_t>(tier) < _tierSlots.size() ? _tierSlots[static_cast<size_t>(tier)] : nullptr;
}

std::vector<Node*> CakeDecLayer::standChildren(const std::string& name) const
{
    return NodeHelper::childrenNamed(_eatContainer, name);
}

// --- building the scene --------------------------------------------------------------------------

bool CakeDecLayer::init()
{
    if (!BaseStepLayer::init())
        return false;
    _commonButtons = {"btn_reset"};
    if (!loadStudioLayer(kLayoutFile))
        return false;
    if (_finger)
        _finger->setLocalZOrder(kFingerZOrder);

    for (const char* name : {"cake_topper_0", "cake_topper_1", "cake_topper", "eatContainer", "btn_next", "btn_reset",
                             "icon_bg"})
        setNodeVisible(name, false);
    _iconList = CakeIconList::createInBar(node(CakeIconList::kBarName), getContentSize().width);
    // The tab strip reports an index, which chooseTab turns into a category by its place in
    // _categories, so that order has to match the order of the tabs in "dec_board0".
    _tabs.chooseCallback = [this](ui::CheckBox*, size_t index) { chooseTab(index); };
    _tabs.unchooseCallback = [this](ui::CheckBox*, size_t) { _studioLayer->playAction(CakeIconList::kHideBar); };
    for (int tier = 0; tier < kTierCount; ++tier)
        setNodeVisible(slotName(tier), false);
    return true;
}

void CakeDecLayer::onEnterTransitionDidFinish()
{
    BaseStepLayer::onEnterTransitionDidFinish();
    SingleInstance<SoundPlayer>::getInstance()->playBackGroundMusic(kMusic);
    // Cream pieces are pinched and turned with two fingers.
    EventMotionCotrol::setMultTouch(true);
    _tabs.setContainer(node("dec_board0"));
    showUI();
}

// Meant to run once per layer: it appends to the tier and tab lists and adds a touch component to
// each node, so another run would double them.
void CakeDecLayer::showUI()
{
    SingleInstance<SoundPlayer>::getInstance()->playEffect(kFlyInSound);
    Node* stand = node("eatContainer");
    if (stand) {
        stand->setVisible(true);
        ActionHelper::showBezier(stand, stand->getPosition(), ActionHelper::SHOW_BOTTOM, [this] { onStandLanded(); },
                                 kStandFlightSeconds);
    }

    // Indexed by tier, with a gap where the layout lacks a node.
    for (int tier = 0; tier < kTierCount; ++tier) {
        Node* piece = node(pieceName(tier));
        if (piece) {
            TouchNodeComponent* component = TouchNodeComponent::create();
            component->addListners(ComponentTouchBegan, [this, tier](ZqComponent*, OperateListner*) { tapPiece(tier); });
            piece->addComponent(component);
            // Pieces start deaf; promptPiece wakes one at a time, which is what keeps the tiers in
            // order.
            component->setEnabled(false);
        }
        _tierPieces.push_back(piece);
        Node* slot = node(slotName(tier));
        if (slot) {
            TouchNodeComponent* component = TouchNodeComponent::create();
            slot->addComponent(component);
            component->setEnabled(false);
        }
        _tierSlots.push_back(slot);
    }

    for (const std::string& category : _categories) {
        Node* tab = node(category);
        if (!tab)
            continue;
        TouchNodeComponent* component = TouchNodeComponent::create();
        // The tab strip hears the same touch.
        component->setSwallowTouches(false);
        component->addListners(ComponentTouchBegan, [this, category](ZqComponent*, OperateListner*) { touchTab(category); });
        tab->addComponent(component);
        component->setEnabled(false);
        // Node and component are appended together, and a missing tab skips both, which keeps the
        // two lists aligned for tabComponent.
        _tabNodes.push_back(tab);
        _tabTouchComponents.push_back(component);
    }
    for (const char* category : {"toppers", "tray", "cream"})
        setNodeVisible(category, false);
    _eatContainer = stand;
}

// --- the five tiers ------------------------------------------------------------------------------

void CakeDecLayer::onStandLanded()
{
    _buttonsReady = true;
    promptPiece(0);
}

void CakeDecLayer::promptPiece(int tier)
{
    Node* piece = tierPiece(tier);
    if (!piece)
        return;
    if (_finger) {
        _finger->setVisible(true);
        _finger->setPosition(DecorationFlight::positionIn(piece, _finger->getParent()));
        _finger->runAction(ActionHelper::createUpDownPrompt());
    }
    if (TouchNodeComponent* component = touchComponentOf(piece))
        component->setEnabled(true);
}

// Makes the tapped tier the current one and leaves "cake" as the only working tab. The piece is
// known to exist, because the call comes from the piece's own touch component.
void CakeDecLayer::tapPiece(int tier)
{
    stopPrompt();
    Node* piece = tierPiece(tier);
    piece->runAction(Sequence::create(ScaleTo::create(kPiecePulseUp, kPiecePulseScale),
                                      ScaleTo::create(kPiecePulseDown, 1.0f)));
    for (TouchNodeComponent* component : _tabTouchComponents)
        component->setEnabled(true);
    // While the tiers are built only "cake" is touchable.
    for (const char* category : {"toppers", "tray", "cream"}) {
        setNodeVisible(category, false);
        setTabEnabled(category, false);
    }

    // A second tap on the same piece would count the tier twice, so the piece is deaf from here
    // on.
    touchComponentOf(piece)->setEnabled(false);
    // Starts at -1 and goes up by one a tap, which matches tier because only piece _currentTier +
    // 1 gets prompted: the tap on piece 0 gives 0, the tap on piece 1 gives 1.
    _currentTier += 1;
    _tierDesignChosen = false;

    Node* cakeTab = node("cake");
    if (tier == 0 && cakeTab && !cakeTab->isVisible()) {
        const Vec2 home = cakeTab->getPosition();
        cakeTab->setVisible(true);
        cakeTab->setPosition(home - Vec2{0, kTabDrop});
        cakeTab->runAction(JumpTo::create(kTabJumpSeconds, home, kTabDrop, 1));
        _tabs.chooseIndex(0);
        chooseTab(0);
    }
}

// Moves the building on once per tier. The flag is cleared by tapPiece and set by the first
// landing, so a child trying three designs on one tier prompts the next piece once, not three
// times.
void CakeDecLayer::onTierDesignLanded()
{
    // Later designs of the same tier only change its picture.
    if (_tierDesignChosen)
        return;
    _tierDesignChosen = true;
    if (Node* piece = tierPiece(_currentTier))
        piece->setVisible(false);
    // Tiers 0 to 3 prompt the one after them; the fifth, tier 4, ends the building.
    if (_currentTier < kTierCount - 1)
        promptPiece(_currentTier + 1);
    else
        bringInDecorationTabs();
}

// Closes the tier phase: "cake" is hidden and disabled, and the icon bar with the tier designs is
// put away until one of the new tabs opens it with its own icons.
void CakeDecLayer::bringInDecorationTabs()
{
    setNodeVisible("cake", false);
    setTabEnabled("cake", false);
    for (const char* category : {"toppers", "tray", "cream"}) {
        if (Node* tab = node(category)) {
            tab->setVisible(true);
            ActionHelper::showEaseElastic(tab, tab->getPosition(), ActionHelper::SHOW_BOTTOM, nullptr, kTabSlideSeconds);
        }
        setTabEnabled(category, true);
    }
    _studioLayer->playAction(CakeIconList::kHideBar);
    if (Node* next = node("btn_next")) {
        next->stopAllActions();
        next->setVisible(true);
    }
}

// --- tabs ----------------------------------------------------------------------------------------

void CakeDecLayer::touchTab(const std::string& category)
{
    // Touching a tab, even the one in use, ends the current cream stroke, so a finger on the stand
    // spreads no more cream until a new one is picked from the list.
    switchStrokesOff();
    setCreamPiecesEnabled(false);
    // Cream pieces move only while the cream tab is in use.
    if (category == "cream")
        setCreamPiecesEnabled(true);
}

void CakeDecLayer::chooseTab(size_t index)
{
    if (index >= _categories.size())
        return;
    _currentCategory = _categories[index];
    const std::string folder = _currentCategory == "toppers" ? kToppersIconFolder : CakeIconList::kIconFolder;
    CakeIconList::open(_studioLayer, _iconList, CakeIconList::iconPaths(_currentCategory, folder),
                       [this](Nimbo::EventSprite* icon, size_t cell, Nimbo::MyScollView* list) {
                           clickItemEvent(icon, cell, list);
                       });
}

// --- buttons -------------------------------------------------------------------------------------

void CakeDecLayer::touchEnd(ui::Widget* widget)
{
    if (!_buttonsReady)
        return;
    _buttonsReady = false;
    ActionHelper::delayFunc(kButtonPause, this, [this] { _buttonsReady = true; });
    const std::string& name = widget->getName();
    if (name == "btn_reset")
        reset();
    else if (name == "btn_next")
        finish();
}

void CakeDecLayer::stopPrompt() { BaseStepLayer::stopPrompt(); }

void CakeDecLayer::reset() { CakeSceneExit::backToCakeChooser(_studioLayer); }

void CakeDecLayer::finish()
{
    _studioLayer->setIsChange(true);
    _buttonsReady = true;
    // The eating scene brings its own tray.
    CakeSceneExit::photograph(_eatContainer, node("tray_big"));
    CakeSceneExit::celebrateAndLeave(this, _studioLayer);
}

// --- items ---------------------------------------------------------------------------------------

void CakeDecLayer::clickItemEvent(Nimbo::EventSprite* icon, unsigned long index, Nimbo::MyScollView*)
{
    // Only one stroke takes the finger at a time: a tap on a cell retires the earlier ones before
    // a new one may start.
    switchStrokesOff();
    // Cells outside the list come with every bit set.
    if (index > static_cast<unsigned long>(CakeIconList::itemCount(_currentCategory)))
        return;
    // An index equal to the item count is still valid, because cell 0 is the remove cell: with 8
    // items the cells run from 0 to 8.
    const int k = static_cast<int>(index);
    if (k == 0)
        removeDecorations();
    else if (_currentCategory == "toppers")
        placeTopper(k, icon);
    else if (_currentCategory == "tray")
        placeTray(k, icon);
    else if (_currentCategory == "cake")
        placeTierDesign(k, icon);
    else if (_currentCategory == "cream")
        placeCream(k, icon);
}

void CakeDecLayer::removeDecorations()
{
    if (_currentCategory == "toppers") {
        for (Node* topper : standChildren("cake_topper_dec"))
            topper->setVisible(false);
        setNodeVisible("cake_topper", false);
    } else if (_currentCategory == "tray") {
        _studioLayer->changeNode("tray_big", TieredCakeItems::kDefaultTray);
    } else if (_currentCategory == "cake") {
        if (_currentTier >= 0 && _currentTier < kTierCount)
            _studioLayer->changeNode(slotName(_currentTier), TieredCakeItems::defaultTierPicture(_currentTier));
    } else if (_currentCategory == "cream") {
        // Hidden, not removed: new choices make new pieces and layers.
        setCreamPiecesEnabled(false);
        for (const auto& stroke : _strokeNodes)
            stroke->setVisible(false);
        for (Node* piece : standChildren("creamDec"))
            piece->setVisible(false);
    }
}

void CakeDecLayer::placeTopper(int k, Nimbo::EventSprite* icon)
{
    Node* marker = node("cake_topper");
    Node* anchor = node(TieredCakeItems::topperAnchor(k));
    if (!marker || !anchor || !_eatContainer)
        return;
    marker->setVisible(false);
    // The marker stays hidden and only carries the anchor's position to the landing, where the
    // topper takes it over as a child of the stand. Marker and anchor therefore have to use the
    // stand's coordinates.
    marker->setPosition(anchor->getPosition());
    // One topper at a time.
    for (Node* topper : standChildren("cake_topper_dec"))
        topper->setVisible(false);
    const std::string picture = TieredCakeItems::picture("toppers", k, _currentTier);
    Node* root = _studioLayer->getRootNode();
    // The flying picture and the topper are two sprites: the first crosses the root, the second is
    // made on landing and belongs to the stand, so it is photographed and moves with it.
    DecorationFlight::fly(picture, icon, root, DecorationFlight::positionIn(anchor, root), 1.0f, [this, picture, marker] {
        Sprite* topper = Sprite::create(picture);
        if (!topper)
            return;
        topper->setPosition(marker->getPosition());
        topper->setName("cake_topper_dec");
        _eatContainer->addChild(topper, _decorZ + 1);
        const Size& size = topper->getContentSize();
        celebrateLanding(topper, {size.width / 2, size.height / 2});
    });
}

void CakeDecLayer::placeTray(int k, Nimbo::EventSprite* icon)
{
    Node* tray = node("tray_big");
    if (!tray)
        return;
    const std::string picture = TieredCakeItems::picture("tray", k, _currentTier);
    Node* root = _studioLayer->getRootNode();
    DecorationFlight::fly(picture, icon, root, DecorationFlight::positionIn(tray, root), 1.0f, [this, picture, tray] {
        _studioLayer->changeNode("tray_big", picture);
        const Size& size = tray->getContentSize();
        celebrateLanding(tray, {size.width / 2, size.height / 2});
    });
}

void CakeDecLayer::placeTierDesign(int k, Nimbo::EventSprite* icon)
{
    const int tier = _currentTier;
    Node* slot = tierSlot(tier);
    if (!slot)
        return;
    const std::string picture = TieredCakeItems::picture("cake", k, tier);
    Node* root = _studioLayer->getRootNode();
    const Vec2 target = DecorationFlight::positionIn(slot, root);
    Sprite* flyer = DecorationFlight::fly(picture, icon, root, target, 1.0f, [this, picture, tier, slot, root, target] {
        _studioLayer->changeNode(slotName(tier), picture);
        slot->setVisible(true);
        onTierDesignLanded();
        celebrateLanding(root, target);
        // The counterpart of the switch-off below. Input goes off only when there is a flyer,
        // whose landing runs this line; without one, nothing here would bring it back.
        setInputEnabled(true);
    });
    // Nothing may be touched while a tier design is on its way.
    if (flyer)
        setInputEnabled(false);
}

void CakeDecLayer::placeCream(int k, Nimbo::EventSprite* icon)
{
    if (!_eatContainer)
        return;
    // Pieces go deaf first, so that a finger spreading cream cannot drag one along; a preset
    // choice wakes them again at once.
    setCreamPiecesEnabled(false);
    const std::string picture = TieredCakeItems::picture("cream", k, _currentTier);
    if (TieredCakeItems::isPresetCream(k)) {
        setCreamPiecesEnabled(true);
        placePresetCream(picture, k, icon);
    } else {
        startCreamStroke(picture);
    }
}

void CakeDecLayer::placePresetCream(const std::string& picture, int k, Nimbo::EventSprite* icon)
{
    // Every preset piece, whatever its kind, takes the next place.
    const TieredCakeItems::Place place = TieredCakeItems::presetPlace(k, _presetCounter % TieredCakeItems::kPresetPlaces);
    // Counts choices, not landings, so two pieces in flight at once head for different places.
    // With five places, the counts 0 to 4 fill them in turn and count 5 starts again at the first.
    _presetCounter += 1;
    Node* root = _studioLayer->getRootNode();
    // Place positions are in the stand's coordinates; they pass through world space to reach the
    // root's, which the flight uses. The landed piece takes place.position unchanged.
    const Vec2 target = root->convertToNodeSpace(_eatContainer->convertToWorldSpace(place.position));
    DecorationFlight::fly(picture, icon, root, target, place.scale, [this, picture, place] {
        Nimbo::MultiSprite* piece = Nimbo::MultiSprite::create(picture);
        if (!piece)
            return;
        _eatContainer->addChild(piece, _decorZ + 1);
        piece->setScale(place.scale);
        piece->setPosition(place.position);
        piece->setName("creamDec");
        piece->setMaxScale(1.0f);
        piece->setMinScale(0.5f);
        const Rect box = _eatContainer->getBoundingBox();
        // The bounding box is in the coordinates of the stand's parent, so the corner is converted
        // by the parent, not by the stand itself.
        const Vec2 corner = _eatContainer->getParent()->convertToWorldSpace(box.origin);
        piece->setMoveRect(Rect{corner.x, corner.y, box.size.width, box.size.height});
        // A finger on a piece is for the piece alone.
        piece->setSwallowTouches(true);
        _creamPieces.emplace_back(piece);
        const Size& size = piece->getContentSize();
        celebrateLanding(piece, {size.width / 2, size.height / 2});
    });
}

// Lays a fresh drawing node on the stand and turns it on. What it draws becomes its own children,
// so hiding the node, as removeDecorations does, hides the whole stroke.
void CakeDecLayer::startCreamStroke(const std::string& picture)
{
    Node* limit = node("move_limit");
    if (!limit)
        return;
    const Size areaSize = limit->getContentSize();
    MoveAddNode* stroke = MoveAddNode::create(areaSize);
    if (!stroke)
        return;
    stroke->setName("MoveAddNode");
    _eatContainer->addChild(stroke, _decorZ + 1);
    _strokeNodes.emplace_back(stroke);
    stroke->touchCallback = [this](Touch*, MoveAddNode::touchType type) {
        if (type == MoveAddNode::TOUCH_MOVED)
            stopPrompt();
    };
    stroke->setBrush(Sprite::create(picture));
    // The size comes from "move_limit" but the corner from fixed constants, so moving the limit
    // node in the layout does not move the area.
    const Rect area{TieredCakeItems::kCreamAreaX, TieredCakeItems::kCreamAreaY, areaSize.width, areaSize.height};
    // The callback holds the stroke as a plain pointer: it is stored in the stroke itself, and a
    // counted reference there would keep the node alive for ever.
    stroke->paintCallback = [this, stroke, picture, area](const std::vector<Vec2>& points) {
        // Each point is tested by itself, so a drag that leaves the area and returns draws only
        // its inner parts. Two accepted points give 2 x 5 = 10 sprites.
        for (const Vec2& point : points) {
            const Vec2 onStand = _eatContainer->convertToNodeSpace(point);
            if (!area.containsPoint(onStand))
                continue;
            // Stacked copies make the trail dense.
            for (int copy = 0; copy < kCopiesPerStrokePoint; ++copy)
                if (Sprite* cream = Sprite::create(picture)) {
                    // The stand's coordinates are used for a child of the stroke, which fits as
                    // long as the stroke node sits unmoved and unscaled at the stand's origin.
                    cream->setPosition(onStand);
                    stroke->addChild(cream);
                }
        }
    };
    stroke->drawEnabled = true;
    stroke->setEnabel(1.0f);
    if (_finger) {
        const Vec2 from = DecorationFlight::positionIn(_eatContainer, _finger->getParent());
        ActionHelper::runMoveHideAction(_finger, from, from + Vec2{kStrokePromptLength, 0}, kStrokePromptSeconds);
    }
}

void CakeDecLayer::setCreamPiecesEnabled(bool enabled)
{
    for (const auto& piece : _creamPieces)
        piece->setEnable(enabled);
}

void CakeDecLayer::switchStrokesOff()
{
    for (const auto& stroke : _strokeNodes)
        stroke->setEnabel(0);
}

// The position is in the coordinates of parent, which also decides what the sparkle moves with. A
// particle file that fails to load costs only the sparkle: the sound still plays.
void CakeDecLayer::celebrateLanding(Node* parent, const Vec2& position)
{
    if (ParticleSystem* sparkle = ParticleSystem::create(kLandingParticle)) {
        sparkle->setAutoRemoveOnFinish(true);
        sparkle->setPosition(position);
        parent->addChild(sparkle);
    }
    SingleInstance<SoundPlayer>::getInstance()->playEffect(kLandingSound);
}
