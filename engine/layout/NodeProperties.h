#pragma once
// The properties every layout node may have: name, tag, position, anchor, size, scale, rotation,
// visibility, opacity, colour, z-order, cascading, and for widgets the touch and enabled flags.
// Keys that are absent leave the node's own defaults.

namespace stage {

class Node;
class Value;

void applyNodeProperties(Node& node, const Value& description);

}  // namespace stage
