/*
 * Converts property lists to and from Value trees with libplist. Reading checks the size, parses
 * to a libplist tree and copies that tree recursively into Values; a binary list is first
 * rewritten as XML so that it takes the same path as an XML one. Writing builds a libplist tree
 * from the map, prints it as XML and hands the text to FileUtils. The libplist tree is owned from
 * its root and freed once copied or printed, so nothing returned to a caller points into it.
 */
#include "io/Plist.h"

#include "core/Log.h"
#include "io/Base64.h"
#include "io/FileUtils.h"

#include <plist/plist.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <optional>

namespace stage {

namespace {

// Property-list dates count seconds from 2001-01-01 00:00:00 UTC.
constexpr int64_t kPlistEpochInUnixTime = 978307200;

// Freeing a node frees everything below it, so only a root may be held by PlistPtr. Items fetched
// from an array or dict are borrowed and must not be wrapped.
struct PlistFree {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

// The epoch constant is 64-bit, so the sum is too and cannot overflow for any int32_t input. 0
// gives 2001-01-01T00:00:00Z and 86400 gives 2001-01-02T00:00:00Z.
std::string dateText(int32_t seconds)
{
    std::time_t unixTime = static_cast<std::time_t>(seconds + kPlistEpochInUnixTime);
    std::tm utc{};
    gmtime_r(&unixTime, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// Takes over a string that libplist allocated: copies it, then frees it. Null gives an empty
// string, and freeing null does nothing.
std::string takeString(char* owned)
{
    std::string text = owned ? owned : "";
    std::free(owned);
    return text;
}

std::optional<Value> toValue(plist_t node, int depth)
{
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t v = 0;
        plist_get_bool_val(node, &v);
        return Value(v != 0);
    }
    case PLIST_UINT: {
        uint64_t v = 0;
        plist_get_uint_val(node, &v);
        return Value(static_cast<int64_t>(v));  // negative integers are kept in two's complement
    }
    case PLIST_UID: {
        uint64_t v = 0;
        plist_get_uid_val(node, &v);
        return Value(static_cast<int64_t>(v));
    }
    case PLIST_REAL: {
        double v = 0;
        plist_get_real_val(node, &v);
        return Value(v);
    }
    case PLIST_STRING: {
        // This pointer belongs to the node, so it is copied and not freed, unlike the key text
        // below, which is the caller's to free.
        const char* v = plist_get_string_ptr(node, nullptr);
        return Value(std::string(v ? v : ""));
    }
    case PLIST_KEY: {
        char* v = nullptr;
        plist_get_key_val(node, &v);
        return Value(takeString(v));
    }
    case PLIST_DATE: {
        int32_t seconds = 0, microseconds = 0;
        // The microseconds are dropped, as the text form stops at whole seconds.
        plist_get_date_val(node, &seconds, &microseconds);
        return Value(dateText(seconds));
    }
    case PLIST_DATA: {
        uint64_t length = 0;
        const char* bytes = plist_get_data_ptr(node, &length);
        // Without a data pointer the length is forced to 0, so the encoder has nothing to read.
        return Value(base64Encode(reinterpret_cast<const uint8_t*>(bytes), bytes ? length : 0));
    }
    case PLIST_ARRAY: {
        // The root container has depth 0, so 256 nested containers pass and the 257th is refused.
        // Scalars need no check because they do not recurse.
        if (depth >= PlistReader::kMaxDepth)
            return std::nullopt;
        ValueVector items;
        uint32_t count = plist_array_get_size(node);
        items.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            auto item = toValue(plist_array_get_item(node, i), depth + 1);
            if (!item)
                return std::nullopt;
            items.push_back(std::move(*item));
        }
        return Value(std::move(items));
    }
    case PLIST_DICT: {
        if (depth >= PlistReader::kMaxDepth)
            return std::nullopt;
        ValueMap entries;
        plist_dict_iter iterator = nullptr;
        plist_dict_new_iter(node, &iterator);
        for (;;) {
            char* key = nullptr;
            plist_t item = nullptr;
            // A null item marks the end of the dict. The key is a fresh allocation on each step,
            // while the item stays owned by the dict.
            plist_dict_next_item(node, iterator, &key, &item);
            if (!item) {
                std::free(key);
                break;
            }
            auto value = toValue(item, depth + 1);
            // Taken before the check below so that the key is freed on the failure path as well.
            std::string name = takeString(key);
            if (!value) {
                // The iterator is a separate allocation that freeing the tree does not release, so
                // both ways out of the loop free it.
                std::free(iterator);
                return std::nullopt;
            }
            // Should a key occur twice, the later value replaces the earlier one.
            entries.insert_or_assign(std::move(name), std::move(*value));
        }
        std::free(iterator);
        return Value(std::move(entries));
    }
    default: return Value();
    }
}

// Null values give nullptr: the caller leaves them out.
plist_t toPlist(const Value& value)
{
    switch (value.getType()) {
    case Value::Type::Null: return nullptr;
    case Value::Type::Bool: return plist_new_bool(value.asBool() ? 1 : 0);
    case Value::Type::Integer: return plist_new_uint(static_cast<uint64_t>(value.asInt64()));
    case Value::Type::Real: return plist_new_real(value.asDouble());
    case Value::Type::String: return plist_new_string(value.asString().c_str());
    case Value::Type::Vector: {
        plist_t array = plist_new_array();
        // Skipping nulls closes the gap they leave: [1, null, 2] is written as [1, 2], so later
        // items change index. Each appended node then belongs to the array.
        for (const auto& item : value.asValueVector())
            if (plist_t node = toPlist(item))
                plist_array_append_item(array, node);
        return array;
    }
    case Value::Type::Map: {
        plist_t dict = plist_new_dict();
        for (const auto& [key, item] : value.asValueMap())
            if (plist_t node = toPlist(item))
                plist_dict_set_item(dict, key.c_str(), node);
        return dict;
    }
    }
    return nullptr;
}

// XML text that names a NUL character, raw or as a character reference. libplist aborts the
// process on strings and keys that hold one, so such (damaged) lists are refused before parsing.
bool namesNulCharacter(const char* text, size_t size)
{
    // Works on raw bytes without regard to XML structure, so a match inside a comment or CDATA
    // section counts too. UTF-16 text is also refused, since its ASCII characters contain zero
    // bytes.
    for (size_t i = 0; i < size; ++i) {
        if (text[i] == '\0')
            return true;
        if (text[i] != '&' || i + 2 >= size || text[i + 1] != '#')
            continue;
        // Follows one character reference, decimal or hexadecimal. "&#0;" and "&#x00;" match;
        // "&#10;" does not, because the 1 clears allZero.
        size_t j = i + 2;
        const bool hex = j < size && (text[j] == 'x' || text[j] == 'X');
        if (hex)
            ++j;
        const size_t digitsStart = j;
        bool allZero = true;
        while (j < size && (hex ? std::isxdigit(static_cast<unsigned char>(text[j])) : std::isdigit(static_cast<unsigned char>(text[j])))) {
            allZero = allZero && text[j] == '0';
            ++j;
        }
        // At least one digit is required, as allZero starts out true and "&#;" would otherwise
        // match.
        if (j > digitsStart && j < size && text[j] == ';' && allZero)
            return true;
    }
    return false;
}

bool isBinaryList(const char* data, size_t size) { return size >= 8 && std::memcmp(data, "bplist00", 8) == 0; }

// Parses XML, or binary by way of its XML form, so every list passes the NUL check above.
PlistPtr parseList(const char* data, size_t size)
{
    // The generated XML does not begin with the binary signature, so the call below recurses only
    // once. The tree pointer frees the binary tree on each way out, and the XML text is released
    // after its own tree has been built.
    if (isBinaryList(data, size)) {
        plist_t binary = nullptr;
        plist_from_bin(data, static_cast<uint32_t>(size), &binary);
        PlistPtr tree(binary);
        if (!tree)
            return nullptr;
        char* xml = nullptr;
        uint32_t length = 0;
        plist_to_xml(tree.get(), &xml, &length);
        PlistPtr fromXml = xml ? parseList(xml, length) : nullptr;
        plist_to_xml_free(xml);
        return fromXml;
    }
    if (namesNulCharacter(data, size))
        return nullptr;
    // Stays null when parsing fails, which the caller sees as an empty PlistPtr.
    plist_t parsed = nullptr;
    plist_from_xml(data, static_cast<uint32_t>(size), &parsed);
    return PlistPtr(parsed);
}

}  // namespace

Value PlistReader::fromMemory(const void* data, size_t size, const std::string& sourceName)
{
    // The parser takes 32-bit lengths. Without this limit the casts in parseList would shorten a
    // larger size: 4294967297 would become 1.
    if (!data || size == 0 || size > std::numeric_limits<uint32_t>::max()) {
        STAGE_LOG_WARN("malformed property list %s", sourceName.c_str());
        return {};
    }
    PlistPtr root = parseList(static_cast<const char*>(data), size);
    if (!root) {
        STAGE_LOG_WARN("malformed property list %s", sourceName.c_str());
        return {};
    }
    auto value = toValue(root.get(), 0);
    if (!value) {
        STAGE_LOG_WARN("property list nested too deeply in %s", sourceName.c_str());
        return {};
    }
    return std::move(*value);
}

Value PlistReader::fromFile(const std::string& filename)
{
    auto data = FileUtils::getInstance().getDataFromFile(filename);
    if (!data) {
        STAGE_LOG_WARN("cannot read property list %s", filename.c_str());
        return {};
    }
    return fromMemory(data->data(), data->size(), filename);
}

std::string PlistWriter::toXml(const ValueMap& root)
{
    // The root is a map, so toPlist gives a dict here and not nullptr, even when the map is empty.
    PlistPtr dict(toPlist(Value(root)));
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(dict.get(), &xml, &length);
    std::string text = xml ? std::string(xml, length) : std::string();
    plist_to_xml_free(xml);
    return text;
}

bool PlistWriter::writeToFile(const ValueMap& root, const std::string& fullPath)
{
    std::string xml = toXml(root);
    // An empty text means the list could not be printed; the target file is then left untouched.
    return !xml.empty() && FileUtils::getInstance().writeStringToFile(xml, fullPath);
}

}  // namespace stage
