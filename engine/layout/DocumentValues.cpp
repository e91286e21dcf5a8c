/*
 * Converts loosely typed document values into numbers, strings, vectors and colours. Scalar
 * readers return a fallback for unusable input, while optional results are empty, and the compound
 * readers are built on the scalar ones so the same limits hold.
 */
#include "layout/DocumentValues.h"

#include <algorithm>
#include <cmath>

namespace stage::layoutdoc {

namespace {

// A channel that is not a number becomes 0 and does not reject the colour; 300 becomes 255.
uint8_t channel(const Value& value) { return static_cast<uint8_t>(readInt(value, 0, 0, 255)); }

}  // namespace

std::optional<float> readNumber(const Value& value)
{
    if (!value.isNumber())
        return std::nullopt;
    const double number = value.asDouble();
    // Checked as a double, before narrowing to float. Too large a number is refused, not clamped,
    // unlike in readInt.
    if (!std::isfinite(number) || std::fabs(number) > kMaxMagnitude)
        return std::nullopt;
    return static_cast<float>(number);
}

float readFloat(const Value& value, float fallback) { return readNumber(value).value_or(fallback); }

int readInt(const Value& value, int fallback, int low, int high)
{
    if (!value.isNumber())
        return fallback;
    const double number = value.asDouble();
    if (!std::isfinite(number))
        return fallback;
    // Clamped before the cast, because casting a double outside int's range is undefined. With
    // limits 0..255, 2.5 gives 3 and -4 gives 0.
    return static_cast<int>(std::clamp(std::round(number), static_cast<double>(low), static_cast<double>(high)));
}

bool readBool(const Value& value, bool fallback)
{
    if (value.getType() == Value::Type::Bool || value.isNumber())
        return value.asBool();
    return fallback;
}

std::string readString(const Value& value, const std::string& fallback)
{
    return value.getType() == Value::Type::String ? value.asString() : fallback;
}

std::optional<Vec2> readVec2(const Value& value, bool allowScalar)
{
    if (allowScalar) {
        if (auto n = readNumber(value))
            return Vec2{*n, *n};
    }
    const ValueVector& items = value.asValueVector();
    if (items.size() != 2)
        return std::nullopt;
    auto x = readNumber(items[0]), y = readNumber(items[1]);
    // One bad coordinate rejects the whole pair, so callers never get a half-read vector.
    if (!x || !y)
        return std::nullopt;
    return Vec2{*x, *y};
}

std::optional<Size> readSize(const Value& value)
{
    auto v = readVec2(value);
    if (!v || v->x < 0 || v->y < 0)
        return std::nullopt;
    return Size{v->x, v->y};
}

std::optional<Color3B> readColor3B(const Value& value)
{
    // Four items are accepted and the alpha ignored here, which lets readColor4B reuse this check
    // and then read items[3] itself.
    const ValueVector& items = value.asValueVector();
    if (items.size() != 3 && items.size() != 4)
        return std::nullopt;
    return Color3B{channel(items[0]), channel(items[1]), channel(items[2])};
}

std::optional<Color4B> readColor4B(const Value& value)
{
    auto rgb = readColor3B(value);
    if (!rgb)
        return std::nullopt;
    const ValueVector& items = value.asValueVector();
    return Color4B{*rgb, items.size() == 4 ? channel(items[3]) : uint8_t{255}};
}

uint8_t readOpacity(const Value& value, uint8_t fallback)
{
    return static_cast<uint8_t>(readInt(value, fallback, 0, 255));
}

}  // namespace stage::layoutdoc
