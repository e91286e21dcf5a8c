#pragma once
// The name scripts use for a node's class: its dynamic C++ type without namespaces
// ("HomeLayer", not "game::HomeLayer" or "(anonymous namespace)::HomeLayer").

#include <string>

namespace stage {
class Node;
}

namespace festoria::script {

std::string classNameOf(const stage::Node& node);
// The node is of one of the engine's own classes (namespace stage), not of a class built on them.
bool isEngineClass(const stage::Node& node);

}  // namespace festoria::script
