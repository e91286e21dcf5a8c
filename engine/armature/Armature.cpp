/*
 * Builds a figure's bones from stored data, keeps their transforms and the node's content box in
 * step with the pose, and draws them between the node's children. Each frame, update() lets the
 * animation set bone poses and then refits the box; visit() recomputes the transforms and draws in
 * z-order. The bones live in _bones with parents first, and the transform pass depends on that
 * order. Stage enter, exit and cleanup calls are passed on to the bones by hand.
 */
#include "armature/Armature.h"

#include "armature/ArmatureAnimation.h"
#include "armature/ArmatureDataManager.h"
#include "armature/Bone.h"
#include "core/Log.h"

#include <algorithm>

namespace stage {

Armature::Armature() = default;

Armature::~Armature()
{
    // Balances the retain() that init() makes for each bone.
    for (Bone* bone : _bones)
        bone->release();
}

Armature* Armature::create(const std::string& name)
{
    auto* armature = new Armature();
    if (!armature->init(name)) {
        // Drops the only reference, so a figure that failed to initialise is destroyed here, along
        // with any bones it had already retained.
        armature->release();
        return nullptr;
    }
    armature->autorelease();
    return armature;
}

bool Armature::init(const std::string& name)
{
    ArmatureDataManager& store = *ArmatureDataManager::getInstance();
    // The shared pointer keeps the data alive for this figure even after its export is removed
    // from the store.
    _data = store.findArmatureData(name);
    if (!_data) {
        STAGE_LOG_WARN("armature %s is in no loaded export", name.c_str());
        return false;
    }
    if (!Node::init())
        return false;
    setName(name);
    // Fading or tinting the figure fades or tints what is added to it as well.
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);

    for (const BoneData& boneData : _data->bones) {
        Bone* bone = Bone::create(boneData, _data->folder);
        bone->retain();
        // A parent precedes its children in the data, so _bones[parentIndex] is already filled
        // when a child asks for it.
        bone->attach(this, boneData.parentIndex >= 0 ? _bones[boneData.parentIndex] : nullptr);
        _bones.push_back(bone);
        _boneDic[boneData.name] = bone;
    }
    sortBones();

    std::shared_ptr<const AnimationData> animation = store.findAnimationData(name);
    // A figure without movements gets empty animation data, so getAnimation() is not null after a
    // successful init() and play() just logs the unknown name.
    if (!animation)
        animation = std::make_shared<AnimationData>();
    _animation = std::make_unique<ArmatureAnimation>(*this, std::move(animation));
    refreshContentBox();
    return true;
}

Bone* Armature::getBone(const std::string& name) const
{
    auto found = _boneDic.find(name);
    return found == _boneDic.end() ? nullptr : found->second;
}

void Armature::sortBones()
{
    _drawOrder = _bones;
    // The stable sort keeps bones of equal z-order in export order, so ties draw the same way
    // after each sort.
    std::stable_sort(_drawOrder.begin(), _drawOrder.end(),
                     [](const Bone* a, const Bone* b) { return a->getLocalZOrder() < b->getLocalZOrder(); });
}

void Armature::updateBoneTransforms()
{
    // One pass is enough because a parent's _toArmature is already current when its child
    // multiplies by it. Reordering _bones would make children use the parent's previous pose.
    for (Bone* bone : _bones) {
        const AffineTransform& local = bone->getNodeToParentTransform();
        bone->_toArmature = bone->_parentBone ? bone->_parentBone->_toArmature * local : local;
    }
}

void Armature::refreshContentBox()
{
    updateBoneTransforms();
    bool any = false;
    Rect box;
    for (Bone* bone : _bones) {
        const Node* display = bone->getDisplayRenderNode();
        if (!display || !display->isVisible() || display->getContentSize().empty())
            continue;  // blank skins and empty frames take no room
        // The display's content rectangle is carried through its own placement and then the bone's
        // transform, which gives its bounds in figure space.
        const Rect shown = (bone->_toArmature * display->getNodeToParentTransform())
                               .apply(Rect{Vec2{}, display->getContentSize()});
        box = any ? box.unionWithRect(shown) : shown;
        any = true;
    }
    // A side of no length cannot carry the origin through the anchor, so it keeps the origin.
    _contentOrigin = {box.size.width > 0 ? box.origin.x : 0, box.size.height > 0 ? box.origin.y : 0};
    setContentSize(box.size);
    // Puts the anchor on the figure's origin, so the node's position keeps placing that point
    // while the box changes. A box from x = -20 with width 80 gives 20 / 80 = 0.25.
    setAnchorPoint({box.size.width > 0 ? -_contentOrigin.x / box.size.width : 0,
                    box.size.height > 0 ? -_contentOrigin.y / box.size.height : 0});
}

void Armature::update(float delta)
{
    RefPtr<Armature> keepAlive(this);  // a movement event may take the figure off the stage
    _animation->update(delta);
    refreshContentBox();
}

void Armature::visit(Renderer& renderer, const AffineTransform& parentTransform)
{
    if (!_visible)
        return;
    const AffineTransform transform = parentTransform * getNodeToParentTransform();
    // Node space starts at the box's lower-left corner, while bones are posed around the figure's
    // origin. With _contentOrigin.x at -20, figure x = -20 lands on node x = 0.
    const AffineTransform figure = transform * AffineTransform::translation(-_contentOrigin.x, -_contentOrigin.y);
    updateBoneTransforms();
    const auto& children = getChildren();
    // The index carries over between the two loops: children with negative z-order draw behind the
    // bones, the rest in front. This relies on the children being sorted by z-order.
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        children[i]->visit(renderer, transform);
    for (Bone* bone : _drawOrder)
        bone->drawDisplay(renderer, figure, _displayedOpacity, _displayedColor);
    for (; i < children.size(); ++i)
        children[i]->visit(renderer, transform);
}

void Armature::onEnter()
{
    Node::onEnter();
    for (Bone* bone : _bones)
        bone->onEnter();
    scheduleUpdate();
}

void Armature::onEnterTransitionDidFinish()
{
    Node::onEnterTransitionDidFinish();
    for (Bone* bone : _bones)
        bone->onEnterTransitionDidFinish();
}

void Armature::onExitTransitionDidStart()
{
    Node::onExitTransitionDidStart();
    for (Bone* bone : _bones)
        bone->onExitTransitionDidStart();
}

void Armature::onExit()
{
    // Bones leave before the node does, the reverse of onEnter().
    for (Bone* bone : _bones)
        bone->onExit();
    Node::onExit();
}

void Armature::cleanup()
{
    for (Bone* bone : _bones)
        bone->cleanup();
    Node::cleanup();
}

}  // namespace stage
