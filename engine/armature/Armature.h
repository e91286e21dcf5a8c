#pragma once
// A skeletal figure from the armature data store: bones in a hierarchy, each showing one of its
// displays, drawn in bone z-order, and moved by named movements (getAnimation()).
//
// The node's position places the figure's origin (the point the export's root bones are placed
// from). Its content size and anchor follow the visible displays, so the bounding box of the
// node is that of what it shows; they are brought up to date after each animation step and each
// display change through a bone (a new picture given to a skin counts from the next step, or from
// refreshContentBox()). Children added to an armature sit in that content box, as in any node.

#include "armature/ArmatureData.h"
#include "core/RefPtr.h"
#include "scene/Node.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace stage {

class ArmatureAnimation;
class Bone;

class Armature : public Node {
public:
    // The armature of that name from ArmatureDataManager; null (with a log line) when no loaded
    // export has it.
    static Armature* create(const std::string& name);
    // For subclasses: builds the bones and displays of the named armature at rest.
    virtual bool init(const std::string& name);

    const ArmatureData* getArmatureData() const { return _data.get(); }
    ArmatureAnimation* getAnimation() const { return _animation.get(); }

    Bone* getBone(const std::string& name) const;  // null when absent
    const std::map<std::string, Bone*>& getBoneDic() const { return _boneDic; }
    const std::vector<Bone*>& getBones() const { return _bones; }  // parents before children
    const std::vector<Bone*>& getBonesInDrawOrder() const { return _drawOrder; }

    // Recomputes the content box from the displays shown now (bones call it when theirs change).
    void refreshContentBox();

    void update(float delta) override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;

    Armature();  // use create()
    ~Armature() override;

private:
    friend class Bone;
    void sortBones();
    // Each bone's bone-to-figure transform from its current pose.
    void updateBoneTransforms();

    std::shared_ptr<const ArmatureData> _data;
    std::unique_ptr<ArmatureAnimation> _animation;
    std::vector<Bone*> _bones;  // each retained
    std::map<std::string, Bone*> _boneDic;
    std::vector<Bone*> _drawOrder;
    Vec2 _contentOrigin;  // the figure point at the lower-left corner of the content box
};

}  // namespace stage
