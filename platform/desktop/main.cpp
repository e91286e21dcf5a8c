// festoria: the game in a window, or headless for tests and automation.

#include "cli/ShellOptions.h"
#include "core/Log.h"
#include "core/Random.h"
#include "desktop/WindowShell.h"
#include "headless/HeadlessShell.h"
#include "io/FileUtils.h"
#include "session/AssetRoot.h"
#include "session/GameScriptHost.h"
#include "script/EngineHost.h"
#include "script/ScriptRunner.h"
#include "showcase/ShowcaseApp.h"

#include "AppDelegate.h"
#include "common/AssetContract.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Headless runs repeat exactly unless told otherwise; a window plays differently each time.
uint64_t seedFor(const festoria::ShellOptions& options)
{
    // A script run asks twice, once for stage::srand() and once for its own options; a given seed
    // and the headless 1 come out the same both times.
    if (options.seed)
        return *options.seed;
    if (options.mode == festoria::ShellMode::Headless)
        return 1;
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// The pack beside the executable against what the game asks of it: 0 when nothing is missing.
int checkAssets()
{
    const std::string assets = festoria::findAssetRoot();
    if (assets.empty()) {
        std::fputs("festoria: no asset pack found beside the executable\n", stderr);
        return 1;
    }
    // This check runs without an application object, so the asset root and the search paths are
    // set here.
    stage::FileUtils::getInstance().setAssetRoot(assets);
    stage::FileUtils::getInstance().setSearchPaths(kGameSearchPaths);
    std::cout << "checking " << assets << '\n';
    // Folded to 0 or 1 because many systems keep only the low eight bits of an exit status, where
    // a result of 256 would read as success.
    return checkAssetContract(std::cout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace festoria;
    const ParsedOptions parsed = parseShellOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.ok()) {
        std::fprintf(stderr, "festoria: %s (see festoria --help)\n", parsed.error.c_str());
        // Exit code 2 marks a bad command line, apart from the 1 that a failed asset check or
        // window start returns.
        return 2;
    }
    const ShellOptions& options = parsed.options;
    // Help, version and the asset check return from here, before the random source is seeded or an
    // application object is made.
    switch (options.mode) {
    case ShellMode::Help: std::fputs(shellHelpText("festoria").c_str(), stdout); return 0;
    case ShellMode::Version: std::printf("festoria %s\n", FESTORIA_VERSION); return 0;
    case ShellMode::CheckAssets: return checkAssets();
    case ShellMode::Window:
    case ShellMode::Headless: break;
    }

    // The log level, seed and folders are set before the application object is constructed, so
    // they already hold when its constructor runs.
    stage::setLogLevel(options.logLevel);
    stage::srand(seedFor(options));
    if (!options.dataDir.empty())
        stage::FileUtils::getInstance().setWritablePath(options.dataDir);
    // A missing pack does not stop the run; it only logs a warning, and not even that for the
    // showcase.
    if (const std::string assets = findAssetRoot(); !assets.empty())
        stage::FileUtils::getInstance().setAssetRoot(assets);
    else if (!options.showcase)
        STAGE_LOG_WARN("no asset pack found beside the executable; pictures and sounds will be missing");

    // Only one application object exists: it is the process's hooks object.
    std::unique_ptr<stage::Application> app;
    if (options.showcase)
        app = std::make_unique<showcase::ShowcaseApp>();
    else
        app = std::make_unique<AppDelegate>();
    // The hosts and shells below borrow this reference, while app keeps ownership until main
    // returns.
    stage::Application& application = *app;
    // A script takes over whatever the mode is: neither runHeadless() nor runWindow() is called.
    if (!options.script.empty()) {
        const PixelSize frame = options.frame.value_or(ShellOptions::kDefaultHeadlessFrame);
        script::ScriptOptions scriptOptions;
        scriptOptions.frame = {static_cast<float>(frame.width), static_cast<float>(frame.height)};
        scriptOptions.seed = seedFor(options);
        scriptOptions.dataDir = options.dataDir;
        scriptOptions.shotsDir = options.shotsDir;
        // Declared after app, so the host is destroyed before the application it was given.
        std::unique_ptr<script::ScriptHost> host;
        if (options.showcase)
            host = std::make_unique<script::EngineHost>(script::EngineHost::launching(application));
        else
            host = std::make_unique<GameScriptHost>(application);
        return script::runScriptFile(options.script, scriptOptions, *host, std::cout);
    }
    return options.mode == ShellMode::Headless ? runHeadless(options, application) : runWindow(options, application);
}
