/*
 * Runs a script on a fresh headless stage and turns the outcome into an exit code. The file entry
 * point reads the text and passes it to the text entry point, which parses every line, prepares
 * the data folder, the store and the random seed, and only then builds the stage. ScriptRun
 * launches the application through the host and dispatches each parsed command to the operator()
 * overload for its type. A failed check is counted and the script goes on, while a malformed line
 * or an exception stops it.
 */
#include "script/ScriptRunner.h"

#include "app/View.h"
#include "core/Random.h"
#include "input/EventDispatcher.h"
#include "input/EventKeyboard.h"
#include "io/FileUtils.h"
#include "io/UserDefault.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "script/CommandError.h"
#include "script/ConditionChecker.h"
#include "script/DataFolder.h"
#include "script/Fingers.h"
#include "script/NodeLookup.h"
#include "script/ScriptHost.h"
#include "script/ScriptParser.h"
#include "script/ScriptPrinter.h"
#include "script/ScriptText.h"
#include "script/ScriptTime.h"
#include "script/SoundWatch.h"
#include "testkit/HeadlessStage.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>

namespace festoria::script {

namespace {

using stage::testkit::HeadlessStage;

// The store reads and writes in the run's writable folder, whatever it was pointed at before.
void useWritableFolder(const std::string& folder)
{
    stage::FileUtils::getInstance().setWritablePath(folder);
    // The path is read back from FileUtils, so it has to be set first. The file name is appended
    // without a separator, so the path read back must end in one.
    stage::UserDefault::getInstance().setStorePath(stage::FileUtils::getInstance().getWritablePath() +
                                                   "UserDefault.json");
}

void writeToStore(const std::string& key, const StoreValue& value)
{
    stage::UserDefault& store = stage::UserDefault::getInstance();
    // The setter is picked at compile time from the type the variant holds; the last branch takes
    // the remaining one, std::string.
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>)
                store.setBoolForKey(key, v);
            else if constexpr (std::is_same_v<T, int>)
                store.setIntegerForKey(key, v);
            else if constexpr (std::is_same_v<T, float>)
                store.setFloatForKey(key, v);
            else
                store.setStringForKey(key, v);
        },
        value);
    // Flushed at once, so a failed write stops the script at the line that caused it.
    if (!store.flush())
        throw CommandError("the key-value store could not be written");
}

// The name home becomes home.png, home.png stays as it is, and home.jpg becomes home.jpg.png.
std::string shotPath(const std::string& shotsDir, std::string name)
{
    if (std::filesystem::path(name).extension() != ".png")
        name += ".png";
    if (shotsDir.empty())
        return name;
    std::error_code error;
    // The error is not looked at here; a folder that could not be made shows up when the
    // screenshot fails to save.
    std::filesystem::create_directories(shotsDir, error);
    return (std::filesystem::path(shotsDir) / name).string();
}

// An empty file gives an empty text, a script with no lines, which is different from the nothing
// returned for a path that cannot be opened.
std::optional<std::string> readScript(const std::string& path)
{
    std::error_code error;
    // On some platforms a directory opens as a stream without complaint, so it is turned away
    // before the open.
    if (std::filesystem::is_directory(path, error))
        return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad())
        return std::nullopt;
    return text;
}

// One run of a parsed script: the stage, the fingers on it, the checks and the tally.
class ScriptRun {
public:
    ScriptRun(const std::string& name, const ScriptOptions& options, ScriptHost& host, std::ostream& out)
        : _name(name), _options(options), _host(host), _out(out), _stage(stageOptions(options)),
          _fingers(_stage), _checker(_stage, _host, _sounds)
    {
    }

    // The launch and its first frame, so the script begins on a drawn screen with the first
    // scene running. False, reported, when the application did not start.
    bool start()
    {
        // Installed before the host starts, so it is already in place during the launch and the
        // first frame.
        _sounds.install();
        try {
            if (_host.start(_stage)) {
                _stage.step(1);
                return true;
            }
            _out << _name << ": the application did not start" << std::endl;
        } catch (const std::exception& error) {
            _out << _name << ": the application did not start: " << error.what() << std::endl;
        }
        // Makes finish() return a failure even though the tally then reads "0 passed, 0 failed".
        _stopped = true;
        return false;
    }

    // Stops at the first line that is malformed or cannot be carried out.
    void runLines(const std::vector<ScriptLine>& lines)
    {
        for (const ScriptLine& line : lines) {
            // Set before anything can be reported, because lineLabel() reads the number and source
            // through this pointer.
            _line = &line;
            if (!line.command) {
                report("malformed: " + line.error);
                _stopped = true;
                return;
            }
            try {
                // Every alternative of Command needs an operator() overload below, or this does
                // not compile.
                std::visit([this](const auto& command) { (*this)(command); }, *line.command);
            } catch (const std::exception& error) {
                // Overloads signal trouble by throwing; the catch adds the line label and ends the
                // run, leaving the tally as it was.
                report(std::string("cannot be carried out: ") + error.what());
                _stopped = true;
                return;
            }
        }
    }

    int finish()
    {
        _out << _passed << " passed, " << _failed << " failed" << std::endl;
        return _failed == 0 && !_stopped ? kScriptPassed : kScriptFailed;
    }

private:
    static stage::testkit::StageOptions stageOptions(const ScriptOptions& options)
    {
        stage::testkit::StageOptions stageOptions;
        stageOptions.frame = options.frame;
        return stageOptions;
    }

    // "script.fest:12: tap btn_play"
    std::string lineLabel() const { return _name + ':' + std::to_string(_line->number) + ": " + _line->source; }
    void report(const std::string& what) { _out << lineLabel() << ": " << what << std::endl; }
    // Counts one check. A failure is reported against the current line but does not stop the
    // script.
    void tally(bool passed, const std::string& failure)
    {
        (passed ? _passed : _failed) += 1;
        if (!passed)
            report(failure);
    }
    // Looks the target up in the scene that is current when the command runs, so a scene change
    // between two lines is respected.
    stage::Vec2 pointOf(const Target& target) const { return script::pointOf(target, _stage.currentScene()); }

    void operator()(const command::Wait& wait) { _stage.step(framesIn(wait.seconds)); }
    // Checks once before any frame, then after each one, so a condition that already holds passes
    // without advancing the clock. With 3 frames allowed there are at most 3 steps and 4
    // evaluations, and a failure reports what the last one found.
    void operator()(const command::Until& until)
    {
        const int frames = framesIn(until.within);
        Verdict verdict = _checker.evaluate(until.condition);
        for (int frame = 0; frame < frames && !verdict.holds; ++frame) {
            _stage.step(1);
            verdict = _checker.evaluate(until.condition);
        }
        tally(verdict.holds, "after " + formatNumber(until.within) + " s, found " + verdict.found);
    }
    void operator()(const command::Expect& expect)
    {
        const Verdict verdict = _checker.evaluate(expect.condition);
        tally(verdict.holds, "found " + verdict.found);
    }
    void operator()(const command::Tap& tap) { _fingers.tap(pointOf(tap.target)); }
    void operator()(const command::Press& press) { _fingers.press(pointOf(press.target)); }
    void operator()(const command::Move& move) { _fingers.moveTo(pointOf(move.target), move.seconds); }
    void operator()(const command::Release&) { _fingers.release(); }
    void operator()(const command::Drag& drag)
    {
        // Both ends are worked out before the press, so a node that moves when touched does not
        // shift the destination.
        const stage::Vec2 from = pointOf(drag.from), to = pointOf(drag.to);
        _fingers.press(from);
        _fingers.moveTo(to, drag.seconds);
        _fingers.release();
    }
    void operator()(const command::Pinch& pinch) { _fingers.pinch(pointOf(pinch.target), pinch.factor, pinch.seconds); }
    void operator()(const command::Turn& turn) { _fingers.turn(pointOf(turn.target), turn.degrees, turn.seconds); }
    // Back reaches the game twice over: first as a pressed key event through the director's
    // dispatcher, then through the stage's own back press.
    void operator()(const command::KeyBack&)
    {
        stage::EventKeyboard pressed(stage::EventKeyboard::KeyCode::KEY_BACK, true);
        _stage.director().getEventDispatcher()->dispatchEvent(&pressed);
        _stage.pressBack();
    }
    void operator()(const command::Shot& shot)
    {
        const std::string path = shotPath(_options.shotsDir, shot.name);
        if (!_stage.saveScreenshot(path))
            throw CommandError("cannot write " + path);
    }
    void operator()(const command::Print& print)
    {
        // The label goes out first, so the listing below it can be matched to its line in the
        // script.
        _out << lineLabel() << '\n';
        switch (print.what) {
        case command::Print::What::Tree: printTree(_out, _stage.currentScene()); break;
        case command::Print::What::Store: printStore(_out); break;
        // Lists the folder FileUtils currently uses, which runScriptText pointed at the run's data
        // folder.
        case command::Print::What::Files: printFiles(_out, stage::FileUtils::getInstance().getWritablePath()); break;
        }
    }
    void operator()(const command::SetMultitouch& multitouch) { _stage.view().setMultipleTouchEnabled(multitouch.on); }
    void operator()(const command::SetStore& set) { writeToStore(set.key, set.value); }
    void operator()(const command::Services& services)
    {
        // The host fills this in when it refuses the choice, and it becomes the text of the
        // reported error.
        std::string whyNot;
        if (!_host.answerServices(services.choice, whyNot))
            throw CommandError(whyNot);
    }

    // The name, options, host and stream are held by reference, so the caller must keep them alive
    // for the whole run.
    const std::string& _name;
    const ScriptOptions& _options;
    ScriptHost& _host;
    std::ostream& _out;
    // Members are built in this order and destroyed in reverse. The fingers and the checker are
    // handed the stage, and the checker also the sound watch, so both must be declared before
    // their users.
    HeadlessStage _stage;
    Fingers _fingers;
    SoundWatch _sounds;
    ConditionChecker _checker;
    // Null until runLines() takes its first line, which is why start() writes its messages with
    // the script's name instead of calling report().
    const ScriptLine* _line = nullptr;
    int _passed = 0, _failed = 0;
    bool _stopped = false;
};

// The stage is torn down before the caller flushes the store, so the game's objects are gone.
int runOnFreshStage(const std::vector<ScriptLine>& lines, const std::string& name, const ScriptOptions& options,
                    ScriptHost& host, std::ostream& out)
{
    ScriptRun run(name, options, host, out);
    // When the launch fails no line runs, but finish() still prints the summary.
    if (run.start())
        run.runLines(lines);
    return run.finish();
}

}  // namespace

int runScriptText(std::string_view text, const std::string& name, const ScriptOptions& options, ScriptHost& host,
                  std::ostream& out)
{
    const std::vector<ScriptLine> lines = parseScript(text);
    // Declared outside the try so that it outlives the stage and the final flush. A folder that
    // cannot be prepared ends the run here, without a summary line.
    std::optional<DataFolder> data;
    try {
        data.emplace(options.dataDir);
    } catch (const std::exception& error) {
        out << name << ": " << error.what() << std::endl;
        return kScriptFailed;
    }
    // Done before the stage exists, so the application finds this run's store from its launch
    // onwards.
    useWritableFolder(data->path());
    // Seeded anew for each run, so an earlier run in the same process does not shift the random
    // sequence.
    stage::srand(options.seed);
    const int result = runOnFreshStage(lines, name, options, host, out);
    // What the game left unsaved goes into this run's folder, not into the next run's.
    stage::UserDefault::getInstance().flush();
    return result;
}

// The path also serves as the script's name in the output. An unreadable script gets its own exit
// code and never touches the data folder or the stage.
int runScriptFile(const std::string& path, const ScriptOptions& options, ScriptHost& host, std::ostream& out)
{
    const auto text = readScript(path);
    if (!text) {
        out << path << ": cannot read the script" << std::endl;
        return kScriptUnreadable;
    }
    return runScriptText(*text, path, options, host, out);
}

}  // namespace festoria::script
