#include "layout/LayoutReader.h"

#include "core/Log.h"
#include "io/FileUtils.h"
#include "io/Json.h"
#include "layout/ActionTimeline.h"
#include "layout/LayoutEdgeAnchor.h"
#include "layout/LayoutLoading.h"
#include "layout/LayoutNodeFactory.h"
#include "layout/LayoutTreeBuilder.h"

namespace stage {

namespace {

// Nested layouts deeper than this are taken for damage.
constexpr int kMaxNesting = 8;

LoadedLayout readDocument(const Value& document, LayoutReadContext& context, LayoutParts parts)
{
    LoadedLayout layout;
    if (document.isNull())
        return layout;  // the JSON reader has said why
    if (document["root"].getType() != Value::Type::Map) {
        STAGE_LOG_WARN("layout %s: no root node", context.file().c_str());
        return layout;
    }
    if (parts != LayoutParts::Timeline)
        layout.root = buildLayoutTree(document, context);
    if (parts != LayoutParts::Tree)
        layout.timeline = TimelineData::read(document["timeline"], context.file());
    return layout;
}

ActionTimeline* timelineOf(const LoadedLayout& layout)
{
    return layout.timeline ? ActionTimeline::create(layout.timeline) : nullptr;
}

}  // namespace

LoadedLayout loadLayoutText(std::string_view text, const std::string& sourceName, LayoutParts parts,
                            const LayoutReadContext* outer)
{
    LayoutReadContext context(sourceName, outer);
    if (context.depth() > kMaxNesting) {
        STAGE_LOG_WARN("layout %s: nested more than %d deep", sourceName.c_str(), kMaxNesting);
        return {};
    }
    return readDocument(JsonReader::fromMemory(text, sourceName), context, parts);
}

LoadedLayout loadLayoutFile(const std::string& file, LayoutParts parts, const LayoutReadContext* outer)
{
    const FileUtils& files = FileUtils::getInstance();
    const std::string fullPath = files.fullPathForFilename(file);
    if (outer && !fullPath.empty() && outer->isReading(fullPath)) {
        STAGE_LOG_WARN("layout %s: nests itself", file.c_str());
        return {};
    }
    auto text = fullPath.empty() ? std::nullopt : files.getStringFromFile(fullPath);
    if (!text) {
        STAGE_LOG_WARN("layout: cannot read %s", file.c_str());
        return {};
    }
    return loadLayoutText(*text, fullPath, parts, outer);
}

Node* LayoutReader::createNode(const std::string& file) { return loadLayoutFile(file, LayoutParts::Tree).root; }

Node* LayoutReader::createNodeFromMemory(std::string_view text, const std::string& sourceName)
{
    return loadLayoutText(text, sourceName, LayoutParts::Tree).root;
}

ActionTimeline* LayoutReader::createTimeline(const std::string& file)
{
    return timelineOf(loadLayoutFile(file, LayoutParts::Timeline));
}

ActionTimeline* LayoutReader::createTimelineFromMemory(std::string_view text, const std::string& sourceName)
{
    return timelineOf(loadLayoutText(text, sourceName, LayoutParts::Timeline));
}

LayoutReader::Layout LayoutReader::createLayout(const std::string& file)
{
    LoadedLayout loaded = loadLayoutFile(file, LayoutParts::Both);
    if (!loaded.root)
        return {};
    return {loaded.root, timelineOf(loaded)};
}

void LayoutReader::relayout(Node* root) { relayoutEdgeAnchoredNodes(root); }

}  // namespace stage
