/*
 * Keeps typed settings by key in memory and stores them as one JSON file. The first access, or a
 * change of path, loads the file; getters and setters then work on the map alone, and flush writes
 * it back whole if something changed. A dirty flag records unsaved changes, and a second flag
 * blocks saving when the file on disk could neither be read nor moved aside, so that data which
 * may still be recoverable is not replaced by defaults.
 */
#include "io/UserDefault.h"

#include "core/Log.h"
#include "io/FileUtils.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sys/stat.h>

namespace stage {

namespace {

// File layout: {"version": 1, "values": {"<key>": {"type": "integer", "value": 3}, ...}}
constexpr int kFormatVersion = 1;
// Allows the names ".damaged" and ".damaged.1" up to ".damaged.99".
constexpr int kMaxDamagedCopies = 100;

// These names are part of the file format and have to match those parseEntry accepts; changing one
// would make existing stores count as damaged.
const char* typeName(Value::Type type)
{
    switch (type) {
    case Value::Type::Bool: return "bool";
    case Value::Type::Integer: return "integer";
    case Value::Type::Real: return "float";
    default: return "string";
    }
}

// One stored entry, or nothing when its type and value do not agree.
std::optional<Value> parseEntry(const nlohmann::json& entry)
{
    // Exactly these two members are accepted; an extra one makes the entry invalid, and with it
    // the whole store.
    if (!entry.is_object() || entry.size() != 2 || !entry.contains("type") || !entry.contains("value"))
        return std::nullopt;
    const auto& type = entry["type"];
    const auto& value = entry["value"];
    if (!type.is_string())
        return std::nullopt;
    const auto& name = type.get_ref<const std::string&>();
    if (name == "bool" && value.is_boolean())
        return Value(value.get<bool>());
    if (name == "integer" && value.is_number_integer()) {
        // The JSON library keeps non-negative integers as unsigned, so each form gets its own
        // comparison. 3000000000 is refused here rather than wrapped to a negative int by the
        // conversion below.
        bool fits = value.is_number_unsigned() ? value.get<uint64_t>() <= INT32_MAX
                                               : value.get<int64_t>() >= INT32_MIN && value.get<int64_t>() <= INT32_MAX;
        if (!fits)
            return std::nullopt;
        return Value(value.get<int>());
    }
    // A whole number such as 3 is accepted as a float too. The range test comes before the
    // conversion because a double like 1e39 has no float value.
    if (name == "float" && value.is_number() && std::fabs(value.get<double>()) <= FLT_MAX)
        return Value(value.get<float>());
    if (name == "string" && value.is_string())
        return Value(value.get<std::string>());
    return std::nullopt;
}

// The stored values, or nothing (with the reason) when the file is not a store of this format.
std::optional<ValueMap> parseStore(const std::string& text, std::string& reason)
{
    auto document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        reason = "not JSON";
        return std::nullopt;
    }
    // The order matters: the type and both members are confirmed before the subscripts run, since
    // subscripting a non-object throws and a missing key would be inserted.
    if (!document.is_object() || !document.contains("version") || !document.contains("values") ||
        document["version"] != kFormatVersion || !document["values"].is_object()) {
        reason = "not a version 1 store";
        return std::nullopt;
    }
    ValueMap values;
    for (const auto& [key, entry] : document["values"].items()) {
        auto value = parseEntry(entry);
        if (!value) {
            reason = "bad entry \"" + key + "\"";
            // One bad entry rejects the whole store. Skipping it instead would lose it for good at
            // the next flush, while a rejected file is moved aside intact.
            return std::nullopt;
        }
        values.emplace(key, std::move(*value));
    }
    return values;
}

std::string serializeStore(const ValueMap& values)
{
    nlohmann::json entries = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        nlohmann::json entry = {{"type", typeName(value.getType())}};
        switch (value.getType()) {
        case Value::Type::Bool: entry["value"] = value.asBool(); break;
        case Value::Type::Integer: entry["value"] = value.asInt64(); break;
        case Value::Type::Real: entry["value"] = value.asDouble(); break;
        default: entry["value"] = value.asString(); break;
        }
        entries[key] = std::move(entry);
    }
    nlohmann::json document = {{"version", kFormatVersion}, {"values", std::move(entries)}};
    // Strings that are not UTF-8 are stored with replacement characters rather than refused.
    return document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool pathExists(const std::string& path)
{
    // lstat looks at the link itself, so a dangling symbolic link also counts as taken.
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// Renames a damaged store to the first free "<path>.damaged[.N]"; "" when that failed.
std::string keepAside(const std::string& path)
{
    for (int copy = 0; copy < kMaxDamagedCopies; ++copy) {
        std::string aside = path + ".damaged" + (copy ? "." + std::to_string(copy) : "");
        // rename would silently replace an existing file, so names in use are passed over and
        // earlier damaged copies survive.
        if (pathExists(aside))
            continue;
        // A failed rename ends the search; the remaining names are not tried.
        return std::rename(path.c_str(), aside.c_str()) == 0 ? aside : std::string();
    }
    return {};
}

}  // namespace

UserDefault& UserDefault::getInstance()
{
    static UserDefault instance;
    return instance;
}

void UserDefault::setStorePath(const std::string& fullPath)
{
    // Pending changes belong to the old file, so they are written before the path changes and load
    // clears the map.
    if (_loaded && _dirty)
        flush();
    _path = fullPath;
    load();
}

const std::string& UserDefault::getStorePath()
{
    // Worked out on first need and then kept. Setting an empty path therefore selects this default
    // again.
    if (_path.empty())
        _path = FileUtils::getInstance().getWritablePath() + "UserDefault.json";
    return _path;
}

void UserDefault::ensureLoaded()
{
    if (!_loaded)
        load();
}

void UserDefault::load()
{
    const std::string& path = getStorePath();
    _values.clear();
    // Set before anything is read, so a failed load counts as loaded too and is not repeated, with
    // its warning, on each access.
    _loaded = true;
    _dirty = false;
    _mustNotOverwrite = false;

    struct stat st;
    // A missing file is the normal first run: no warning, and flush may create it. Other stat
    // errors go on to the read attempt.
    if (stat(path.c_str(), &st) != 0 && errno == ENOENT)
        return;
    auto text = FileUtils::getInstance().getStringFromFile(path);
    if (!text) {
        STAGE_LOG_WARN("cannot read the store %s; using defaults and leaving it alone", path.c_str());
        // The file may hold good values that just cannot be read now, so flush must not write over
        // it.
        _mustNotOverwrite = true;
        return;
    }
    std::string reason;
    if (auto values = parseStore(*text, reason)) {
        _values = std::move(*values);
        return;
    }
    // Once the rename succeeds the path is free, so a later flush can write a fresh store there.
    std::string aside = keepAside(path);
    if (aside.empty()) {
        _mustNotOverwrite = true;
        STAGE_LOG_WARN("the store %s is damaged (%s) and cannot be moved aside; using defaults", path.c_str(),
                       reason.c_str());
    } else {
        STAGE_LOG_WARN("the store %s is damaged (%s); kept as %s, using defaults", path.c_str(), reason.c_str(),
                       aside.c_str());
    }
}

bool UserDefault::flush()
{
    // With nothing to save this reports success without touching the disk, even while overwriting
    // is blocked.
    if (!_dirty)
        return true;
    const std::string& path = getStorePath();
    if (_mustNotOverwrite) {
        STAGE_LOG_ERROR("not saving the store: %s was neither read nor kept aside", path.c_str());
        return false;
    }
    if (!FileUtils::getInstance().writeStringToFile(serializeStore(_values), path))
        return false;
    // Cleared only after a successful write, so a failed flush can be tried again with the same
    // changes.
    _dirty = false;
    return true;
}

// The pointer refers into the map and is good only until that entry is erased or the store
// reloaded; the getters use it at once.
const Value* UserDefault::find(const std::string& key)
{
    ensureLoaded();
    auto it = _values.find(key);
    return it == _values.end() ? nullptr : &it->second;
}

void UserDefault::store(const std::string& key, Value value)
{
    ensureLoaded();
    // The value is passed as a copy, so it is still intact for the comparison and move below when
    // the key already exists.
    auto [it, inserted] = _values.try_emplace(key, value);
    if (!inserted) {
        // Storing an equal value leaves the dirty flag alone, which spares the next flush a
        // needless write.
        if (it->second == value)
            return;
        it->second = std::move(value);
    }
    _dirty = true;
}

// As in the other getters, the default stands in only for a missing key. A value stored under
// another type goes through Value's own conversion.
bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue)
{
    const Value* v = find(key);
    return v ? v->asBool() : defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue)
{
    const Value* v = find(key);
    return v ? v->asInt() : defaultValue;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue)
{
    const Value* v = find(key);
    return v ? v->asFloat() : defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue)
{
    const Value* v = find(key);
    return v ? v->asString() : defaultValue;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) { store(key, Value(value)); }
void UserDefault::setIntegerForKey(const std::string& key, int value) { store(key, Value(value)); }
void UserDefault::setFloatForKey(const std::string& key, float value) { store(key, Value(value)); }
void UserDefault::setStringForKey(const std::string& key, const std::string& value) { store(key, Value(value)); }

void UserDefault::deleteValueForKey(const std::string& key)
{
    ensureLoaded();
    // Removing an absent key changes nothing and so does not mark the store dirty.
    if (_values.erase(key) != 0)
        _dirty = true;
}

std::vector<UserDefault::Entry> UserDefault::getAllEntries()
{
    ensureLoaded();
    std::vector<Entry> entries;
    // Values of every type are given as text here, with the type name beside them to tell the
    // string "3" from the integer 3.
    for (const auto& [key, value] : _values)  // a std::map: already sorted by key
        entries.push_back({key, typeName(value.getType()), value.asString()});
    return entries;
}

}  // namespace stage
