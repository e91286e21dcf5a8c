/*
 * Loads pictures into sprites and places a renderer inside its widget's rectangle. loadPicture
 * looks the name up in the matching cache before it touches the sprite, so a failed load leaves
 * the old picture showing.
 */
#include "ui/WidgetPicture.h"

#include "core/Log.h"
#include "scene/Director.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrameCache.h"
#include "scene/TextureCache.h"

namespace stage::ui {

bool loadPicture(Sprite& sprite, const std::string& name, Widget::TextureResType type)
{
    if (name.empty())
        return false;
    if (type == Widget::TextureResType::PLIST) {
        if (!SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) {
            STAGE_LOG_WARN("widget: no sprite frame %s", name.c_str());
            return false;
        }
        sprite.setSpriteFrame(name);
        return true;
    }
    // The cache logs a missing file; the sprite then reuses the loaded texture.
    if (!Director::getInstance()->getTextureCache()->addImage(name))
        return false;
    sprite.setTexture(name);
    return true;
}

void fitRenderer(Node& renderer, const Size& widgetSize, bool stretch, float zoom)
{
    renderer.setAnchorPoint({0.5f, 0.5f});
    renderer.setPosition(widgetSize.width / 2, widgetSize.height / 2);
    const Size& own = renderer.getContentSize();
    // An empty renderer would mean a division by zero below, so it keeps a scale of 1 times the
    // zoom.
    const bool canStretch = stretch && !own.empty();
    // Each axis is scaled on its own, so proportions may change: a 100 by 50 picture stretched to
    // 200 by 200 with zoom 1.1 gets scales 2.2 and 4.4.
    renderer.setScale((canStretch ? widgetSize.width / own.width : 1.0f) * zoom,
                      (canStretch ? widgetSize.height / own.height : 1.0f) * zoom);
}

}  // namespace stage::ui
