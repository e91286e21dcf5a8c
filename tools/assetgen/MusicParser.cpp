/*
 * Turns a music recipe into one SoundRecipe whose layers are the single notes of all its tracks.
 * parseMusicFile reads the tempo and the instruments, then gives each track a TrackBuilder, which
 * cuts the text into tokens, walks them while counting beats, and appends a copy of the instrument
 * for each note that sounds. Positions stay in beats until note_ and the final length convert them
 * to seconds, so bars and tracks are compared in beats.
 */
#include "MusicParser.h"

#include <cmath>
#include <map>
#include <sstream>

#include "SoundParser.h"

namespace assetgen {

namespace {

// Semitones above C. Only capitals are note letters, which leaves a small b free to mean flat.
std::optional<int> semitoneOf(char letter)
{
    switch (letter) {
    case 'C': return 0;
    case 'D': return 2;
    case 'E': return 4;
    case 'F': return 5;
    case 'G': return 7;
    case 'A': return 9;
    case 'B': return 11;
    default: return std::nullopt;
    }
}

// Root (with accidental) and the rest of a name.
std::optional<std::pair<int, std::string>> splitRoot(const std::string& name)
{
    if (name.empty())
        return std::nullopt;
    auto semitone = semitoneOf(name[0]);
    if (!semitone)
        return std::nullopt;
    size_t pos = 1;
    int value = *semitone;
    if (pos < name.size() && (name[pos] == '#' || name[pos] == 'b')) {
        // The value is not wrapped into 0..11: Cb is -1, so Cb4 becomes 12 * 5 - 1 = 59, the same
        // number as B3.
        value += name[pos] == '#' ? 1 : -1;
        ++pos;
    }
    return std::pair{value, name.substr(pos)};
}

// Semitones above the root, keyed by the text that splitRoot leaves: "Am7" is looked up as "m7".
const std::map<std::string, std::vector<int>>& chordShapes()
{
    static const std::map<std::string, std::vector<int>> shapes = {
        {"", {0, 4, 7}}, {"m", {0, 3, 7}}, {"7", {0, 4, 7, 10}}, {"maj7", {0, 4, 7, 11}},
        {"m7", {0, 3, 7, 10}}, {"sus4", {0, 5, 7}}, {"6", {0, 4, 7, 9}}, {"add9", {0, 4, 7, 14}},
    };
    return shapes;
}

double frequencyOf(int note)
{
    // Equal temperament around note 69 (A4) at 440 Hz: 12 notes more double the frequency, and
    // note 60 gives about 261.6 Hz.
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

struct Token {
    std::string symbol;  // a note, a chord, "r", or "|"
    double beats = 0;
};

std::vector<Token> tokenize(const JsonNode& node)
{
    std::vector<Token> tokens;
    std::istringstream words(node.string());
    std::string word;
    while (words >> word) {
        if (word == "|") {
            tokens.push_back({"|"});
            continue;
        }
        const auto slash = word.find('/');
        if (slash == std::string::npos)
            node.fail("\"" + word + "\" needs a length in beats, like \"" + word + "/1\"");
        Token token{word.substr(0, slash)};
        // std::stod throws invalid_argument or out_of_range; both are logic errors, as is the
        // throw below, so one handler covers them all.
        try {
            size_t used = 0;
            token.beats = std::stod(word.substr(slash + 1), &used);
            // Comparing used with the text after the slash refuses trailing characters: in "C4/1x"
            // one character is used out of two.
            if (used != word.size() - slash - 1 || token.beats <= 0)
                throw std::invalid_argument("length");
        } catch (const std::logic_error&) {
            node.fail("\"" + word + "\" has a bad length");
        }
        tokens.push_back(token);
    }
    return tokens;
}

// Turns the text of one track into layers. It keeps a reference to the track's node, so it must
// not outlive that node.
class TrackBuilder {
public:
    TrackBuilder(const JsonNode& node, const SoundLayer& instrument, double secondsPerBeat, int beatsPerBar)
        : node_(node), instrument_(instrument), secondsPerBeat_(secondsPerBeat), beatsPerBar_(beatsPerBar)
    {
        gain_ = node.number("gain", 1);
        legato_ = node.number("legato", 1);
        octave_ = static_cast<int>(node.number("octave", 4));
    }

    // Returns the track's length in beats.
    double addNotes(const JsonNode& text, std::vector<SoundLayer>& out)
    {
        return walk(text, [&](const Token& token, double beat) {
            if (token.symbol == "r")
                return;
            auto note = noteNumber(token.symbol);
            if (!note)
                text.fail("\"" + token.symbol + "\" is not a note (like C4, F#5, Bb3) or a rest (r)");
            out.push_back(note_(*note, beat, token.beats));
        });
    }

    double addChords(const JsonNode& text, const std::vector<std::string>& pattern, std::vector<SoundLayer>& out)
    {
        return walk(text, [&](const Token& token, double beat) {
            if (token.symbol == "r")
                return;
            auto root = splitRoot(token.symbol);
            // An unreadable root and an unknown chord kind both end up as end(), so the one test
            // below catches either.
            auto shape = root ? chordShapes().find(root->second) : chordShapes().end();
            if (shape == chordShapes().end())
                text.fail("\"" + token.symbol + "\" is not a chord (like C, Am, G7, Fmaj7, Dm7, Gsus4, C6, Cadd9)");
            // The same numbering as noteNumber: in octave 4 a C chord starts at 60 and an A chord
            // at 69.
            const int base = 12 * (octave_ + 1) + root->first;
            auto play = [&](const std::string& step, double at, double beats) {
                if (step == "root" || step == "fifth") {
                    // Bass steps sit an octave below the chord: for C in octave 4 the root is 48
                    // and the fifth 55.
                    out.push_back(note_(base - 12 + (step == "fifth" ? 7 : 0), at, beats));
                } else if (step == "chord") {
                    // Dividing by the square root of the number of tones keeps the power of the
                    // chord near that of one note; three tones get a weight of about 0.577 each.
                    for (int interval : shape->second)
                        out.push_back(note_(base + interval, at, beats, 1.0 / std::sqrt(static_cast<double>(shape->second.size()))));
                } else if (step != "rest") {
                    node_.fail("unknown pattern step \"" + step + "\" (root, fifth, chord, rest)");
                }
            };
            // Without a pattern the chord sounds for its whole length. With root, chord as the
            // pattern, a chord of 2.5 beats plays the root for 1, the chord for 1 and the root
            // again for 0.5. The small amount taken off before rounding up keeps a length a hair
            // above a whole number from gaining an extra step.
            if (pattern.empty()) {
                play("chord", beat, token.beats);
                return;
            }
            // One pattern step per beat, starting again at every chord.
            for (int i = 0; i < static_cast<int>(std::ceil(token.beats - 1e-9)); ++i)
                play(pattern[i % pattern.size()], beat + i, std::min(1.0, token.beats - i));
        });
    }

private:
    // Calls onToken with the start beat of each token that is not a bar line and returns the
    // total. Rests are passed on as well, and their beats still count, which is how they move
    // later notes.
    template <class OnToken>
    double walk(const JsonNode& text, OnToken onToken)
    {
        double beat = 0, barStart = 0;
        int bar = 1;
        for (const Token& token : tokenize(text)) {
            if (token.symbol == "|") {
                // A bar line checks the beats since the previous one; the tolerance absorbs
                // rounding in sums of fractional lengths.
                if (std::fabs(beat - barStart - beatsPerBar_) > 1e-6)
                    text.fail("bar " + std::to_string(bar) + " lasts " + formatBeats(beat - barStart) + " beats, not " + std::to_string(beatsPerBar_));
                barStart = beat;
                ++bar;
                continue;
            }
            onToken(token, beat);
            beat += token.beats;
        }
        return beat;
    }

    static std::string formatBeats(double beats)
    {
        std::ostringstream text;
        text << beats;
        return text.str();
    }

    SoundLayer note_(int note, double beat, double beats, double weight = 1) const
    {
        // The copy keeps the instrument's other settings; only pitch, timing, gain and seed are
        // set for the note.
        SoundLayer layer = instrument_;
        layer.freqFrom = layer.freqTo = frequencyOf(note);
        layer.at = beat * secondsPerBeat_;
        // legato changes how long the note sounds and not when the next one starts: at 120 beats a
        // minute, one beat with a legato of 0.9 lasts 0.45 s.
        layer.duration = beats * secondsPerBeat_ * legato_;
        layer.gain *= gain_ * weight;
        // Derived from pitch and position alone, so a rebuild repeats it: note 60 at beat 2 gives
        // 475140 + 262 = 475402.
        layer.seed = static_cast<uint32_t>(note * 7919 + beat * 131);
        return layer;
    }

    const JsonNode& node_;
    SoundLayer instrument_;
    double secondsPerBeat_;
    int beatsPerBar_;
    double gain_ = 1, legato_ = 1;
    int octave_ = 4;
};

}  // namespace

std::optional<int> noteNumber(const std::string& name)
{
    auto root = splitRoot(name);
    // A root without an octave, such as "C", is not a note name here.
    if (!root || root->second.empty())
        return std::nullopt;
    try {
        size_t used = 0;
        const int octave = std::stoi(root->second, &used);
        // Refuses trailing characters as well as octaves outside 0..9.
        if (used != root->second.size() || octave < 0 || octave > 9)
            return std::nullopt;
        return 12 * (octave + 1) + root->first;
    } catch (const std::logic_error&) {
        return std::nullopt;
    }
}

SoundRecipe parseMusicFile(const JsonNode& document)
{
    document.allowOnly({"name", "tempo", "beats_per_bar", "peak", "instruments", "tracks"});
    SoundRecipe recipe;
    recipe.output = document.at("name").string();
    recipe.loop = true;
    recipe.peak = document.number("peak", 0.6);
    const double tempo = document.at("tempo").number();
    if (tempo < 20 || tempo > 300)
        document.at("tempo").fail("a tempo is between 20 and 300 beats a minute");
    const int beatsPerBar = static_cast<int>(document.number("beats_per_bar", 4));
    const double secondsPerBeat = 60.0 / tempo;

    std::map<std::string, SoundLayer> instruments;
    // Every instrument is parsed, whether or not a track uses it, so a mistake in an idle one is
    // reported too.
    for (const auto& [name, layer] : document.at("instruments").members())
        instruments.emplace(name, parseSoundLayer(layer));

    std::optional<double> loopBeats;
    for (const auto& track : document.at("tracks").items()) {
        track.allowOnly({"instrument", "gain", "legato", "octave", "notes", "chords", "pattern"});
        const std::string name = track.at("instrument").string();
        auto instrument = instruments.find(name);
        if (instrument == instruments.end())
            track.at("instrument").fail("unknown instrument \"" + name + "\"");
        TrackBuilder builder(track, instrument->second, secondsPerBeat, beatsPerBar);
        double beats = 0;
        // "notes" takes precedence. Without it "chords" is required, so a track that has neither
        // fails there.
        if (auto notes = track.find("notes")) {
            beats = builder.addNotes(*notes, recipe.layers);
        } else {
            std::vector<std::string> pattern;
            if (auto steps = track.find("pattern")) {
                for (const auto& step : steps->items())
                    pattern.push_back(step.string());
            }
            beats = builder.addChords(track.at("chords"), pattern, recipe.layers);
        }
        if (loopBeats && std::fabs(*loopBeats - beats) > 1e-6)
            track.fail("this track lasts " + std::to_string(beats) + " beats, the first one " + std::to_string(*loopBeats));
        loopBeats = beats;
    }
    // Catches an empty track list as well as tracks whose text holds no tokens with a length.
    if (!loopBeats || *loopBeats <= 0)
        document.at("tracks").fail("music needs at least one track with notes");
    recipe.length = *loopBeats * secondsPerBeat;
    return recipe;
}

}  // namespace assetgen
