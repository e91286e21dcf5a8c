#pragma once
// A generic value for property lists and JSON documents: null, bool, integer, real, string,
// vector or map. Accessors convert leniently (a number asked as a string prints it, a numeric
// string asked as a number parses it), because hand-written property lists mix the two.

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace stage {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

class Value {
public:
    enum class Type { Null, Bool, Integer, Real, String, Vector, Map };

    Value() = default;
    Value(bool v) : _data(v) {}
    Value(int v) : _data(static_cast<int64_t>(v)) {}
    Value(int64_t v) : _data(v) {}
    Value(unsigned v) : _data(static_cast<int64_t>(v)) {}
    Value(float v) : _data(static_cast<double>(v)) {}
    Value(double v) : _data(v) {}
    Value(const char* v) : _data(std::string(v)) {}
    Value(std::string v) : _data(std::move(v)) {}
    Value(ValueVector v) : _data(std::move(v)) {}
    Value(ValueMap v) : _data(std::move(v)) {}

    Type getType() const { return static_cast<Type>(_data.index()); }
    bool isNull() const { return getType() == Type::Null; }
    bool isNumber() const { return getType() == Type::Integer || getType() == Type::Real; }

    bool asBool() const;
    int asInt() const;
    int64_t asInt64() const;
    float asFloat() const;
    double asDouble() const;
    std::string asString() const;
    // Empty containers for values of another type.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    ValueVector& asValueVector();  // turns a non-vector into an empty vector first
    ValueMap& asValueMap();        // turns a non-map into an empty map first

    // Map lookup; a null value when this is not a map or has no such key.
    const Value& operator[](const std::string& key) const;
    bool has(const std::string& key) const;

    bool operator==(const Value& other) const = default;

    static const Value& null();

private:
    std::variant<std::monostate, bool, int64_t, double, std::string, ValueVector, ValueMap> _data;
};

}  // namespace stage
