#pragma once
// Node kinds of layout documents: a registry from the kind's name ("Sprite", "Button", ...) to the
// function that makes such a node from its description. The reader then gives every node the
// common properties (name, position, size, ...), its edge anchor, sound and children.
//
// The built-in kinds are there from the start. Other modules add theirs with registerKind, in an
// explicit call at start-up (the engine is a static library, so a registering static initialiser
// in an object file nothing else uses would never run):
//
//     LayoutNodeFactory::getInstance().registerKind("Armature",
//         [](const Value& description, LayoutReadContext& context) -> Node* { ... });

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace stage {

class Node;
class Value;

// What a creator may want to know about the layout being read.
class LayoutReadContext {
public:
    // `file` names the layout in log lines and, as a full path, keeps layouts from nesting themselves.
    explicit LayoutReadContext(std::string file, const LayoutReadContext* outer = nullptr);

    const std::string& file() const { return _file; }
    // This layout, or one that nests it, is `fullPath`.
    bool isReading(const std::string& fullPath) const;
    int depth() const { return _depth; }

private:
    std::string _file;
    const LayoutReadContext* _outer;
    int _depth;
};

// Returns the new node (autoreleased) or null when it cannot be made.
using LayoutNodeCreator = std::function<Node*(const Value& description, LayoutReadContext& context)>;
// Puts a child read from the document into its parent, for kinds whose children are not plain
// children (the pages of a page view). `parent` may be a plain node standing in for the kind.
using LayoutChildAdder = std::function<void(Node* parent, Node* child)>;

class LayoutNodeFactory {
public:
    static LayoutNodeFactory& getInstance();

    // Replaces the creator of a kind already known. Without an adder, children are added with
    // addChild at their z-order.
    void registerKind(const std::string& kind, LayoutNodeCreator creator, LayoutChildAdder adder = {});
    void unregisterKind(const std::string& kind);
    bool isRegistered(const std::string& kind) const;
    std::vector<std::string> getKinds() const;

    // Null when the kind is unknown or its creator made nothing.
    Node* create(const std::string& kind, const Value& description, LayoutReadContext& context) const;
    void addChild(const std::string& kind, Node* parent, Node* child) const;

private:
    LayoutNodeFactory();

    struct Kind {
        LayoutNodeCreator creator;
        LayoutChildAdder adder;
    };
    std::map<std::string, Kind> _kinds;
};

// The built-in kinds, by their module.
void registerSceneNodeKinds(LayoutNodeFactory& factory);
void registerWidgetNodeKinds(LayoutNodeFactory& factory);

}  // namespace stage
