#pragma once
// A bone of an armature: a node whose position, rotation and scale are its pose in its parent
// bone's space (the rest pose from the export, moved by the playing movement), with a list of
// displays of which it shows one. Bones are not children of the armature in the node tree: the
// armature keeps them and draws their displays in bone z-order.

#include "armature/ArmatureData.h"
#include "armature/BonePose.h"
#include "armature/DisplayManager.h"
#include "scene/Node.h"

#include <string>
#include <vector>

namespace stage {

class Armature;

class Bone : public Node {
public:
    // A bone at rest, with a skin for each of the export's displays.
    static Bone* create(const BoneData& data, const std::string& folder);

    const BoneData& getBoneData() const { return _data; }
    Armature* getArmature() const { return _armature; }
    Bone* getParentBone() const { return _parentBone; }
    const std::vector<Bone*>& getChildBones() const { return _childBones; }

    DisplayManager* getDisplayManager() { return &_displays; }
    const DisplayManager* getDisplayManager() const { return &_displays; }
    // See DisplayManager::changeDisplayWithIndex.
    void changeDisplayWithIndex(int index, bool force);
    // The first display of that name; an unknown name is ignored.
    void changeDisplayWithName(const std::string& displayName, bool force);
    // A skin for `data` (its picture looked up as the export's displays are), or any node given
    // by the game, replacing the display at `index` or appended for an index outside the list.
    void addDisplay(const DisplayData& data, int index);
    void addDisplay(Node* display, int index);
    void removeDisplay(int index);
    Node* getDisplayRenderNode() const { return _displays.getDisplayRenderNode(); }

    // The movement's pose, applied on top of the rest pose.
    const BonePose& getTweenPose() const { return _tweenPose; }
    void setTweenPose(const BonePose& pose);

    // Bone space to the armature's figure space, as of the armature's last pose update.
    const AffineTransform& getNodeToArmatureTransform() const { return _toArmature; }

    // Bones draw in this order across the whole armature (ties keep the export's order).
    void setLocalZOrder(int z) override;

    Bone(const BoneData& data, std::string folder);  // use create()

private:
    friend class Armature;
    void attach(Armature* armature, Bone* parent);
    void displaysChanged();
    // Draws the shown display with the armature's figure transform and displayed tint.
    void drawDisplay(Renderer& renderer, const AffineTransform& figureTransform, uint8_t opacity,
                     const Color3B& color);

    BoneData _data;
    std::string _folder;
    Armature* _armature = nullptr;  // owns this bone
    Bone* _parentBone = nullptr;
    std::vector<Bone*> _childBones;
    DisplayManager _displays;
    BonePose _tweenPose;
    AffineTransform _toArmature;
};

}  // namespace stage
