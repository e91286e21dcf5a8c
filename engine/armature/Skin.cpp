/*
 * Makes the sprite for an export's display. The picture is looked for among the loaded sprite
 * frames, then as a file in the export's folder, then as a file under the bare name. The display's
 * own offset, rotation, scale and anchor are applied last.
 */
#include "armature/Skin.h"

#include "armature/ArmatureData.h"
#include "core/Log.h"
#include "io/FileUtils.h"
#include "io/Image.h"
#include "scene/SpriteFrame.h"
#include "scene/SpriteFrameCache.h"
#include "scene/Texture2D.h"

namespace stage {

Skin* Skin::create(const DisplayData& display, const std::string& folder)
{
    auto* skin = new Skin();
    if (!skin->initWithDisplay(display, folder)) {
        // Not yet autoreleased, so the reference from new is given back by hand.
        skin->release();
        return nullptr;
    }
    skin->autorelease();
    return skin;
}

SpriteFrame* Skin::createEmptyFrame()
{
    // The empty rectangle gives the frame no area, whatever the size of its texture.
    return SpriteFrame::createWithTexture(Texture2D::createWithImage(Image(1, 1)), Rect{});
}

bool Skin::initWithDisplay(const DisplayData& display, const std::string& folder)
{
    const std::string& name = display.displayName;
    const FileUtils& files = FileUtils::getInstance();
    bool shown = false;
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name))
        shown = initWithSpriteFrame(frame);
    else if (!folder.empty() && files.isFileExist(folder + name))
        shown = initWithFile(folder + name);
    else if (files.isFileExist(name))
        shown = initWithFile(name);
    if (!shown) {
        // A missing picture is logged but still yields a skin, so the displays after it keep their
        // indexes in the bone's list.
        STAGE_LOG_WARN("armature: no picture for display %s", name.c_str());
        if (!init())
            return false;
    }
    _displayName = name;
    setPosition(display.skin.position);
    setRotation(display.skin.rotation);
    setScale(display.skin.scaleX, display.skin.scaleY);
    setAnchorPoint(display.skin.anchor);
    return true;
}

}  // namespace stage
