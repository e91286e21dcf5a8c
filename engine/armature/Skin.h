#pragma once
// The sprite that draws one display of a bone. It starts with the display's own picture, placed
// in the bone's space as the export's skin data says; the game may give it any other frame, or
// an empty one that draws nothing.

#include "scene/Sprite.h"

#include <string>

namespace stage {

struct DisplayData;

class Skin : public Sprite {
public:
    // The picture is the sprite frame named like the display, else the file of that name beside
    // the export, else that asset path. Found nowhere, the skin is blank (with a log line).
    static Skin* create(const DisplayData& display, const std::string& folder);
    // A frame of no size: a skin showing it draws nothing and adds nothing to bounding boxes.
    static SpriteFrame* createEmptyFrame();

    // The display's name in the export, whatever picture the skin shows now.
    const std::string& getDisplayName() const { return _displayName; }
    // Shows no picture at all.
    bool isBlank() const { return getTextureRect().size.empty(); }

    Skin() = default;  // use create()

private:
    bool initWithDisplay(const DisplayData& display, const std::string& folder);

    std::string _displayName;
};

}  // namespace stage
