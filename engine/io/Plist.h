#pragma once
// Property lists (XML or binary) as stage::Value.
//
//   dict -> ValueMap          array -> ValueVector      string, key -> String
//   integer, uid -> Integer   real -> Real              true/false -> Bool
//   date -> String, ISO 8601 in UTC ("2024-05-01T12:00:00Z")
//   data -> String holding the bytes in base64 (no line breaks): particle files embed their
//           texture this way, and the particle loader decodes it with base64Decode (Base64.h).

#include "core/Value.h"

#include <cstddef>
#include <string>

namespace stage {

class PlistReader {
public:
    // Malformed input, or nesting deeper than kMaxDepth, gives a null Value and one log line
    // naming the source.
    static Value fromMemory(const void* data, size_t size, const std::string& sourceName = "<memory>");
    // Reads an asset (or absolute) path through FileUtils.
    static Value fromFile(const std::string& filename);

    static constexpr int kMaxDepth = 256;
};

class PlistWriter {
public:
    // An XML property list with the map as its root dict. Null values are left out, as property
    // lists have no null.
    static std::string toXml(const ValueMap& root);
    // Written atomically through FileUtils::writeDataToFile.
    static bool writeToFile(const ValueMap& root, const std::string& fullPath);
};

}  // namespace stage
