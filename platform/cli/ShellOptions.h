#pragma once
// The command line of the festoria executable, shared by the window and the headless shells.

#include "core/Log.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace festoria {

struct PixelSize {
    int width = 0, height = 0;
    bool operator==(const PixelSize&) const = default;
};

enum class ShellMode { Window, Headless, Help, Version, CheckAssets };

// What stands in for the advertising service: nothing (every request fails at once), or our own
// demo card.
enum class AdsMode { None, Demo };

struct ShellOptions {
    static constexpr PixelSize kDefaultWindow{540, 960};
    static constexpr PixelSize kDefaultHeadlessFrame{1080, 1920};

    ShellMode mode = ShellMode::Window;
    PixelSize window = kDefaultWindow;   // window size in screen units
    bool fullscreen = false;
    std::optional<PixelSize> frame;      // the game's frame in pixels; the shell picks one when unset
    int frames = 0;                      // frames to run before stopping; 0 runs until closed
    std::string shot;                    // PNG of the last frame, written when the run stops
    std::optional<uint64_t> seed;        // the random source's seed; unset: fixed in headless, clock in a window
    bool fixedClock = false;             // exactly 1/60 s per frame (always on in headless)
    bool hold = false;                   // window: after the last frame, keep showing it until closed
    std::string dataDir;                 // writable folder override
    bool showcase = false;               // the engine showcase instead of the game
    std::string script;                  // headless: run this *.fest script
    std::string shotsDir;                // where a script's `shot` writes; empty: the working folder
    bool resetProgress = false;          // remove the key-value store before the game starts
    AdsMode ads = AdsMode::None;
    std::string privacyUrl;              // the privacy page; empty: the settings file's, else ours
    stage::LogLevel logLevel = stage::LogLevel::Info;
};

struct ParsedOptions {
    ShellOptions options;
    std::string error;  // one line; empty when the command line is valid
    bool ok() const { return error.empty(); }
};

// `args` without the program name.
ParsedOptions parseShellOptions(const std::vector<std::string>& args);
std::string shellHelpText(const std::string& programName);

}  // namespace festoria
