#pragma once
// One entry of a bone's display list: the display's data from the export and the node that
// draws it (a Skin for the export's displays, any node the game adds).

#include "armature/ArmatureData.h"
#include "core/Ref.h"
#include "core/RefPtr.h"
#include "scene/Node.h"

namespace stage {

class Skin;

class DecorativeDisplay : public Ref {
public:
    static DecorativeDisplay* create(const DisplayData& data, Node* display);

    const DisplayData* getDisplayData() const { return &_data; }
    const std::string& getDisplayName() const { return _data.displayName; }
    Node* getDisplay() const { return _display; }
    // The display's skin; null when the display is some other node.
    Skin* getSkin() const;

    DecorativeDisplay(const DisplayData& data, Node* display) : _data(data), _display(display) {}  // use create()

private:
    DisplayData _data;
    RefPtr<Node> _display;
};

}  // namespace stage
