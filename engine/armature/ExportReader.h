#pragma once
// Reads the text of an armature export (".ExportJson", see assets/FORMATS.md) into ExportData.

#include "armature/ArmatureData.h"

#include <optional>
#include <string>
#include <string_view>

namespace stage {

class ExportReader {
public:
    // Anything wrong (malformed JSON, a missing or mistyped field, a value out of range, a name
    // that refers to nothing) refuses the whole export: nothing, and a log line naming
    // `sourceName` and the fault. Never throws. `folder` goes into each ArmatureData as is.
    static std::optional<ExportData> read(std::string_view text, const std::string& sourceName,
                                          const std::string& folder);

    static constexpr int kMaxFrames = 1000000;  // longest movement, in export frames
};

}  // namespace stage
