/*
 * Synthesises short sounds as sample buffers and shapes them. Generators build a clip from sines
 * or noise under a rampUp attack and an exponential decay; mix then layers clips, and the
 * processing functions change one in place. Levels are relative to peakOf, so normalise belongs
 * after the steps that alter the peak.
 */
#include "Clip.h"

#include <algorithm>
#include <cmath>

namespace {
// Partials closer than this fraction of the rate to Nyquist would alias or sound harsh.
constexpr double PartialLimit = 0.45;
}  // namespace

Clip::Clip(int sampleRate, double seconds)
    : rate(sampleRate), data(static_cast<std::size_t>(std::max(0.0, seconds) * sampleRate + 0.5), 0.0) {}

double dbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}

double decay(double t, double t60) {
    return std::exp(-Ln1000 * t / t60);
}

double rampUp(double t, double length) {
    // Tested first, so a length of 0 gives 1 at t = 0 instead of dividing by zero.
    if (t >= length) return 1.0;
    if (t <= 0.0) return 0.0;
    return 0.5 - 0.5 * std::cos(Pi * t / length);
}

Clip strike(int rate, const std::vector<Partial>& partials, double seconds, double attack) {
    Clip out(rate, seconds);
    for (const Partial& p : partials) {
        const double top = p.freq + p.beat / 2.0;
        // The upper mode of the pair decides: at 44100 a partial reaching 19845 Hz is dropped
        // whole.
        if (top >= rate * PartialLimit) continue;
        const double wA = TwoPi * (p.freq - p.beat / 2.0) / rate;
        const double wB = TwoPi * top / rate;
        // Multiplying by k once per sample gives the same curve as decay() without an exp call
        // each time.
        const double k = std::exp(-Ln1000 / (p.t60 * rate));
        double env = p.amp;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double n = static_cast<double>(i);
            // A beat of 2.6 around 1870 Hz sounds 1868.7 and 1871.3 together, swelling 2.6 times a
            // second. The 0.5 keeps the pair within amp.
            const double tone = p.beat > 0.0 ? 0.5 * (std::sin(wA * n) + std::sin(wB * n)) : std::sin(wB * n);
            out.data[i] += tone * env * rampUp(out.time(i), attack);
            env *= k;
        }
    }
    return out;
}

Clip noiseBurst(int rate, Rng& rng, double seconds, double attack, double t60) {
    Clip out(rate, seconds);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = out.time(i);
        out.data[i] = rng.bipolar() * rampUp(t, attack) * decay(std::max(0.0, t - attack), t60);
    }
    return out;
}

Clip thump(int rate, double startHz, double endHz, double sweepTime, double t60, double seconds,
           double attack) {
    Clip out(rate, seconds);
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = out.time(i);
        const double f = endHz + (startHz - endHz) * std::exp(-t / sweepTime);
        // The phase is summed because the pitch moves; sin(TwoPi * f * t) would give the wrong
        // pitch during the sweep.
        phase += TwoPi * f / rate;
        out.data[i] = std::sin(phase) * rampUp(t, attack) * decay(t, t60);
    }
    return out;
}

// The filter is a copy, so the caller's own keeps its state.
void filter(Clip& clip, Biquad biquad) {
    for (double& s : clip.data)
        s = biquad.process(s);
}

void scale(Clip& clip, double gain) {
    for (double& s : clip.data)
        s *= gain;
}

void mix(Clip& dst, const Clip& src, double atSeconds, double gain) {
    // A negative time counts as 0. Rates are not converted, so both clips must share one.
    const auto start = static_cast<std::size_t>(std::max(0.0, atSeconds) * dst.rate + 0.5);
    if (dst.data.size() < start + src.size()) dst.data.resize(start + src.size(), 0.0);
    for (std::size_t i = 0; i < src.size(); ++i)
        dst.data[start + i] += src.data[i] * gain;
}

void fadeEdges(Clip& clip, double fadeIn, double fadeOut) {
    const std::size_t n = clip.size();
    for (std::size_t i = 0; i < n; ++i) {
        const double fromEnd = static_cast<double>(n - 1 - i) / clip.rate;
        clip.data[i] *= rampUp(clip.time(i), fadeIn) * rampUp(fromEnd, fadeOut);
    }
}

void trimTail(Clip& clip, double floorDb, double fadeOut) {
    const double floor = peakOf(clip) * dbToGain(floorDb);
    std::size_t last = clip.size();
    // In a silent clip the floor is 0 and nothing lies below it, so the clip keeps its length.
    while (last > 0 && std::abs(clip.data[last - 1]) < floor)
        --last;
    const auto fadeSamples = static_cast<std::size_t>(fadeOut * clip.rate);
    // Keeps fadeOut seconds past the last loud sample for the fade, but never lengthens the clip.
    clip.data.resize(std::min(clip.size(), last + fadeSamples));
    fadeEdges(clip, 0.0, fadeOut);
}

void normalise(Clip& clip, double peakDb) {
    const double peak = peakOf(clip);
    // Silence has no peak to scale and would divide by zero.
    if (peak <= 0.0) return;
    scale(clip, dbToGain(peakDb) / peak);
}

double peakOf(const Clip& clip) {
    double peak = 0.0;
    for (const double s : clip.data)
        peak = std::max(peak, std::abs(s));
    return peak;
}
