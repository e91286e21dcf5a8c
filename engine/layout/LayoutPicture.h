#pragma once
// Where the pictures a layout names come from: a file (an asset path), a frame of the sprite-frame
// cache, or, unless the document says which, a frame when the cache knows one of that name and a
// file otherwise.

#include "ui/Widget.h"

#include <string>

namespace stage {

class Sprite;
class Value;

enum class PictureSource { Auto, File, Frame };

// A node's "resource": "file" or "frame"; anything else is Auto.
PictureSource readPictureSource(const Value& description);
ui::Widget::TextureResType pictureTypeFor(const std::string& name, PictureSource source);
// False, with a log line from the loader and the sprite as it was, when the picture is missing.
bool showPicture(Sprite& sprite, const std::string& name, PictureSource source);

}  // namespace stage
