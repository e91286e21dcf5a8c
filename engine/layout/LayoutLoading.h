#pragma once
// Reading layout documents, shared by the public reader and the nested-layout kind.

#include "core/Value.h"
#include "layout/TimelineData.h"

#include <memory>
#include <string>
#include <string_view>

namespace stage {

class LayoutReadContext;
class Node;

struct LoadedLayout {
    Node* root = nullptr;  // autoreleased; null when the document could not be read
    std::shared_ptr<const TimelineData> timeline;
};

enum class LayoutParts { Tree, Timeline, Both };

// Each failure (missing file, malformed JSON, no root object, a layout nesting itself) logs one
// line naming the file and gives an empty result.
LoadedLayout loadLayoutFile(const std::string& file, LayoutParts parts, const LayoutReadContext* outer = nullptr);
LoadedLayout loadLayoutText(std::string_view text, const std::string& sourceName, LayoutParts parts,
                            const LayoutReadContext* outer = nullptr);

}  // namespace stage
