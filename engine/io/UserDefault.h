#pragma once
// The persistent key-value store: typed values (bool, integer, float, string) in one small JSON
// file, by default "<writable folder>/UserDefault.json". Setting a value only marks the store
// dirty; flush() replaces the file atomically, so a crash leaves either the old or the new file.
// A missing file reads as defaults. A damaged one is renamed to "<file>.damaged" (never
// overwritten unread), one warning names it, and the store starts from defaults.

#include "core/Value.h"

#include <string>
#include <vector>

namespace stage {

class UserDefault {
public:
    static UserDefault& getInstance();

    // A value stored under another type is converted (a stored int asked as a float, ...).
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setStringForKey(const std::string& key, const std::string& value);
    void deleteValueForKey(const std::string& key);

    // Writes the file when something changed since the last load or flush. False when the write
    // failed, or when a file that could not be read or kept aside would be overwritten; the
    // changes then stay pending.
    bool flush();
    bool isDirty() const { return _dirty; }

    // Points the store at another file ("" for the default one) and loads it. Pending changes go
    // to the old file first. Without this call the default file is read on first use.
    void setStorePath(const std::string& fullPath);
    const std::string& getStorePath();

    // For debug prints: every entry sorted by key, with its type ("bool", "integer", "float",
    // "string") and its value as text.
    struct Entry {
        std::string key, type, value;
    };
    std::vector<Entry> getAllEntries();

private:
    UserDefault() = default;
    void ensureLoaded();
    void load();
    const Value* find(const std::string& key);
    void store(const std::string& key, Value value);

    std::string _path;
    bool _loaded = false;
    bool _dirty = false;
    bool _mustNotOverwrite = false;  // the file on disk was neither read nor kept aside
    ValueMap _values;
};

}  // namespace stage
