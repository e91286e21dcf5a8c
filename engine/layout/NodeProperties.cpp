#include "layout/NodeProperties.h"

#include "core/Value.h"
#include "layout/DocumentValues.h"
#include "scene/Node.h"
#include "scene/Sprite.h"
#include "ui/Widget.h"

#include <climits>

namespace stage {

namespace {

using namespace layoutdoc;

void applyWidgetFlags(ui::Widget& widget, const Value& description)
{
    if (description.has("touchEnabled"))
        widget.setTouchEnabled(readBool(description["touchEnabled"], widget.isTouchEnabled()));
    if (description.has("enabled"))
        widget.setEnabled(readBool(description["enabled"], widget.isEnabled()));
}

}  // namespace

void applyNodeProperties(Node& node, const Value& description)
{
    if (description.has("name"))
        node.setName(readString(description["name"]));
    node.setTag(readInt(description["tag"], node.getTag(), INT_MIN, INT_MAX));
    if (auto anchor = readVec2(description["anchor"]))
        node.setAnchorPoint(*anchor);
    // A sprite is the size of its picture.
    if (auto size = readSize(description["size"]); size && !dynamic_cast<Sprite*>(&node))
        node.setContentSize(*size);
    if (auto position = readVec2(description["position"]))
        node.setPosition(*position);
    if (auto scale = readVec2(description["scale"], true))
        node.setScale(scale->x, scale->y);
    if (auto rotation = readNumber(description["rotation"]))
        node.setRotation(*rotation);
    if (auto skew = readVec2(description["rotationSkew"])) {
        node.setRotationSkewX(skew->x);
        node.setRotationSkewY(skew->y);
    }
    node.setVisible(readBool(description["visible"], node.isVisible()));
    node.setOpacity(readOpacity(description["opacity"], node.getOpacity()));
    if (auto color = readColor3B(description["color"]))
        node.setColor(*color);
    node.setCascadeOpacityEnabled(readBool(description["cascadeOpacity"], node.isCascadeOpacityEnabled()));
    node.setCascadeColorEnabled(readBool(description["cascadeColor"], node.isCascadeColorEnabled()));
    node.setLocalZOrder(readInt(description["zOrder"], node.getLocalZOrder(), INT_MIN, INT_MAX));
    if (auto* widget = dynamic_cast<ui::Widget*>(&node))
        applyWidgetFlags(*widget, description);
}

}  // namespace stage
