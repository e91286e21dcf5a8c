/*
 * Turns an "Armature" node of a layout document into a playing figure. The export file is loaded
 * into the data store first, since the armature is then created by name from it. Any failure gives
 * null instead of a node.
 */
#include "armature/ArmatureLayoutKind.h"

#include "armature/Armature.h"
#include "armature/ArmatureAnimation.h"
#include "armature/ArmatureDataManager.h"
#include "core/Log.h"
#include "core/Value.h"
#include "layout/DocumentValues.h"
#include "layout/LayoutNodeFactory.h"

namespace stage {

namespace {

// Cuts at the first dot, not the last: "a/hero.v2.ExportJson" becomes "hero".
std::string baseNameOf(const std::string& file)
{
    const size_t slash = file.rfind('/');
    std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    const size_t dot = name.find('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

Node* createArmature(const Value& description, LayoutReadContext& context)
{
    const std::string file = layoutdoc::readString(description["file"]);
    if (file.empty()) {
        STAGE_LOG_WARN("layout %s: an armature without a file", context.file().c_str());
        return nullptr;
    }
    if (!ArmatureDataManager::getInstance()->addArmatureFileInfo(file))
        return nullptr;  // the store has said why
    Armature* armature = Armature::create(layoutdoc::readString(description["armature"], baseNameOf(file)));
    if (!armature)
        return nullptr;
    const std::string movement = layoutdoc::readString(description["animation"]);
    if (!movement.empty()) {
        // Three states: 1 and 0 force looping on or off, while -1, passed when "loop" is absent,
        // leaves it to the movement.
        const int loop = description.has("loop") ? (layoutdoc::readBool(description["loop"], false) ? 1 : 0) : -1;
        armature->getAnimation()->play(movement, -1, loop);
    }
    return armature;
}

}  // namespace

void registerArmatureNodeKind(LayoutNodeFactory& factory) { factory.registerKind("Armature", createArmature); }

}  // namespace stage
