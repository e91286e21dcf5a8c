#pragma once
// Readers for the values of a layout document. Documents are hand-written or generated and may be
// damaged, so every reader checks the type, keeps numbers finite and in range, and falls back to
// the given default instead of failing.

#include "core/Color.h"
#include "core/Math.h"
#include "core/Value.h"

#include <optional>
#include <string>

namespace stage::layoutdoc {

// Coordinates and sizes beyond this are treated as damage.
inline constexpr double kMaxMagnitude = 1e7;

std::optional<float> readNumber(const Value& value);
float readFloat(const Value& value, float fallback);
int readInt(const Value& value, int fallback, int low, int high);
bool readBool(const Value& value, bool fallback);
// Strings only: a number is not a name.
std::string readString(const Value& value, const std::string& fallback = {});

// [x, y]; a single number gives (n, n) when `allowScalar`.
std::optional<Vec2> readVec2(const Value& value, bool allowScalar = false);
std::optional<Size> readSize(const Value& value);
// [r, g, b] with channels 0..255.
std::optional<Color3B> readColor3B(const Value& value);
// [r, g, b] or [r, g, b, a].
std::optional<Color4B> readColor4B(const Value& value);
uint8_t readOpacity(const Value& value, uint8_t fallback);

}  // namespace stage::layoutdoc
