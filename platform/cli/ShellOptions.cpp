/*
 * Turns the command line into ShellOptions or an error message. parseShellOptions goes through the
 * arguments from left to right, finds each in the flags table, fetches its value if it takes one,
 * and lets the table entry check and store it. The first error ends the parse. Rules between
 * options are checked only once all arguments are read, so their order does not matter there.
 * shellHelpText describes the same options in text written by hand, so a change to the table needs
 * a matching change there.
 */
#include "cli/ShellOptions.h"

#include "services/WebAddress.h"

#include <charconv>
#include <functional>
#include <map>

namespace festoria {

namespace {

// The largest width or height accepted for a window or frame; 16384 itself passes.
constexpr int kMaxSide = 16384;

// Accepts a number only when it fills the whole text. Signs are refused up front, and
// std::from_chars refuses leading spaces and values too large for the type. For "12abc" it stores
// 12 and stops at the "a", so the result is false although out has changed; callers must not use
// out after a failure.
template <class Number>
bool parseNumber(const std::string& text, Number& out)
{
    if (text.empty() || text[0] == '-' || text[0] == '+')
        return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

bool parsePixelSize(const std::string& text, PixelSize& out)
{
    // Splits at the first lower-case x: "1080x1920" gives 1080 and 1920, while "10x20x30" leaves
    // "20x30" as the height, which is no number.
    const size_t x = text.find('x');
    if (x == std::string::npos)
        return false;
    // Filled locally, so out keeps its old value unless both sides are valid.
    PixelSize size;
    if (!parseNumber(text.substr(0, x), size.width) || !parseNumber(text.substr(x + 1), size.height))
        return false;
    if (size.width <= 0 || size.height <= 0 || size.width > kMaxSide || size.height > kMaxSide)
        return false;
    out = size;
    return true;
}

bool parseAdsMode(const std::string& text, AdsMode& out)
{
    if (text == "none")
        out = AdsMode::None;
    else if (text == "demo")
        out = AdsMode::Demo;
    else
        return false;
    return true;
}

// What the parser needs to know about one option: whether a value belongs to it, and how to store
// that value. An option without a value gets an empty string and ignores it.
struct Flag {
    bool takesValue;
    // Stores the value; false when it is malformed.
    std::function<bool(ShellOptions&, const std::string&)> apply;
};

const std::map<std::string, Flag>& flags()
{
    // Built once, on the first call. Some entries store the value before they judge it, as --shot
    // and --privacy-url do, so options returned together with an error may hold a refused value.
    static const std::map<std::string, Flag> table = {
        {"--help", {false, [](ShellOptions& o, const std::string&) { o.mode = ShellMode::Help; return true; }}},
        {"--version", {false, [](ShellOptions& o, const std::string&) { o.mode = ShellMode::Version; return true; }}},
        {"--check-assets", {false, [](ShellOptions& o, const std::string&) { o.mode = ShellMode::CheckAssets; return true; }}},
        {"--headless", {false, [](ShellOptions& o, const std::string&) { o.mode = ShellMode::Headless; return true; }}},
        {"--fullscreen", {false, [](ShellOptions& o, const std::string&) { o.fullscreen = true; return true; }}},
        {"--fixed-clock", {false, [](ShellOptions& o, const std::string&) { o.fixedClock = true; return true; }}},
        {"--hold", {false, [](ShellOptions& o, const std::string&) { o.hold = true; return true; }}},
        {"--window", {true, [](ShellOptions& o, const std::string& v) { return parsePixelSize(v, o.window); }}},
        {"--frame", {true, [](ShellOptions& o, const std::string& v) {
             PixelSize size;
             if (!parsePixelSize(v, size))
                 return false;
             o.frame = size;
             return true;
         }}},
        {"--frames", {true, [](ShellOptions& o, const std::string& v) { return parseNumber(v, o.frames) && o.frames > 0; }}},
        {"--shot", {true, [](ShellOptions& o, const std::string& v) { o.shot = v; return !v.empty(); }}},
        {"--seed", {true, [](ShellOptions& o, const std::string& v) {
             // Read as an unsigned 64-bit number, so 0 is a valid seed and anything above
             // 18446744073709551615 is refused.
             uint64_t seed = 0;
             if (!parseNumber(v, seed))
                 return false;
             o.seed = seed;
             return true;
         }}},
        {"--showcase", {false, [](ShellOptions& o, const std::string&) { o.showcase = true; return true; }}},
        {"--script", {true, [](ShellOptions& o, const std::string& v) { o.script = v; return !v.empty(); }}},
        {"--shots", {true, [](ShellOptions& o, const std::string& v) { o.shotsDir = v; return !v.empty(); }}},
        {"--data-dir", {true, [](ShellOptions& o, const std::string& v) { o.dataDir = v; return !v.empty(); }}},
        {"--reset-progress", {false, [](ShellOptions& o, const std::string&) { o.resetProgress = true; return true; }}},
        {"--ads", {true, [](ShellOptions& o, const std::string& v) { return parseAdsMode(v, o.ads); }}},
        {"--privacy-url", {true, [](ShellOptions& o, const std::string& v) {
             o.privacyUrl = v;
             return services::isOpenableAddress(v);
         }}},
        {"--log-level", {true, [](ShellOptions& o, const std::string& v) { return stage::parseLogLevel(v.c_str(), o.logLevel); }}},
    };
    return table;
}

// Options that make sense in one mode only.
std::string checkModeCombination(const ShellOptions& o, bool windowGiven)
{
    // Returns the message of the first broken rule, or an empty string when all hold. windowGiven
    // comes separately because a --window equal to the default size could not be told from no
    // --window by looking at the options.
    if (o.mode == ShellMode::Headless) {
        if (windowGiven || o.fullscreen || o.hold)
            return "--window, --fullscreen and --hold need the window mode";
        // A headless run has no window to close, so something else has to end it. Zero frames
        // means that --frames was not given, since its table entry refuses 0.
        if (o.frames == 0 && o.script.empty())
            return "--headless needs --frames N or --script FILE";
    }
    if (!o.script.empty() && o.mode != ShellMode::Headless)
        return "--script needs --headless";
    // As a script already needs headless mode by the rule above, --shots needs it too.
    if (!o.shotsDir.empty() && o.script.empty())
        return "--shots needs --script FILE";
    if (!o.shot.empty() && o.frames == 0)
        return "--shot needs --frames N";
    if (o.hold && o.frames == 0)
        return "--hold needs --frames N";
    return {};
}

}  // namespace

ParsedOptions parseShellOptions(const std::vector<std::string>& args)
{
    ParsedOptions result;
    ShellOptions& options = result.options;
    bool windowGiven = false;
    bool helpOrVersion = false;
    // An option given twice is applied twice, so the later value replaces the earlier one.
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        // Allows "--name=value" as well as "--name value". The split is at the first equals sign,
        // so "--script=a=b.fest" keeps "a=b.fest" as its value. "--shot=" gives an empty inline
        // value, which is not the same as none: the next argument is then not used.
        if (const size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            // The value has to be copied out before the name is cut at the equals sign.
            inlineValue = name.substr(eq + 1);
            name.resize(eq);
        }
        // Names must match exactly, and there are no positional arguments, so a bare file name
        // ends here as an unknown option.
        const auto flag = flags().find(name);
        if (flag == flags().end()) {
            result.error = "unknown option '" + args[i] + "'";
            return result;
        }
        std::string value;
        if (flag->second.takesValue) {
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < args.size()) {
                // The next argument is taken whatever it looks like: "--shot --hold" names the
                // file "--hold". Moving i forward keeps the loop from reading the value as an
                // option.
                value = args[++i];
            } else {
                result.error = name + " needs a value";
                return result;
            }
        } else if (inlineValue) {
            // Even an empty inline value is refused, so both "--hold=1" and "--hold=" are errors.
            result.error = name + " takes no value";
            return result;
        }
        // Kept so that a mode set after --help can be undone: in "--help --headless" the second
        // option sets Headless, and the mode then goes back to Help. Between --help and --version
        // the later one wins, and so it does between --headless and --check-assets.
        const ShellMode modeBefore = options.mode;
        if (!flag->second.apply(options, value)) {
            result.error = "bad value '" + value + "' for " + name;
            return result;
        }
        // --help and --version win over the mode, whichever comes first.
        if (options.mode == ShellMode::Help || options.mode == ShellMode::Version)
            helpOrVersion = true;
        else if (helpOrVersion)
            options.mode = modeBefore;
        // The name has lost any inline value by now, so "--window=540x960" counts as well.
        windowGiven = windowGiven || name == "--window";
    }
    // Help and version are shown even beside options that do not fit together, such as --hold
    // without --frames. An unknown option or a bad value is still an error, because the loop has
    // already returned by then.
    if (!helpOrVersion)
        result.error = checkModeCombination(options, windowGiven);
    return result;
}

std::string shellHelpText(const std::string& programName)
{
    // Only the program name is filled in. The defaults are spelled out in the text, not read from
    // ShellOptions, so a changed default has to be changed here too.
    return "Usage: " + programName + " [options]\n"
           "\n"
           "Plays Festoria in a window (the default) or runs it headless.\n"
           "\n"
           "Window mode:\n"
           "  --window WxH        window size (default 540x960)\n"
           "  --fullscreen        fill the screen\n"
           "  --frame WxH         a fixed frame in pixels, scaled and letterboxed into the window\n"
           "                      (default: the largest frame of the --window shape that fits the\n"
           "                      window, following it when it is resized)\n"
           "  --fixed-clock       advance exactly 1/60 s per frame instead of real time\n"
           "  --hold              after the last of --frames N, keep showing it until the window\n"
           "                      is closed (for screenshots of the window)\n"
           "\n"
           "Headless mode:\n"
           "  --headless          no window, no audio device, exactly 1/60 s per frame\n"
           "  --frame WxH         the frame in pixels (default 1080x1920)\n"
           "  --script FILE       play a *.fest script and check what happens (exit 0 when every\n"
           "                      check passed, 1 otherwise, 2 when the script cannot be read)\n"
           "  --shots DIR         where the script's shots go (default: the working folder)\n"
           "\n"
           "Both modes:\n"
           "  --frames N          stop after N frames (needed with --headless)\n"
           "  --shot FILE         save the last frame as a PNG when the run stops\n"
           "  --seed N            seed the random source, so runs repeat exactly\n"
           "  --data-dir DIR      the writable folder (default ~/.local/share/festoria/)\n"
           "  --log-level LEVEL   debug, info, warning, error or silent (default info)\n"
           "  --showcase          the engine showcase instead of the game\n"
           "  --reset-progress    forget the unlocked steps (remove the saved progress) before\n"
           "                      the game starts\n"
           "  --ads none|demo     advertising: none (the default; every advertising break ends at\n"
           "                      once) or demo (a card of our own, closed by a tap or after 3 s)\n"
           "  --privacy-url URL   the privacy page, an http, https or file address (default: the\n"
           "                      \"privacyUrl\" of ~/.config/festoria/settings.json, else the page\n"
           "                      shipped with the game)\n"
           "  --check-assets      check the asset pack against what the game uses: one line\n"
           "                      per missing layout, node, animation or file; exit status 1\n"
           "                      when anything is missing\n"
           "  --help, --version\n"
           "\n"
           "In the window:\n"
           "  mouse button 1      one finger\n"
           "  touch screen        several fingers\n"
           "  Ctrl + drag         two fingers, the second mirrored around the point where Ctrl\n"
           "                      was pressed: drag away or towards it to pinch, around it to turn\n"
           "  Escape              the back key\n"
           "  closing the window  quits\n"
           "\n"
           "On the desktop, web pages open in the browser (xdg-open), saved photos go to a folder\n"
           "named after the album in the pictures folder, and shared photos to the mail program\n"
           "(xdg-email), or, without one, to an outbox folder in the writable folder.\n";
}

}  // namespace festoria
