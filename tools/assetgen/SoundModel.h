#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace assetgen {

constexpr int kSampleRate = 44100;

enum class Wave { Sine, Triangle, Square, Saw, Noise };

struct Envelope {
    double attack = 0.005;
    double decay = 0.2;    // time to fall (nearly all the way) to the sustain level
    double sustain = 0;
    double release = 0.05;  // after the note's duration
};

struct FilterSweep {
    enum class Kind { None, Lowpass, Highpass, Bandpass };
    Kind kind = Kind::None;
    double from = 1000, to = 1000;  // cutoff in Hz, swept over the note's duration
    double q = 0.7;
};

// One voice of a sound: an oscillator (or noise) through an envelope and a filter.
struct SoundLayer {
    Wave wave = Wave::Sine;
    double freqFrom = 440, freqTo = 440;  // glides exponentially over the duration
    double at = 0, duration = 0.1;
    Envelope envelope;
    double gain = 1;
    FilterSweep filter;
    std::vector<std::pair<double, double>> partials{{1, 1}};  // (frequency ratio, gain)
    double damp = 0;  // higher partials fade this much faster per ratio step (bells, chimes)
    double vibratoRate = 0, vibratoDepth = 0;  // Hz, fraction of the frequency
    uint32_t seed = 1;
};

struct SoundRecipe {
    std::string output;
    double length = 0;  // seconds; 0 = until the last layer has faded
    bool loop = false;  // tails past the end wrap to the start, so the file loops without a seam
    double peak = 0.7;  // the loudest sample after normalising
    std::vector<SoundLayer> layers;
};

struct VoiceRecipe {
    std::string output;
    std::string text;
    std::string voice = "en-us+f3";
    int speed = 150;  // words per minute
    int pitch = 70;   // 0..99
    double peak = 0.8;
};

}  // namespace assetgen
