#pragma once
// Pictures of widgets: loading one into a sprite by file or frame name, and fitting a renderer to
// the widget's content rectangle.

#include "core/Math.h"
#include "ui/Widget.h"

#include <string>

namespace stage {
class Sprite;
}

namespace stage::ui {

// Shows the whole picture of a file (LOCAL) or a frame of the frame cache (PLIST). False, with the
// sprite unchanged, when the name is empty or nothing of that name is found.
bool loadPicture(Sprite& sprite, const std::string& name, Widget::TextureResType type);

// Centres the renderer on a widget of `widgetSize`; with `stretch` it is scaled to fill it, else it
// keeps its own size. `zoom` multiplies the scale (a pressed picture may grow a little).
void fitRenderer(Node& renderer, const Size& widgetSize, bool stretch, float zoom = 1);

}  // namespace stage::ui
