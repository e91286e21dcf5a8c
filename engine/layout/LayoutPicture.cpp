#include "layout/LayoutPicture.h"

#include "core/Value.h"
#include "layout/DocumentValues.h"
#include "scene/SpriteFrameCache.h"
#include "ui/WidgetPicture.h"

namespace stage {

PictureSource readPictureSource(const Value& description)
{
    const std::string source = layoutdoc::readString(description["resource"]);
    if (source == "file")
        return PictureSource::File;
    if (source == "frame")
        return PictureSource::Frame;
    return PictureSource::Auto;
}

ui::Widget::TextureResType pictureTypeFor(const std::string& name, PictureSource source)
{
    using Type = ui::Widget::TextureResType;
    switch (source) {
    case PictureSource::File: return Type::LOCAL;
    case PictureSource::Frame: return Type::PLIST;
    case PictureSource::Auto: break;
    }
    return SpriteFrameCache::getInstance()->getSpriteFrameByName(name) ? Type::PLIST : Type::LOCAL;
}

bool showPicture(Sprite& sprite, const std::string& name, PictureSource source)
{
    return ui::loadPicture(sprite, name, pictureTypeFor(name, source));
}

}  // namespace stage
