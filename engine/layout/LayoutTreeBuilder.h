#pragma once
// Builds the node tree of a layout document: the sprite sheets it names go into the frame cache
// first, then every node is made by its kind, given its properties, sound, children and edge anchor.

namespace stage {

class LayoutReadContext;
class Node;
class Value;

// `document` has a "root" object. Returns the root, autoreleased.
Node* buildLayoutTree(const Value& document, LayoutReadContext& context);

}  // namespace stage
