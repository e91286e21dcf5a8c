/*
 * Turns a voice recipe into samples, either by running espeak-ng or by synthesising a short tune
 * when the program is not on the PATH. The search result is kept for the whole process, so
 * `voiceEngine` and `speakLine` agree on the route. The espeak-ng route passes text and audio
 * through a temporary folder, then decodes, trims and normalises in that order.
 */
#include "Voice.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Files.h"
#include "Synth.h"
#include "WavReader.h"

extern char** environ;

namespace assetgen {

namespace {

std::string findEspeak()
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    // For "/a:/b" the ends are 2 and 5, so `start` goes 0, 3, 6 and the loop stops. `std::min`
    // turns "no more colons" into the end of the string.
    while (start <= dirs.size()) {
        const size_t end = std::min(dirs.find(':', start), dirs.size());
        const fs::path candidate = fs::path(dirs.substr(start, end - start)) / "espeak-ng";
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
        start = end + 1;
    }
    return {};
}

const std::string& espeakPath()
{
    // Initialised once, even with several threads calling; later changes to PATH go unnoticed.
    static const std::string path = findEspeak();
    return path;
}

// Returns the exit code, or -1 if the program could not start or was ended by a signal.
// `arguments[0]` must be the program's path, as `posix_spawn` does not search PATH.
int runProgram(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // espeak-ng talks on stderr about missing voices; keep the build log for our own lines.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    // A signal can interrupt the wait, so it is repeated until the child has been collected.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Cuts the near-silence espeak-ng leaves around the words, keeping a breath of it.
void trimSilence(SpokenLine& line)
{
    auto& s = line.samples;
    const auto loud = [](float v) { return std::fabs(v) > 0.01f; };
    auto first = std::find_if(s.begin(), s.end(), loud);
    // `base()` turns the reverse iterator into one past the last loud sample. When nothing is
    // loud, `first` is the end and `last` the beginning, so the line stays whole.
    auto last = std::find_if(s.rbegin(), s.rend(), loud).base();
    if (first >= last)
        return;
    // A fortieth of a second, 25 ms: 551 samples at 22050 Hz, clamped to what exists on either
    // side.
    const long pad = line.sampleRate / 40;
    first = s.begin() + std::max<long>(0, (first - s.begin()) - pad);
    last = s.begin() + std::min<long>(static_cast<long>(s.size()), (last - s.begin()) + pad);
    s = std::vector<float>(first, last);
}

SpokenLine chirp(const VoiceRecipe& recipe)
{
    // One rising-falling note per vowel group, pitched by the voice's pitch setting.
    int syllables = 0;
    bool inVowel = false;
    for (char c : recipe.text) {
        // `strchr` also matches the terminating null, hence the extra test on `c`.
        const bool vowel = std::strchr("aeiouyAEIOUY", c) != nullptr && c != 0;
        if (vowel && !inVowel)
            ++syllables;
        inVowel = vowel;
    }
    // "hello" counts two groups; text without vowels still gets one note.
    syllables = std::clamp(syllables, 1, 10);
    SoundRecipe sound;
    sound.peak = recipe.peak;
    // Pitch 50 gives 330 Hz, 100 gives 660 and 0 gives 165.
    const double base = 330 * std::pow(2.0, (recipe.pitch - 50) / 50.0);
    // Speed 180 spaces the notes 0.3 s apart; the floor of 60 caps the gap at 0.9 s and rules out
    // division by zero.
    const double step = 60.0 / std::max(60, recipe.speed) * 0.9;
    for (int i = 0; i < syllables; ++i) {
        SoundLayer layer;
        layer.wave = Wave::Triangle;
        const double lift = (i % 3 == 1) ? 1.25 : (i % 3 == 2 ? 1.12 : 1.0);
        layer.freqFrom = base * lift;
        layer.freqTo = base * lift * (i == syllables - 1 ? 1.5 : 0.9);
        layer.at = i * step;
        layer.duration = step * 0.75;
        layer.envelope = {0.01, step, 0.4, 0.04};
        layer.filter = {FilterSweep::Kind::Lowpass, 2400, 1600, 0.9};
        layer.vibratoRate = 6;
        layer.vibratoDepth = 0.015;
        sound.layers.push_back(layer);
    }
    return {renderSound(sound), kSampleRate};
}

}  // namespace

std::string voiceEngine()
{
    return espeakPath().empty() ? "chirp" : "espeak-ng " + espeakPath();
}

SpokenLine speakLine(const VoiceRecipe& recipe)
{
    if (espeakPath().empty())
        return chirp(recipe);
    static std::atomic<int> counter{0};
    // The process id separates concurrent runs, the atomic counter separates calls within one.
    const fs::path folder = fs::temp_directory_path() /
                            ("assetgen-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    fs::create_directories(folder);
    const fs::path textFile = folder / "line.txt", wavFile = folder / "line.wav";
    writeFileIfChanged(textFile, recipe.text);
    const int status = runProgram({espeakPath(), "-v", recipe.voice, "-s", std::to_string(recipe.speed), "-p",
                                   std::to_string(recipe.pitch), "-w", wavFile.string(), "-f", textFile.string()});
    auto wav = status == 0 ? readFile(wavFile) : std::nullopt;
    // Removed after the read but before the throw, so a failed run leaves no folder behind.
    fs::remove_all(folder);
    if (!wav)
        throw std::runtime_error("espeak-ng could not speak \"" + recipe.text + "\" with voice \"" + recipe.voice + "\"");
    SpokenLine line;
    // Overwrites the default rate with the file's own, which need not be `kSampleRate`.
    line.samples = decodeWav(*wav, line.sampleRate);
    // Must precede `normalise`: the loudness threshold is absolute, so scaling first would change
    // what counts as silence.
    trimSilence(line);
    normalise(line.samples, recipe.peak, false);
    return line;
}

}  // namespace assetgen
