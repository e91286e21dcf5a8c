#pragma once
// `print tree`, `print store` and `print files`: the state a script author looks at while
// writing a script, or a bug report shows.

#include <iosfwd>
#include <string>

namespace stage {
class Node;
}

namespace festoria::script {

// One line a node, indented by depth: class, name, position in the parent, content size, and
// the picture, scale, rotation and visibility when they say something.
void printTree(std::ostream& out, stage::Node* scene);
// One line an entry: key, type, value, sorted by key.
void printStore(std::ostream& out);
// Every file under the folder, recursively, with its size, sorted by path.
void printFiles(std::ostream& out, const std::string& folder);

}  // namespace festoria::script
