/*
 * Renders a recipe to mono float samples at kSampleRate. renderSound() sizes the buffer,
 * renderLayer() adds each layer into it, and normalise() then scales the finished mix once, which
 * keeps the layers' loudness relative to each other. The noise, filter and envelope objects carry
 * state from sample to sample, so each layer gets fresh ones and advances them once per sample, in
 * order.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A small PCG generator: the same seed gives the same noise on every machine.
class Noise {
public:
    // The multiplier spreads neighbouring seeds such as 1 and 2 far apart in the 64-bit state.
    explicit Noise(uint32_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}

    double next()
    {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        const uint32_t xorshifted = static_cast<uint32_t>(((state_ >> 18u) ^ state_) >> 27u);
        const uint32_t rot = static_cast<uint32_t>(state_ >> 59u);
        // A rotation to the right. The mask keeps the left shift at 0 when rot is 0, where a shift
        // by 32 would be undefined.
        const uint32_t value = (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
        // Maps the 32-bit range to [-1, 1): 0 gives -1 and 2147483648 gives 0.
        return value / 2147483648.0 - 1.0;
    }

private:
    uint64_t state_;
};

// Zero-delay-feedback state-variable filter: stays stable while its cutoff sweeps.
class SweptFilter {
public:
    explicit SweptFilter(const FilterSweep& spec) : spec_(spec) {}

    // Call once per sample, in order: ic1_ and ic2_ remember the signal so far.
    double process(double input, double cutoff)
    {
        if (spec_.kind == FilterSweep::Kind::None)
            return input;
        if (cutoff != cutoff_) {  // the coefficients cost a tangent; most filters never sweep
            cutoff_ = cutoff;
            // The tangent runs off to infinity at half the sample rate, so the cutoff is held to
            // 19845 Hz at most.
            const double g = std::tan(kPi * std::min(cutoff, kSampleRate * 0.45) / kSampleRate);
            // A higher q means less damping and a stronger resonance at the cutoff.
            k_ = 1 / spec_.q;
            a1_ = 1 / (1 + g * (g + k_));
            a2_ = g * a1_;
            a3_ = g * a2_;
        }
        const double k = k_, a1 = a1_, a2 = a2_, a3 = a3_;
        const double v3 = input - ic2_;
        const double v1 = a1 * ic1_ + a2 * v3;
        const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
        ic1_ = 2 * v1 - ic1_;
        ic2_ = 2 * v2 - ic2_;
        switch (spec_.kind) {
        case FilterSweep::Kind::Lowpass: return v2;
        case FilterSweep::Kind::Bandpass: return v1;
        case FilterSweep::Kind::Highpass: return input - k * v1 - v2;
        case FilterSweep::Kind::None: break;
        }
        return input;
    }

private:
    FilterSweep spec_;
    double ic1_ = 0, ic2_ = 0;
    // No real cutoff is -1, so the first sample computes the coefficients.
    double cutoff_ = -1, k_ = 0, a1_ = 0, a2_ = 0, a3_ = 0;
};

double oscillator(Wave wave, double phase)  // phase in cycles, [0, 1)
{
    switch (wave) {
    case Wave::Sine: return std::sin(2 * kPi * phase);
    case Wave::Triangle: return phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
    // At 0.7 the square has about the same RMS level as a full sine, 0.707.
    case Wave::Square: return phase < 0.5 ? 0.7 : -0.7;
    case Wave::Saw: return 2 * phase - 1;
    case Wave::Noise: break;
    }
    return 0;
}

// The envelope, advanced one sample at a time: the decay is a multiplication, not an exponential.
class EnvelopeRun {
public:
    // After the decay time the distance to the sustain level has shrunk to e^-4, about 2 percent.
    // A decay of 0 gives a step of 0, so the level drops to sustain after one full sample.
    EnvelopeRun(const Envelope& env, double duration)
        : env_(env), duration_(duration), fallStep_(env.decay > 0 ? std::exp(-4.0 / (env.decay * kSampleRate)) : 0)
    {
    }

    // The decay advances per call while attack and release follow t, so calls must come one sample
    // apart.
    double next(double t)
    {
        if (t < duration_) {
            // A note shorter than its attack releases from the level it reached: about half for
            // 0.05 s of a 0.1 s attack.
            held_ = t < env_.attack ? t / env_.attack : env_.sustain + (1 - env_.sustain) * fall_;
            if (t >= env_.attack)
                fall_ *= fallStep_;
            return held_;
        }
        if (env_.release <= 0)
            return 0;
        const double released = (t - duration_) / env_.release;
        // The squared fade is down to a quarter of the held level halfway through the release.
        return released >= 1 ? 0 : held_ * (1 - released) * (1 - released);
    }

private:
    Envelope env_;
    double duration_;
    double fallStep_;
    double fall_ = 1;
    double held_ = 0;  // the level when the note let go, which the release fades from
};

// Both ends must be above 0. From 440 to 880 the midpoint is about 622, and the clamp holds the
// end value through the release.
double interpolate(double from, double to, double progress)
{
    // Exponential, so a glide sounds even across octaves.
    return from * std::pow(to / from, std::clamp(progress, 0.0, 1.0));
}

void renderLayer(const SoundLayer& layer, std::vector<float>& out, bool loops)
{
    const size_t total = out.size();
    const double span = layer.duration + std::max(0.0, layer.envelope.release);
    const auto start = static_cast<long>(std::lround(layer.at * kSampleRate));
    const auto count = static_cast<long>(std::ceil(span * kSampleRate));
    Noise noise(layer.seed);
    SweptFilter filter(layer.filter);
    EnvelopeRun envelope(layer.envelope, layer.duration);
    std::vector<double> phases(layer.partials.size(), 0.0);
    // Each partial's extra fade, advanced by one multiplication per sample.
    std::vector<double> fades(layer.partials.size(), 1.0), fadeSteps;
    // Ratios up to 1 do not fade. With damp 2, a partial at ratio 3 fades as e^(-4t), t in
    // seconds.
    for (const auto& [ratio, gain] : layer.partials)
        fadeSteps.push_back(std::exp(-layer.damp * std::max(0.0, ratio - 1) / kSampleRate));
    const bool glides = layer.freqFrom != layer.freqTo;
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double progress = layer.duration > 0 ? t / layer.duration : 1;
        double freq = glides ? interpolate(layer.freqFrom, layer.freqTo, progress) : layer.freqFrom;
        if (layer.vibratoDepth > 0)
            freq *= 1 + layer.vibratoDepth * std::sin(2 * kPi * layer.vibratoRate * t);
        double value = 0;
        // Noise has no pitch, so frequency, partials and damp do not affect it.
        if (layer.wave == Wave::Noise) {
            value = noise.next();
        } else {
            for (size_t p = 0; p < layer.partials.size(); ++p) {
                const auto [ratio, gain] = layer.partials[p];
                value += gain * fades[p] * oscillator(layer.wave, phases[p]);
                fades[p] *= fadeSteps[p];
                // Phase is accumulated, not computed from t, so a gliding or wavering frequency
                // causes no jumps in the wave.
                phases[p] += freq * ratio / kSampleRate;
                phases[p] -= std::floor(phases[p]);
            }
        }
        const double cutoff = layer.filter.from == layer.filter.to ? layer.filter.from
                                                                   : interpolate(layer.filter.from, layer.filter.to, progress);
        value = filter.process(value, cutoff) * envelope.next(t) * layer.gain;
        long index = start + i;
        // A note at 0.9 s that sounds for 0.3 s in a 1 s loop puts its last 0.2 s over the start.
        // Without a loop it is cut at the end.
        if (loops)
            index %= static_cast<long>(total);
        else if (index >= static_cast<long>(total))
            break;
        out[static_cast<size_t>(index)] += static_cast<float>(value);
    }
}

}  // namespace

void normalise(std::vector<float>& samples, double peak, bool loops)
{
    float loudest = 0;
    for (float s : samples)
        loudest = std::max(loudest, std::fabs(s));
    // Silence is left alone, as there is nothing to scale and the division would be by zero. Quiet
    // mixes are raised to the peak, not only loud ones lowered.
    if (loudest > 0) {
        const auto factor = static_cast<float>(peak / loudest);
        for (float& s : samples)
            s *= factor;
    }
    // Fading the ends of a loop would leave a dip at the seam.
    if (loops)
        return;
    // That is 88 samples at each end, or half of a shorter sound, so the two fades never overlap.
    const size_t fade = std::min<size_t>(samples.size() / 2, kSampleRate / 500);  // 2 ms
    for (size_t i = 0; i < fade; ++i) {
        const auto gain = static_cast<float>(i) / fade;
        samples[i] *= gain;
        samples[samples.size() - 1 - i] *= gain;
    }
}

std::vector<float> renderSound(const SoundRecipe& recipe)
{
    double length = recipe.length;
    if (length <= 0) {
        for (const auto& layer : recipe.layers)
            length = std::max(length, layer.at + layer.duration + std::max(0.0, layer.envelope.release));
    }
    // At least one sample, so the wrap-around in renderLayer() never takes a remainder by zero.
    std::vector<float> samples(std::max<size_t>(1, static_cast<size_t>(std::ceil(length * kSampleRate))), 0.0f);
    for (const auto& layer : recipe.layers)
        renderLayer(layer, samples, recipe.loop);
    normalise(samples, recipe.peak, recipe.loop);
    return samples;
}

}  // namespace assetgen
