/*
 * Turns sound and voice documents into recipes, rejecting unknown keys and bad values at the node
 * that holds them. Settings are layered: a parser starts from a filled-in recipe or layer and
 * overwrites only what the JSON names, which is how a voice line takes its file's defaults. The
 * ranges checked here are ones the synthesiser relies on, since it divides by q and takes ratios
 * of frequencies.
 */
#include "SoundParser.h"

#include <tuple>

#include "Hash.h"

namespace assetgen {

namespace {

Wave parseWave(const JsonNode& node)
{
    const std::string name = node.string();
    if (name == "sine") return Wave::Sine;
    if (name == "triangle") return Wave::Triangle;
    if (name == "square") return Wave::Square;
    if (name == "saw") return Wave::Saw;
    if (name == "noise") return Wave::Noise;
    node.fail("unknown wave \"" + name + "\" (sine, triangle, square, saw, noise)");
}

// A number, or [from, to] for a value that sweeps over the note.
std::pair<double, double> parseSweep(const JsonNode& node)
{
    // A single number becomes two equal ends, which the synthesiser treats as no sweep.
    if (node.isNumber())
        return {node.number(), node.number()};
    auto v = node.numbers(2);
    return {v[0], v[1]};
}

// Zero is allowed. The fallback must not be negative itself, because the error looks up a key that
// would then be absent.
double positive(const JsonNode& node, std::string_view key, double fallback)
{
    const double value = node.number(key, fallback);
    if (value < 0)
        node.at(key).fail("must not be negative");
    return value;
}

}  // namespace

// Keys that are absent keep the value of the layer passed in, so a caller can parse one node on
// top of another layer's settings.
SoundLayer parseSoundLayer(const JsonNode& node, SoundLayer layer)
{
    node.allowOnly({"wave", "freq", "at", "dur", "attack", "decay", "sustain", "release", "gain", "lowpass",
                    "highpass", "bandpass", "q", "partials", "damp", "vibrato", "seed"});
    if (auto wave = node.find("wave"))
        layer.wave = parseWave(*wave);
    if (auto freq = node.find("freq")) {
        std::tie(layer.freqFrom, layer.freqTo) = parseSweep(*freq);
        if (layer.freqFrom <= 0 || layer.freqTo <= 0)
            freq->fail("a frequency is above 0 Hz");
    }
    layer.at = positive(node, "at", layer.at);
    layer.duration = positive(node, "dur", layer.duration);
    layer.envelope.attack = positive(node, "attack", layer.envelope.attack);
    layer.envelope.decay = positive(node, "decay", layer.envelope.decay);
    layer.envelope.sustain = positive(node, "sustain", layer.envelope.sustain);
    layer.envelope.release = positive(node, "release", layer.envelope.release);
    // Zero becomes one sample, so the note starts at level 0 and is at full level on the second
    // sample.
    if (layer.envelope.attack <= 0)
        layer.envelope.attack = 1.0 / kSampleRate;
    layer.gain = node.number("gain", layer.gain);
    const std::pair<std::string_view, FilterSweep::Kind> filters[] = {
        {"lowpass", FilterSweep::Kind::Lowpass}, {"highpass", FilterSweep::Kind::Highpass}, {"bandpass", FilterSweep::Kind::Bandpass}};
    for (const auto& [key, kind] : filters) {
        if (auto filter = node.find(key)) {
            // The filter may come from the layer passed in: a "lowpass" here replaces the cutoff
            // of an inherited lowpass, but a "highpass" on top of it is an error.
            if (layer.filter.kind != FilterSweep::Kind::None && layer.filter.kind != kind)
                filter->fail("a layer has one filter");
            layer.filter.kind = kind;
            std::tie(layer.filter.from, layer.filter.to) = parseSweep(*filter);
            if (layer.filter.from <= 0 || layer.filter.to <= 0)
                filter->fail("a cutoff is above 0 Hz");
        }
    }
    // Checked even when the layer has no filter. The filter's damping is 1 / q, so 0 cannot be let
    // through.
    layer.filter.q = node.number("q", layer.filter.q);
    if (layer.filter.q <= 0)
        node.at("q").fail("q is above 0");
    if (auto partials = node.find("partials")) {
        // A given list replaces the inherited partials; it does not add to them.
        layer.partials.clear();
        for (const auto& partial : partials->items()) {
            auto v = partial.numbers(2);
            layer.partials.emplace_back(v[0], v[1]);
        }
        if (layer.partials.empty())
            partials->fail("at least one partial");
    }
    layer.damp = positive(node, "damp", layer.damp);
    if (auto vibrato = node.find("vibrato")) {
        // Rate in Hz, then depth: [5, 0.01] moves a 440 Hz note up and down by 4.4 Hz five times a
        // second.
        auto v = vibrato->numbers(2);
        layer.vibratoRate = v[0];
        layer.vibratoDepth = v[1];
    }
    // Without a "seed" key the caller's seed stays, which parseSoundFile() sets by layer position.
    layer.seed = static_cast<uint32_t>(node.number("seed", layer.seed));
    return layer;
}

std::vector<ParsedSound> parseSoundFile(const JsonNode& document)
{
    document.allowOnly({"sounds"});
    std::vector<ParsedSound> recipes;
    for (const auto& entry : document.at("sounds").items()) {
        entry.allowOnly({"name", "length", "peak", "layers"});
        SoundRecipe recipe;
        recipe.output = entry.at("name").string();
        recipe.length = positive(entry, "length", 0);
        recipe.peak = entry.number("peak", recipe.peak);
        const auto layers = entry.at("layers").items();
        if (layers.empty())
            entry.at("layers").fail("a sound needs at least one layer");
        for (size_t i = 0; i < layers.size(); ++i) {
            SoundLayer defaults;
            defaults.seed = static_cast<uint32_t>(i + 1);  // layers of noise differ unless seeded alike
            recipe.layers.push_back(parseSoundLayer(layers[i], defaults));
        }
        // The raw entry includes its name, so renaming a sound changes its hash too.
        recipes.push_back({std::move(recipe), hashOf(entry.raw().dump())});
    }
    return recipes;
}

std::vector<VoiceRecipe> parseVoiceFile(const JsonNode& document)
{
    document.allowOnly({"voice", "speed", "pitch", "peak", "lines"});
    // Built-in values give way to the file's, and those to the line's: with "speed" 120 in the
    // file, a line without its own speed gets 120 and a line with 180 keeps 180.
    VoiceRecipe defaults;
    defaults.voice = document.string("voice", defaults.voice);
    // The cast drops fractions, so 150.9 becomes 150.
    defaults.speed = static_cast<int>(document.number("speed", defaults.speed));
    defaults.pitch = static_cast<int>(document.number("pitch", defaults.pitch));
    defaults.peak = document.number("peak", defaults.peak);
    std::vector<VoiceRecipe> recipes;
    for (const auto& entry : document.at("lines").items()) {
        // There is no "peak" here: loudness is set once for the whole file, so its lines match.
        entry.allowOnly({"name", "text", "voice", "speed", "pitch"});
        VoiceRecipe recipe = defaults;
        recipe.output = entry.at("name").string();
        recipe.text = entry.at("text").string();
        if (recipe.text.empty())
            entry.at("text").fail("a voice line needs words");
        recipe.voice = entry.string("voice", recipe.voice);
        recipe.speed = static_cast<int>(entry.number("speed", recipe.speed));
        recipe.pitch = static_cast<int>(entry.number("pitch", recipe.pitch));
        recipes.push_back(std::move(recipe));
    }
    return recipes;
}

}  // namespace assetgen
