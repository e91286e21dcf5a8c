#pragma once
// Walking a node tree for its widgets (a layout's buttons, a tab strip's check boxes).

#include <functional>
#include <string>

namespace stage {
class Node;
}

namespace stage::ui {

class Widget;

// Every widget of the tree, `root` included, depth first, parents before their children, in
// drawing order. The visitor may change the tree.
void forEachWidget(Node* root, const std::function<void(Widget*)>& visitor);

// The first widget of that name, in the order above; null if none.
Widget* seekWidgetByName(Node* root, const std::string& name);

}  // namespace stage::ui
