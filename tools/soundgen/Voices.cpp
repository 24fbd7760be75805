#include "Voices.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr int R = VoiceRate;
constexpr std::size_t FormantCount = 5;
constexpr double PeakDb = -7.0;  // voices carry; they sit under the checkout sounds

// Vocal-tract shape of an adult male: formant frequencies, bandwidths and peak levels (dB against
// the strongest). Levels are set directly (a parallel synthesiser) so the spectrum's balance up to
// 8 kHz is what we ask for, not what a short cascade happens to leave.
struct Shape {
    std::array<double, FormantCount> freq;
    std::array<double, FormantCount> bandwidth;
    std::array<double, FormantCount> level;
};

// Lips closed, "mm": a strong low murmur, everything above it faint.
constexpr Shape Murmur{{270, 1100, 2300, 3300, 4300}, {70, 200, 300, 400, 500}, {0, -20, -28, -32, -40}};
constexpr Shape VowelO{{480, 850, 2450, 3300, 4300}, {70, 90, 140, 200, 300}, {0, -3, -26, -32, -38}};
constexpr Shape VowelE{{520, 1850, 2550, 3400, 4300}, {70, 100, 150, 200, 300}, {0, -12, -16, -24, -32}};
constexpr Shape VowelI{{340, 2250, 2900, 3500, 4400}, {60, 100, 160, 220, 300}, {0, -18, -16, -22, -30}};
constexpr Shape VowelUh{{640, 1190, 2390, 3350, 4300}, {80, 100, 150, 200, 300}, {0, -5, -22, -28, -34}};

// One point of the performance; values are blended linearly between points.
struct Key {
    double t;        // seconds
    double pitch;    // times the speaker's base pitch
    double voicing;  // glottal source level
    double breath;   // aspiration level
    Shape shape;
};

struct Voice {
    double baseHz;
    double formantScale;  // shorter vocal tract: higher formants
    double openQuotient;  // share of the glottal cycle the folds are open
    double breathiness;   // aspiration riding on the voicing
    double tilt;          // source low-pass: higher is softer
};

constexpr Voice MaleVoice{112.0, 1.0, 0.55, 0.04, 0.3};
constexpr Voice FemaleVoice{215.0, 1.17, 0.68, 0.09, 0.5};

double lerp(double a, double b, double u) {
    return a + (b - a) * u;
}

Key blend(const std::vector<Key>& keys, double t) {
    if (t <= keys.front().t) return keys.front();
    for (std::size_t k = 1; k < keys.size(); ++k) {
        const Key& a = keys[k - 1];
        const Key& b = keys[k];
        if (t >= b.t) continue;
        const double u = (t - a.t) / (b.t - a.t);
        Key out{t, lerp(a.pitch, b.pitch, u), lerp(a.voicing, b.voicing, u), lerp(a.breath, b.breath, u),
                a.shape};
        for (std::size_t f = 0; f < FormantCount; ++f) {
            out.shape.freq[f] = lerp(a.shape.freq[f], b.shape.freq[f], u);
            out.shape.bandwidth[f] = lerp(a.shape.bandwidth[f], b.shape.bandwidth[f], u);
            out.shape.level[f] = lerp(a.shape.level[f], b.shape.level[f], u);
        }
        return out;
    }
    return keys.back();
}

// Two-pole (all-pole) resonator scaled to unity gain at its centre: above the formant it falls at
// 12 dB per octave, so formants summed in parallel do not fill each other's valleys with skirts.
class Resonator {
public:
    void tune(double freq, double bandwidth) {
        c_ = -std::exp(-TwoPi * bandwidth / R);
        b_ = 2.0 * std::exp(-Pi * bandwidth / R) * std::cos(TwoPi * freq / R);
        const double w = TwoPi * freq / R;
        // |1 - b e^-jw - c e^-2jw| at the centre
        const double re = 1.0 - b_ * std::cos(w) - c_ * std::cos(2.0 * w);
        const double im = b_ * std::sin(w) + c_ * std::sin(2.0 * w);
        a_ = std::sqrt(re * re + im * im);
    }
    double process(double x) {
        const double y = a_ * x + b_ * y1_ + c_ * y2_;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    double a_ = 1.0, b_ = 0.0, c_ = 0.0, y1_ = 0.0, y2_ = 0.0;
};

// Renders a performance. `pressed` < 1 shortens the open phase: a tenser, more irritated voice.
Clip speak(const Voice& voice, const std::vector<Key>& keys, double pressed, Rng& rng) {
    constexpr double AspirationGain = 0.35;
    constexpr double MaxFormantHz = 9000.0;
    constexpr double DifferenceGain = 8.0;
    Clip out(R, keys.back().t);
    std::array<Resonator, FormantCount> tract;
    const double openQuotient = voice.openQuotient * pressed;
    double phase = 0.0;
    double jitter = 1.0;
    double shimmer = 1.0;
    double source = 0.0;
    double previousSource = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = out.time(i);
        const Key k = blend(keys, t);
        const double vibrato = 1.0 + 0.005 * std::sin(TwoPi * 5.3 * t);
        phase += voice.baseHz * k.pitch * vibrato * jitter / R;
        if (phase >= 1.0) {  // a new glottal cycle: small cycle-to-cycle irregularity, as in real voices
            phase -= 1.0;
            jitter = 1.0 + 0.008 * rng.bipolar();
            shimmer = 1.0 + 0.05 * rng.bipolar();
        }
        // Derivative of the glottal flow u = x^2 (1 - x) over the open phase (radiation included);
        // the sharp return at closure is what excites the tract.
        const bool open = phase < openQuotient;
        const double x = phase / openQuotient;
        const double pulse = open ? (2.0 * x - 3.0 * x * x) : 0.0;
        source += (1.0 - voice.tilt) * (pulse * shimmer * k.voicing - source);
        const double aspiration =
            rng.bipolar() * (k.breath + voice.breathiness * k.voicing * (open ? 1.0 : 0.25)) * AspirationGain;
        // F1 is driven by the source itself; the higher formants by its difference, which is about
        // flat, so their low skirts add no rumble and the levels below are the levels that come out.
        const double low = source + aspiration;
        const double flat = (source - previousSource) * DifferenceGain + aspiration;
        previousSource = source;

        double y = 0.0;
        for (std::size_t f = 0; f < FormantCount; ++f) {
            const double freq = std::min(k.shape.freq[f] * voice.formantScale, MaxFormantHz);
            const double bandwidth = k.shape.bandwidth[f] * voice.formantScale;
            tract[f].tune(freq, bandwidth);
            // Alternating signs keep the valleys between neighbouring formants.
            const double sign = f % 2 == 0 ? 1.0 : -1.0;
            y += sign * dbToGain(k.shape.level[f]) * tract[f].process(f == 0 ? low : flat);
        }
        out.data[i] = y;
    }
    return out;
}

// Adds a short band of noise: a consonant's release.
void burst(Clip& clip, Rng& rng, double at, double seconds, double t60, double centreHz, double q,
           double gain) {
    constexpr double TopHz = 4000.0;  // a consonant's noise is shaped by the mouth, never hiss up to 20 kHz
    Clip noise = noiseBurst(R, rng, seconds, 0.005, t60);
    filter(noise, Biquad::bandpass(R, centreHz, q));
    filter(noise, Biquad::lowpass(R, TopHz, 0.7));
    filter(noise, Biquad::lowpass(R, TopHz, 0.7));
    mix(clip, noise, at, gain);
}

std::vector<Key> mmHm() {
    return {
        {0.00, 1.00, 0.0, 0.00, Murmur},  {0.03, 1.02, 0.9, 0.02, Murmur}, {0.15, 0.97, 0.85, 0.02, Murmur},
        {0.19, 0.95, 0.15, 0.12, Murmur},  // the break between the syllables, with a little breath
        {0.23, 1.05, 0.2, 0.25, Murmur},  {0.27, 1.25, 1.0, 0.04, Murmur}, {0.42, 1.40, 0.9, 0.03, Murmur},
        {0.52, 1.42, 0.0, 0.05, Murmur},  {0.56, 1.40, 0.0, 0.0, Murmur},
    };
}

std::vector<Key> okay() {
    return {
        {0.00, 1.05, 0.0, 0.0, VowelO},  {0.03, 1.08, 0.9, 0.03, VowelO},  {0.14, 1.10, 0.8, 0.03, VowelO},
        {0.17, 1.10, 0.0, 0.0, VowelO},  // the tongue closes for the k
        {0.22, 1.30, 0.0, 0.0, VowelE},  {0.222, 1.30, 0.0, 0.4, VowelE},  {0.26, 1.32, 0.2, 0.2, VowelE},
        {0.29, 1.30, 1.0, 0.03, VowelE}, {0.45, 1.05, 0.85, 0.03, VowelI}, {0.56, 0.95, 0.0, 0.02, VowelI},
        {0.58, 0.95, 0.0, 0.0, VowelI},
    };
}

std::vector<Key> huh() {
    return {
        {0.00, 0.95, 0.0, 0.0, VowelUh},  {0.02, 0.95, 0.0, 0.8, VowelUh},   {0.08, 0.95, 0.3, 0.5, VowelUh},
        {0.11, 1.00, 1.0, 0.06, VowelUh}, {0.30, 1.45, 0.95, 0.05, VowelUh}, {0.40, 1.65, 0.5, 0.08, VowelUh},
        {0.46, 1.70, 0.0, 0.1, VowelUh},  {0.50, 1.70, 0.0, 0.0, VowelUh},
    };
}

std::vector<Key> hmph() {
    return {
        {0.00, 1.15, 0.0, 0.0, Murmur},   {0.02, 1.15, 0.0, 0.3, Murmur}, {0.06, 1.20, 1.0, 0.05, Murmur},
        {0.22, 0.95, 0.95, 0.04, Murmur}, {0.27, 0.85, 0.0, 0.0, Murmur}, {0.45, 0.85, 0.0, 0.0, Murmur},
    };
}

}  // namespace

Clip makeReaction(Speaker speaker, Reaction reaction, Rng& rng) {
    const Voice& voice = speaker == Speaker::Male ? MaleVoice : FemaleVoice;
    Clip out(R, 0.0);
    switch (reaction) {
        case Reaction::MmHm:
            out = speak(voice, mmHm(), 1.0, rng);
            break;
        case Reaction::Okay:
            out = speak(voice, okay(), 1.0, rng);
            burst(out, rng, 0.22, 0.03, 0.015, 2000.0 * voice.formantScale, 1.5, 0.25);  // the k's release
            break;
        case Reaction::Huh:
            out = speak(voice, huh(), 0.85, rng);
            break;
        case Reaction::Hmph:
            out = speak(voice, hmph(), 0.8, rng);
            burst(out, rng, 0.275, 0.12, 0.08, 800.0 * voice.formantScale, 0.8,
                  0.35);  // the puff through the nose
            break;
    }
    filter(out, Biquad::highpass(R, 60.0, 0.7));
    fadeEdges(out, 0.005, 0.02);
    normalise(out, PeakDb);
    return out;
}
