#include "layout/LayoutTreeBuilder.h"

#include "core/Log.h"
#include "core/Value.h"
#include "layout/AudioComponent.h"
#include "layout/DocumentValues.h"
#include "layout/LayoutEdgeAnchor.h"
#include "layout/LayoutNodeFactory.h"
#include "layout/NodeProperties.h"
#include "scene/Node.h"
#include "scene/SpriteFrameCache.h"

namespace stage {

namespace {

using namespace layoutdoc;

void loadSheets(const Value& sheets)
{
    SpriteFrameCache& cache = *SpriteFrameCache::getInstance();
    for (const Value& sheet : sheets.asValueVector())
        if (std::string path = readString(sheet); !path.empty())
            cache.addSpriteFramesWithFile(path);  // logs a missing or refused sheet
}

void addSound(Node& node, const Value& audio)
{
    if (audio.getType() != Value::Type::Map)
        return;
    node.addComponent(AudioComponent::create(readString(audio["file"]), readBool(audio["loop"], false),
                                             readFloat(audio["volume"], 1)));
}

Node* buildNode(const Value& description, LayoutReadContext& context)
{
    const LayoutNodeFactory& factory = LayoutNodeFactory::getInstance();
    const std::string kind = readString(description["type"], "Node");
    Node* node = factory.create(kind, description, context);
    if (!node) {
        // A known kind that made nothing has said why (a missing particle file, nested layout).
        if (!factory.isRegistered(kind))
            STAGE_LOG_WARN("layout %s: unknown node kind \"%s\" (node \"%s\"), read as a plain node",
                           context.file().c_str(), kind.c_str(), readString(description["name"]).c_str());
        node = Node::create();
    }
    applyNodeProperties(*node, description);
    addSound(*node, description["audio"]);
    for (const Value& child : description["children"].asValueVector()) {
        if (child.getType() != Value::Type::Map)
            continue;
        Node* childNode = buildNode(child, context);
        factory.addChild(kind, node, childNode);
        // A scroll view keeps its children in its inner container: anchors follow that.
        const Node* parent = childNode->getParent() ? childNode->getParent() : node;
        if (auto anchor = readEdgeAnchor(child["edge"], *childNode, parent->getContentSize()))
            setNodeEdgeAnchor(*childNode, *anchor);
    }
    return node;
}

}  // namespace

Node* buildLayoutTree(const Value& document, LayoutReadContext& context)
{
    loadSheets(document["sheets"]);
    return buildNode(document["root"], context);
}

}  // namespace stage
