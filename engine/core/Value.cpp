/*
 * Converts a stored value to the type the caller asks for and answers a default where no
 * conversion exists. Integer reads are layered: asInt() clamps asInt64(), which sends reals and
 * parsed strings through one saturating cast. The const container accessors and the key lookup
 * answer with references to shared static empties, while the non-const ones change the value in
 * place.
 */
#include "core/Value.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace stage {

namespace {
// Reals outside the integer range saturate (and NaN reads as 0): a plain cast would be undefined.
int64_t saturatingInt64(double v)
{
    // NaN has to be caught first: both range checks below are false for it, so it would reach the
    // cast.
    if (!(v == v))
        return 0;
    // As a double this literal rounds up to 2^63, the first value that does not fit, hence >= and
    // not >.
    if (v >= 9223372036854775807.0)
        return INT64_MAX;
    if (v <= -9223372036854775808.0)
        return INT64_MIN;
    return static_cast<int64_t>(v);
}

double parseNumber(const std::string& s)
{
    const char* begin = s.c_str();
    char* end = nullptr;
    double v = std::strtod(begin, &end);
    // strtod leaves `end` at the start when it read no number. Trailing text is ignored: "12px"
    // gives 12 and "abc" gives 0.
    return end == begin ? 0.0 : v;
}
}  // namespace

const Value& Value::null()
{
    static const Value nullValue;
    return nullValue;
}

bool Value::asBool() const
{
    switch (getType()) {
    case Type::Bool: return std::get<bool>(_data);
    case Type::Integer: return std::get<int64_t>(_data) != 0;
    case Type::Real: return std::get<double>(_data) != 0.0;
    case Type::String: {
        const auto& s = std::get<std::string>(_data);
        return s == "true" || s == "YES" || s == "yes" || parseNumber(s) != 0.0;
    }
    default: return false;
    }
}

int64_t Value::asInt64() const
{
    switch (getType()) {
    case Type::Bool: return std::get<bool>(_data) ? 1 : 0;
    case Type::Integer: return std::get<int64_t>(_data);
    case Type::Real: return saturatingInt64(std::get<double>(_data));
    case Type::String: return saturatingInt64(parseNumber(std::get<std::string>(_data)));
    default: return 0;
    }
}

// Clamps where a cast would wrap: 3000000000 reads as 2147483647.
int Value::asInt() const { return static_cast<int>(std::clamp<int64_t>(asInt64(), INT32_MIN, INT32_MAX)); }

double Value::asDouble() const
{
    switch (getType()) {
    case Type::Bool: return std::get<bool>(_data) ? 1.0 : 0.0;
    case Type::Integer: return static_cast<double>(std::get<int64_t>(_data));
    case Type::Real: return std::get<double>(_data);
    case Type::String: return parseNumber(std::get<std::string>(_data));
    default: return 0.0;
    }
}

float Value::asFloat() const { return static_cast<float>(asDouble()); }

std::string Value::asString() const
{
    switch (getType()) {
    case Type::Bool: return std::get<bool>(_data) ? "true" : "false";
    case Type::Integer: return std::to_string(std::get<int64_t>(_data));
    case Type::Real: {
        char buffer[32];
        // Nine significant digits bring any float back exactly, but not every double. 2.0 prints
        // as "2".
        std::snprintf(buffer, sizeof buffer, "%.9g", std::get<double>(_data));
        return buffer;
    }
    case Type::String: return std::get<std::string>(_data);
    default: return {};
    }
}

const ValueVector& Value::asValueVector() const
{
    static const ValueVector empty;
    return getType() == Type::Vector ? std::get<ValueVector>(_data) : empty;
}

const ValueMap& Value::asValueMap() const
{
    static const ValueMap empty;
    return getType() == Type::Map ? std::get<ValueMap>(_data) : empty;
}

ValueVector& Value::asValueVector()
{
    // Any other content is lost here, so test the type first if it matters.
    if (getType() != Type::Vector)
        _data = ValueVector{};
    return std::get<ValueVector>(_data);
}

ValueMap& Value::asValueMap()
{
    if (getType() != Type::Map)
        _data = ValueMap{};
    return std::get<ValueMap>(_data);
}

const Value& Value::operator[](const std::string& key) const
{
    // Answering null() by reference lets lookups be chained: v["a"]["b"] is null when "a" is
    // missing.
    if (getType() != Type::Map)
        return null();
    const auto& map = std::get<ValueMap>(_data);
    auto it = map.find(key);
    return it == map.end() ? null() : it->second;
}

bool Value::has(const std::string& key) const
{
    return getType() == Type::Map && std::get<ValueMap>(_data).count(key) != 0;
}

}  // namespace stage
