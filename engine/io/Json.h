#pragma once
// JSON documents as stage::Value: objects become maps, arrays vectors; integers stay Integer
// (unsigned ones too large for int64 become Real), other numbers are Real.

#include "core/Value.h"

#include <string>
#include <string_view>

namespace stage {

class JsonReader {
public:
    // Malformed or too deeply nested text gives a null Value and one log line naming the source.
    // Never throws.
    static Value fromMemory(std::string_view text, const std::string& sourceName = "<memory>");
    // Reads an asset (or absolute) path through FileUtils.
    static Value fromFile(const std::string& filename);

    static constexpr int kMaxDepth = 256;
};

}  // namespace stage
