/*
 * Turns JSON text into a tree of Value objects in two passes: the library parses the whole text,
 * then a recursive walk copies each node. A failure in either pass ends in one log line and a null
 * Value, so from the result alone a caller cannot tell a failed read from a document that is just
 * null.
 */
#include "io/Json.h"

#include "core/Log.h"
#include "io/FileUtils.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <optional>

namespace stage {

namespace {

std::optional<Value> toValue(const nlohmann::json& node, int depth)
{
    using Kind = nlohmann::json::value_t;
    switch (node.type()) {
    case Kind::boolean: return Value(node.get<bool>());
    case Kind::number_integer: return Value(node.get<int64_t>());
    case Kind::number_unsigned: {
        uint64_t v = node.get<uint64_t>();
        // The parser reports integers without a minus sign as unsigned, so a plain 5 comes through
        // here and becomes Integer. 9223372036854775808, one past the int64 maximum, becomes Real.
        if (v <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return Value(static_cast<int64_t>(v));
        return Value(static_cast<double>(v));
    }
    case Kind::number_float: return Value(node.get<double>());
    case Kind::string: return Value(node.get<std::string>());
    case Kind::array:
    case Kind::object: {
        // Depth is the number of containers around this one, 0 for the root, so 256 nested
        // containers pass and the 257th gives nullopt, which each level hands up at once. This
        // bounds the recursion.
        if (depth >= JsonReader::kMaxDepth)
            return std::nullopt;
        if (node.is_array()) {
            ValueVector items;
            items.reserve(node.size());
            for (const auto& item : node) {
                auto value = toValue(item, depth + 1);
                if (!value)
                    return std::nullopt;
                items.push_back(std::move(*value));
            }
            return Value(std::move(items));
        }
        ValueMap entries;
        for (const auto& [key, item] : node.items()) {
            auto value = toValue(item, depth + 1);
            if (!value)
                return std::nullopt;
            entries.emplace(key, std::move(*value));
        }
        return Value(std::move(entries));
    }
    default: return Value();  // null; binary and discarded do not come out of the text parser
    }
}

}  // namespace

Value JsonReader::fromMemory(std::string_view text, const std::string& sourceName)
{
    try {
        // The last argument turns off parse exceptions, so a syntax error arrives as a discarded
        // document instead.
        auto document = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
        if (document.is_discarded()) {
            STAGE_LOG_WARN("malformed JSON in %s", sourceName.c_str());
            return {};
        }
        auto value = toValue(document, 0);
        if (!value) {
            STAGE_LOG_WARN("JSON nested too deeply in %s", sourceName.c_str());
            return {};
        }
        return std::move(*value);
    } catch (const std::exception& e) {
        STAGE_LOG_WARN("cannot read JSON in %s: %s", sourceName.c_str(), e.what());
        return {};
    }
}

Value JsonReader::fromFile(const std::string& filename)
{
    auto text = FileUtils::getInstance().getStringFromFile(filename);
    if (!text) {
        STAGE_LOG_WARN("cannot read JSON file %s", filename.c_str());
        return {};
    }
    return fromMemory(*text, filename);
}

}  // namespace stage
