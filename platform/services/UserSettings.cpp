/*
 * Works out where the settings file is and reads it in narrowing checks: it opens, it parses, it
 * is an object, its address is usable. The first check that fails returns default settings, so
 * callers see an empty privacyUrl and no error.
 */
#include "services/UserSettings.h"

#include "core/Log.h"
#include "io/Json.h"
#include "services/WebAddress.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace festoria::services {

namespace {

std::string absoluteEnvironmentFolder(const char* name)
{
    const char* value = std::getenv(name);
    // Unset, empty and relative values all become "", so callers need a single test.
    return value && value[0] == '/' ? value : "";
}

}  // namespace

std::string userSettingsPath()
{
    std::string configFolder = absoluteEnvironmentFolder("XDG_CONFIG_HOME");
    if (configFolder.empty()) {
        const std::string home = absoluteEnvironmentFolder("HOME");
        if (home.empty())
            return {};
        configFolder = home + "/.config";
    }
    return configFolder + "/festoria/settings.json";
}

UserSettings readUserSettings(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    // An empty path cannot be opened either, so the "" from userSettingsPath gives default
    // settings.
    if (!file)
        return {};
    std::ostringstream text;
    text << file.rdbuf();
    const stage::Value document = stage::JsonReader::fromMemory(text.str(), path);
    if (document.isNull())
        return {};  // the reader has said why
    if (document.getType() != stage::Value::Type::Map) {
        STAGE_LOG_WARN("%s: not a JSON object; the settings are ignored", path.c_str());
        return {};
    }
    const stage::Value& privacyUrl = document["privacyUrl"];
    // A key that is absent or null means "not set" and is not logged.
    if (privacyUrl.isNull())
        return {};
    // The type is tested first, so asString is used only on a string.
    if (privacyUrl.getType() != stage::Value::Type::String || !isOpenableAddress(privacyUrl.asString())) {
        STAGE_LOG_WARN("%s: \"privacyUrl\" is not an http, https or file address; the settings are ignored",
                       path.c_str());
        return {};
    }
    return {privacyUrl.asString()};
}

}  // namespace festoria::services
