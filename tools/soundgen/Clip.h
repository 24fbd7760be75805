#pragma once

#include <cstddef>
#include <vector>

#include "Biquad.h"
#include "Rng.h"

constexpr double Pi = 3.14159265358979323846;
constexpr double TwoPi = 2.0 * Pi;
// A decay "t60" is the time to fall by 60 dB; exp(-Ln1000 * t / t60) reaches 1/1000 at t60.
constexpr double Ln1000 = 6.907755278982137;

// A mono clip of floating-point samples in [-1, 1] at a fixed rate.
struct Clip {
    int rate = 44100;
    std::vector<double> data;

    Clip(int sampleRate, double seconds);

    std::size_t size() const { return data.size(); }
    double seconds() const { return static_cast<double>(data.size()) / rate; }
    double time(std::size_t i) const { return static_cast<double>(i) / rate; }
};

// One mode of a struck body: a decaying sine. `beat` splits it into two close modes a few hertz
// apart, the slow shimmer real bells and coins have.
struct Partial {
    double freq;
    double amp;
    double t60;
    double beat = 0.0;
};

// ---- building blocks ------------------------------------------------------------------------------

double dbToGain(double db);
// Exponential decay reaching -60 dB at t60.
double decay(double t, double t60);
// Raised-cosine ramp from 0 to 1 over `length`, 1 after.
double rampUp(double t, double length);

// A struck body: partials above the clip's Nyquist margin are dropped. Attack avoids a click.
Clip strike(int rate, const std::vector<Partial>& partials, double seconds, double attack = 0.0015);
// White noise shaped by a short attack and an exponential decay.
Clip noiseBurst(int rate, Rng& rng, double seconds, double attack, double t60);
// A sine whose pitch falls exponentially from `startHz` to `endHz` (kicks, thuds, knocks).
Clip thump(int rate, double startHz, double endHz, double sweepTime, double t60, double seconds,
           double attack = 0.002);

// ---- processing -----------------------------------------------------------------------------------

void filter(Clip& clip, Biquad biquad);
void scale(Clip& clip, double gain);
// Adds `src` at `atSeconds`, growing `dst` when it runs past the end.
void mix(Clip& dst, const Clip& src, double atSeconds, double gain = 1.0);
// Raised-cosine fades at both ends, so the first and last samples are zero.
void fadeEdges(Clip& clip, double fadeIn, double fadeOut);
// Cuts the tail below `floorDb` (relative to the peak) and fades the new end.
void trimTail(Clip& clip, double floorDb, double fadeOut);
// Scales so the peak sits at `peakDb` dBFS.
void normalise(Clip& clip, double peakDb);
double peakOf(const Clip& clip);
