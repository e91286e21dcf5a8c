#pragma once
// The user's settings file for the desktop build, settings.json in the user's config folder:
//   {"privacyUrl": "https://..."}
// Every key is optional. A missing file is the usual case and says nothing; a damaged one logs
// one line and counts as absent, so a bad edit never stops the game.

#include <string>

namespace festoria::services {

struct UserSettings {
    std::string privacyUrl;  // empty: not set
};

// $XDG_CONFIG_HOME/festoria/settings.json, or ~/.config/festoria/settings.json when
// XDG_CONFIG_HOME is unset or not absolute; "" when neither it nor HOME is known.
std::string userSettingsPath();

UserSettings readUserSettings(const std::string& path);

}  // namespace festoria::services
