/*
 * Poses a bone and draws the one display it shows. Each movement pose is combined with the rest
 * pose into the node's own position, rotation and scale, and the armature later calls for drawing
 * with its figure transform and tint. Changes to the display list or the shown entry go through
 * the bone, so that the armature's content box is refreshed after them.
 */
#include "armature/Bone.h"

#include "armature/Armature.h"
#include "armature/Skin.h"

#include <algorithm>

namespace stage {

Bone::Bone(const BoneData& data, std::string folder) : _data(data), _folder(std::move(folder)), _displays(*this)
{
    setName(data.name);
    _localZOrder = data.zOrder;
    // A default pose adds 0 and multiplies by 1, so this puts the node at its rest pose.
    setTweenPose({});
}

Bone* Bone::create(const BoneData& data, const std::string& folder)
{
    Bone* bone = makeAutoreleased<Bone>(data, folder);
    if (!bone)
        return nullptr;
    // Index -1 appends, which keeps the export's order that displayIndex and the keyframes count
    // in.
    for (const DisplayData& display : data.displays)
        bone->_displays.addDisplay(display, Skin::create(display, folder), -1);
    // Unforced, so keyframes may still switch the display. It goes straight to the list because no
    // armature is attached yet.
    bone->_displays.changeDisplayWithIndex(data.displayIndex, false);
    return bone;
}

void Bone::attach(Armature* armature, Bone* parent)
{
    _armature = armature;
    _parentBone = parent;
    if (parent)
        parent->_childBones.push_back(this);
}

void Bone::displaysChanged()
{
    // A bone not yet attached has no content box to refresh.
    if (_armature)
        _armature->refreshContentBox();
}

void Bone::changeDisplayWithIndex(int index, bool force)
{
    _displays.changeDisplayWithIndex(index, force);
    displaysChanged();
}

void Bone::changeDisplayWithName(const std::string& displayName, bool force)
{
    const auto& list = _displays.getDecorativeDisplayList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->getDisplayName() == displayName) {
            changeDisplayWithIndex(static_cast<int>(i), force);
            return;
        }
}

void Bone::addDisplay(const DisplayData& data, int index)
{
    if (_displays.addDisplay(data, Skin::create(data, _folder), index))
        displaysChanged();
}

void Bone::addDisplay(Node* display, int index)
{
    // A node from the game has no export data, so only its name is filled in, for lookup by
    // changeDisplayWithName.
    DisplayData data;
    if (display)
        data.displayName = display->getName();
    if (_displays.addDisplay(data, display, index))
        displaysChanged();
}

void Bone::removeDisplay(int index)
{
    _displays.removeDisplay(index);
    displaysChanged();
}

void Bone::setTweenPose(const BonePose& pose)
{
    _tweenPose = pose;
    setPosition(_data.position + pose.position);
    setRotation(_data.rotation + pose.rotation);
    // Scales multiply: a rest scale of 2 under a pose scale of 0.5 gives 1.
    setScale(_data.scaleX * pose.scaleX, _data.scaleY * pose.scaleY);
}

void Bone::setLocalZOrder(int z)
{
    Node::setLocalZOrder(z);
    if (_armature)
        _armature->sortBones();
}

void Bone::drawDisplay(Renderer& renderer, const AffineTransform& figureTransform, uint8_t opacity,
                       const Color3B& color)
{
    Node* display = getDisplayRenderNode();
    if (!display)
        return;
    // Eases that overshoot can carry a tweened tint past its range.
    auto tint = [](float a, float b, float c) {
        // Three factors of 0 to 255 are divided by 255 twice: 255, 128 and 255 give 128. Adding
        // 0.5 rounds, and the clamp comes first so the cast cannot overflow.
        return static_cast<uint8_t>(std::clamp(a * b * c / (255.0f * 255.0f), 0.0f, 255.0f) + 0.5f);
    };
    display->updateDisplayedOpacity(tint(_realOpacity, _tweenPose.opacity, opacity));
    display->updateDisplayedColor({tint(_realColor.r, _tweenPose.red, color.r), tint(_realColor.g, _tweenPose.green, color.g),
                                   tint(_realColor.b, _tweenPose.blue, color.b)});
    display->visit(renderer, figureTransform * _toArmature);
}

}  // namespace stage
