/*
 * Both functions hand a callback to Node::enumerateNodes and pick out the widgets with
 * dynamic_cast; the callback's result tells the walk whether to stop.
 */
#include "ui/WidgetTree.h"

#include "scene/Node.h"
#include "ui/Widget.h"

namespace stage::ui {

void forEachWidget(Node* root, const std::function<void(Widget*)>& visitor)
{
    if (!root)
        return;
    root->enumerateNodes([&](Node* node) {
        if (auto* widget = dynamic_cast<Widget*>(node))
            visitor(widget);
        return false;
    });
}

Widget* seekWidgetByName(Node* root, const std::string& name)
{
    Widget* found = nullptr;
    if (root)
        root->enumerateNodes([&](Node* node) {
            auto* widget = dynamic_cast<Widget*>(node);
            if (widget && widget->getName() == name)
                found = widget;
            // Stopping at the first match keeps a later widget of the same name from replacing it.
            return found != nullptr;
        });
    return found;
}

}  // namespace stage::ui
