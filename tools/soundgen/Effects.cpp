#include "Effects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr int R = EffectRate;
constexpr double TailFloorDb = -60.0;  // tails below this (relative to the peak) are cut
constexpr double EndFade = 0.02;
constexpr double StartFade = 0.001;

// Every effect ends the same way: no silent tail, no click at either end, a set peak level.
Clip finish(Clip clip, double peakDb) {
    filter(clip, Biquad::highpass(R, 30.0, 0.7));  // no DC or sub-bass thump on small speakers
    trimTail(clip, TailFloorDb, EndFade);
    fadeEdges(clip, StartFade, EndFade);
    normalise(clip, peakDb);
    return clip;
}

Clip filtered(Clip clip, Biquad biquad) {
    filter(clip, biquad);
    return clip;
}

// Friction noise with random crackles whose density moves from start to end: tape letting go,
// a carton or a bag rustling.
Clip crackle(Rng& rng, double seconds, double densityStart, double densityEnd, double grainT60, double hiss) {
    Clip out(R, seconds);
    const double grainKeep = std::exp(-Ln1000 / (grainT60 * R));
    double grain = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double density = densityStart + (densityEnd - densityStart) * out.time(i) / seconds;
        if (rng.uniform() < density / R) grain = std::max(grain, rng.range(0.4, 1.0));
        grain *= grainKeep;
        out.data[i] = rng.bipolar() * (hiss + grain);
    }
    return out;
}

// Raised-cosine in and out over a span, applied in place.
void window(Clip& clip, double fadeIn, double fadeOut) {
    const double length = clip.seconds();
    for (std::size_t i = 0; i < clip.size(); ++i) {
        const double t = clip.time(i);
        clip.data[i] *= rampUp(t, fadeIn) * rampUp(length - t, fadeOut);
    }
}

// A carton hitting something: a low knock of its walls, the air it pushes out, and the board's slap.
Clip cardboardThud(Rng& rng, double lowHz, double bodyT60) {
    Clip out(R, 0.45);
    mix(out, thump(R, lowHz * 1.6, lowHz, 0.02, bodyT60, 0.45, 0.003), 0.0, 0.8);
    mix(out, filtered(noiseBurst(R, rng, 0.3, 0.002, 0.07), Biquad::lowpass(R, 450.0, 0.7)), 0.0, 2.2);
    mix(out, filtered(noiseBurst(R, rng, 0.1, 0.001, 0.03), Biquad::bandpass(R, 1100.0, 0.9)), 0.0, 0.9);
    return out;
}

// A hard little click: two stiff modes and a grain of noise.
Clip tick(Rng& rng, double lowHz, double highHz, double t60) {
    Clip out = strike(R, {{lowHz, 1.0, t60}, {highHz, 0.6, t60 * 0.7}}, t60 * 1.5, 0.0004);
    mix(out, filtered(noiseBurst(R, rng, 0.004, 0.0003, 0.002), Biquad::highpass(R, 2000.0, 0.7)), 0.0, 0.6);
    return out;
}

// Small hemispherical bell modes (1 : 2.61 : 4.89 : 7.63), each split into a slowly beating pair.
Clip smallBell(double baseHz, double t60, double seconds) {
    return strike(R,
                  {{baseHz, 1.0, t60, 2.2},
                   {baseHz * 2.61, 0.45, t60 * 0.55, 3.7},
                   {baseHz * 4.89, 0.22, t60 * 0.3},
                   {baseHz * 7.63, 0.1, t60 * 0.18}},
                  seconds, 0.0008);
}

// A soft wooden clack (a sign, a product on a shelf).
Clip woodClack(Rng& rng, double baseHz) {
    Clip out =
        strike(R, {{baseHz, 1.0, 0.06}, {baseHz * 2.26, 0.6, 0.04}, {baseHz * 3.6, 0.4, 0.025}}, 0.1, 0.0005);
    mix(out, filtered(noiseBurst(R, rng, 0.05, 0.0004, 0.02), Biquad::bandpass(R, baseHz * 1.8, 1.5)), 0.0,
        1.2);
    return out;
}

// A tone built from its first harmonics with a gliding pitch and a gentle on/off shape.
Clip glideTone(double startHz, double endHz, double seconds, bool oddOnly, double topHz) {
    Clip out(R, seconds);
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = out.time(i);
        const double f = startHz + (endHz - startHz) * t / seconds;
        phase += TwoPi * f / R;
        double x = 0.0;
        for (int h = 1; h * startHz < topHz; h += oddOnly ? 2 : 1)
            x += std::sin(h * phase) / h;
        out.data[i] = x * rampUp(t, 0.005) * rampUp(seconds - t, 0.018);
    }
    return out;
}

double noteHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

}  // namespace

// ---- cartons and rubbish --------------------------------------------------------------------------

Clip makeBoxOpen(Rng& rng) {
    Clip out(R, 1.0);
    // Packing tape tearing off: crackles speeding up while the band of the noise rises.
    constexpr double RipLength = 0.38;
    Clip rip = crackle(rng, RipLength, 70.0, 320.0, 0.003, 0.35);
    Biquad band;
    constexpr std::size_t RetuneEvery = 32;
    for (std::size_t i = 0; i < rip.size(); ++i) {
        const double t = rip.time(i);
        if (i % RetuneEvery == 0) band.setBandpass(R, 1400.0 + 2600.0 * t / RipLength, 1.1);
        rip.data[i] = band.process(rip.data[i]);
    }
    filter(rip, Biquad::highpass(R, 500.0, 0.7));
    window(rip, 0.03, 0.05);
    mix(out, rip, 0.01, 1.0);
    // The flaps fold back and slap the carton's sides.
    mix(out, cardboardThud(rng, 95.0, 0.16), 0.46, 0.8);
    mix(out, cardboardThud(rng, 105.0, 0.12), 0.58, 0.55);
    return finish(std::move(out), -3.0);
}

Clip makeBoxPickUp(Rng& rng) {
    Clip out(R, 0.5);
    Clip rustle = crackle(rng, 0.32, 120.0, 40.0, 0.006, 0.5);
    filter(rustle, Biquad::bandpass(R, 2000.0, 0.8));
    for (std::size_t i = 0; i < rustle.size(); ++i) {
        const double t = rustle.time(i);
        rustle.data[i] *= rampUp(t, 0.04) * decay(t, 0.35);
    }
    mix(out, rustle, 0.0, 1.0);
    mix(out, cardboardThud(rng, 120.0, 0.08), 0.03, 0.5);
    return finish(std::move(out), -6.0);
}

Clip makeBoxLand(Rng& rng) {
    Clip out(R, 0.7);
    mix(out, cardboardThud(rng, 70.0, 0.25), 0.005, 1.0);
    mix(out, thump(R, 90.0, 50.0, 0.03, 0.22, 0.4), 0.005, 0.6);  // the weight of what is inside
    mix(out, cardboardThud(rng, 85.0, 0.08), 0.125, 0.3);         // a small rebound
    constexpr int ContentsShifting = 4;
    for (int k = 0; k < ContentsShifting; ++k) {
        Clip knock = filtered(noiseBurst(R, rng, 0.04, 0.001, 0.02),
                              Biquad::bandpass(R, rng.range(700.0, 1500.0), 2.5));
        mix(out, knock, 0.02 + rng.range(0.0, 0.12), 0.3);
    }
    return finish(std::move(out), -3.0);
}

Clip makeBoxIntoBin(Rng& rng) {
    Clip out(R, 1.1);
    mix(out, cardboardThud(rng, 90.0, 0.12), 0.005, 0.9);
    // The bin's thin walls ring briefly under the hit.
    const Clip shell = strike(R,
                              {{185.0, 0.35, 0.35},
                               {412.0, 0.25, 0.3},
                               {694.0, 0.2, 0.22},
                               {1131.0, 0.12, 0.15},
                               {1650.0, 0.08, 0.1}},
                              0.5, 0.002);
    mix(out, shell, 0.005, 0.8);
    // The lid and loose parts rattle, dying away.
    constexpr int Rattles = 8;
    double at = 0.03;
    for (int k = 0; k < Rattles; ++k) {
        at += rng.range(0.025, 0.07);
        const double base = rng.range(1400.0, 2600.0);
        Clip clink = strike(R,
                            {{base, 1.0, 0.08},
                             {base * 1.47, 0.6, 0.06},
                             {base * 2.09, 0.4, 0.045},
                             {base * 2.56, 0.25, 0.03}},
                            0.12, 0.0005);
        mix(out, clink, at, 0.22 * std::exp(-0.3 * k));
    }
    mix(out, cardboardThud(rng, 100.0, 0.07), 0.09, 0.35);  // the carton settling
    return finish(std::move(out), -3.0);
}

Clip makeRubbishThrow(Rng& rng) {
    Clip out(R, 1.0);
    // The bag swung out: a crisp plastic rustle.
    constexpr double BagLength = 0.3;
    Clip bag = crackle(rng, BagLength, 150.0, 260.0, 0.002, 0.25);
    filter(bag, Biquad::highpass(R, 2200.0, 0.7));
    filter(bag, Biquad::bandpass(R, 3800.0, 0.7));
    window(bag, 0.06, 0.08);
    mix(out, bag, 0.0, 1.0);
    // It lands: a soft thump, then a clatter of cans and plastic.
    constexpr double Landing = 0.3;
    mix(out, cardboardThud(rng, 110.0, 0.06), Landing, 0.35);
    constexpr int Bits = 7;
    for (int k = 0; k < Bits; ++k) {
        const double at = Landing + rng.range(0.0, 0.3);
        const double gain = 0.3 * rng.range(0.5, 1.0);
        if (rng.uniform() < 0.5) {
            const double base = rng.range(900.0, 1800.0);
            mix(out,
                strike(R, {{base, 1.0, 0.05}, {base * 2.3, 0.6, 0.04}, {base * 3.9, 0.3, 0.03}}, 0.08,
                       0.0005),
                at, gain);
        } else {
            Clip plastic = noiseBurst(R, rng, 0.06, 0.0005, 0.03);
            filter(plastic, Biquad::bandpass(R, rng.range(1000.0, 3000.0), 3.0));
            mix(out, plastic, at, gain * 2.0);
        }
    }
    return finish(std::move(out), -4.0);
}

// ---- checkout -------------------------------------------------------------------------------------

Clip makeScannerBeep(Rng&) {
    constexpr double BeepHz = 2600.0;
    constexpr double BeepLength = 0.15;
    Clip out(R, 0.17);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = out.time(i);
        if (t >= BeepLength) break;
        const double env = rampUp(t, 0.003) * rampUp(BeepLength - t, 0.012);
        out.data[i] = env * (std::sin(TwoPi * BeepHz * t) + 0.1 * std::sin(TwoPi * 3.0 * BeepHz * t));
    }
    return finish(std::move(out), -10.0);  // a pure tone near 2.6 kHz is loud for its peak: kept low
}

Clip makeCashDrawer(Rng& rng) {
    Clip out(R, 1.5);
    mix(out, tick(rng, 1300.0, 3100.0, 0.02), 0.0, 0.5);  // the release lever
    mix(out, smallBell(1680.0, 1.3, 1.4), 0.025, 0.8);    // the drawer bell
    // The drawer rolling out: runner rumble with ticks that slow down as it runs out.
    constexpr double SlideLength = 0.3;
    Clip slide = filtered(noiseBurst(R, rng, SlideLength, 0.02, 1.0), Biquad::lowpass(R, 900.0, 0.8));
    scale(slide, 1.5);
    double tickAt = 0.01;
    double spacing = 0.012;
    while (tickAt < SlideLength - 0.02) {
        mix(slide, tick(rng, 2200.0, 3900.0, 0.008), tickAt, 0.15);
        tickAt += spacing;
        spacing *= 1.12;
    }
    window(slide, 0.03, 0.05);
    mix(out, slide, 0.05, 0.6);
    // Hitting its stop.
    constexpr double Stop = 0.35;
    mix(out, thump(R, 180.0, 110.0, 0.01, 0.08, 0.2), Stop, 0.6);
    mix(out, strike(R, {{620.0, 0.5, 0.12}, {1370.0, 0.3, 0.09}, {2250.0, 0.2, 0.06}}, 0.2, 0.0005), Stop,
        0.6);
    mix(out, filtered(noiseBurst(R, rng, 0.05, 0.0005, 0.02), Biquad::lowpass(R, 2000.0, 0.7)), Stop, 0.6);
    return finish(std::move(out), -3.0);
}

namespace {

// A coin: the modes of a thin disc (inharmonic, beating slightly), very high and bright.
Clip coinStrike(Rng& rng, double baseHz, double lengthScale) {
    static constexpr std::array<double, 8> Ratios{1.0, 1.59, 2.14, 2.30, 2.65, 2.92, 3.16, 3.50};
    static constexpr std::array<double, 8> Amps{1.0, 0.8, 0.55, 0.5, 0.4, 0.3, 0.25, 0.2};
    static constexpr std::array<double, 8> T60s{0.9, 0.7, 0.55, 0.5, 0.4, 0.35, 0.3, 0.25};
    std::vector<Partial> partials;
    for (std::size_t k = 0; k < Ratios.size(); ++k) {
        partials.push_back(
            {baseHz * Ratios[k], Amps[k] * rng.range(0.7, 1.1), T60s[k] * lengthScale, rng.range(0.0, 6.0)});
    }
    Clip out = strike(R, partials, 0.9 * lengthScale + 0.05, 0.0004);
    mix(out, filtered(noiseBurst(R, rng, 0.004, 0.0002, 0.002), Biquad::highpass(R, 4000.0, 0.7)), 0.0, 0.5);
    return out;
}

// The snap of a banknote: a very fast burst of bright noise with a papery resonance.
Clip paperSnap(Rng& rng, double t60, double centreHz) {
    Clip raw = noiseBurst(R, rng, t60 * 1.5, 0.0006, t60);
    Clip out = filtered(raw, Biquad::highpass(R, 1800.0, 0.7));
    mix(out, filtered(raw, Biquad::bandpass(R, centreHz, 0.9)), 0.0, 0.8);
    mix(out, filtered(raw, Biquad::bandpass(R, 600.0, 1.0)), 0.0, 0.3);  // the body of the note
    return out;
}

// A low, slightly rough buzz: two detuned saw-like tones, darkened.
Clip buzz(double freq, double seconds) {
    Clip out = glideTone(freq, freq, seconds, false, 3000.0);
    mix(out, glideTone(freq * 1.02, freq * 1.02, seconds, false, 3000.0), 0.0, 0.8);
    filter(out, Biquad::lowpass(R, 1800.0, 0.7));
    return out;
}

// A soft chime note: a nearly harmonic struck tone.
Clip chimeNote(double freq, double t60) {
    return strike(R,
                  {{freq, 1.0, t60},
                   {freq * 2.0, 0.22, t60 * 0.5},
                   {freq * 3.0, 0.07, t60 * 0.3},
                   {freq * 4.16, 0.05, t60 * 0.2}},
                  t60 + 0.1, 0.002);
}

}  // namespace

Clip makeCoin(Rng& rng) {
    Clip out(R, 0.9);
    mix(out, coinStrike(rng, 3300.0, 0.6), 0.0, 1.0);
    mix(out, coinStrike(rng, 3650.0, 0.45), 0.075, 0.65);  // it knocks the coin beside it
    mix(out, coinStrike(rng, 3300.0, 0.25), 0.13, 0.3);    // and settles
    return finish(std::move(out), -4.0);
}

Clip makeBanknote(Rng& rng) {
    Clip out(R, 0.4);
    mix(out, paperSnap(rng, 0.03, 4200.0), 0.0, 1.0);
    double at = 0.03;
    for (int k = 0; k < 4; ++k) {  // the note flutters
        at += rng.range(0.018, 0.03);
        mix(out, paperSnap(rng, 0.012, rng.range(3000.0, 6000.0)), at, 0.35 * std::pow(0.7, k));
    }
    mix(out, paperSnap(rng, 0.025, 3600.0), 0.16, 0.6);  // and is laid down with a second flick
    return finish(std::move(out), -5.0);
}

Clip makeChangeShort(Rng&) {
    constexpr double BuzzHz = 150.0;
    Clip out(R, 0.5);
    mix(out, buzz(BuzzHz, 0.17), 0.0, 1.0);
    mix(out, buzz(BuzzHz, 0.2), 0.23, 1.0);
    return finish(std::move(out), -7.0);
}

Clip makeAmountCorrect(Rng&) {
    Clip out(R, 1.2);
    mix(out, chimeNote(noteHz(84), 0.8), 0.0, 0.8);   // C6
    mix(out, chimeNote(noteHz(88), 1.0), 0.12, 1.0);  // E6
    return finish(std::move(out), -4.0);
}

Clip makeTerminalKey(Rng& rng) {
    constexpr double BeepHz = 1760.0;
    constexpr double BeepLength = 0.045;
    Clip out(R, 0.08);
    mix(out, tick(rng, 2900.0, 5200.0, 0.004), 0.0, 0.5);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = out.time(i);
        if (t >= BeepLength) break;
        out.data[i] += 0.5 * std::sin(TwoPi * BeepHz * t) * rampUp(t, 0.002) * rampUp(BeepLength - t, 0.01);
    }
    return finish(std::move(out), -10.0);
}

Clip makeTerminalError(Rng&) {
    Clip out(R, 0.45);
    mix(out, glideTone(784.0, 760.0, 0.13, true, 5000.0), 0.0, 1.0);
    mix(out, glideTone(523.0, 502.0, 0.2, true, 5000.0), 0.16, 1.0);
    filter(out, Biquad::lowpass(R, 3500.0, 0.7));
    return finish(std::move(out), -11.0);
}

Clip makeSliderTick(Rng& rng) {
    Clip out = strike(R, {{4200.0, 1.0, 0.012}, {6900.0, 0.5, 0.008}}, 0.04, 0.0003);
    mix(out, filtered(noiseBurst(R, rng, 0.003, 0.0002, 0.001), Biquad::highpass(R, 5000.0, 0.7)), 0.0, 0.3);
    return finish(std::move(out), -9.0);
}

Clip makeServiceBell(Rng& rng) {
    constexpr double BellHz = 1870.0;
    Clip out(R, 2.5);
    mix(out, tick(rng, 3100.0, 5600.0, 0.006), 0.0, 0.3);  // the plunger hitting the dome
    mix(out,
        strike(R,
               {{BellHz, 1.0, 2.2, 2.6},
                {BellHz * 2.61, 0.5, 1.2, 4.1},
                {BellHz * 4.89, 0.28, 0.6},
                {BellHz * 7.63, 0.12, 0.3}},
               2.4, 0.0006),
        0.002, 1.0);
    return finish(std::move(out), -4.0);
}

// ---- shop -----------------------------------------------------------------------------------------

Clip makeSignFlip(Rng& rng) {
    Clip out(R, 1.3);
    // The sign swinging round.
    constexpr double SwingLength = 0.09;
    Clip swing = noiseBurst(R, rng, SwingLength, 0.0, 10.0);
    Biquad band;
    for (std::size_t i = 0; i < swing.size(); ++i) {
        if (i % 32 == 0) band.setBandpass(R, 800.0 + 1400.0 * swing.time(i) / SwingLength, 1.2);
        swing.data[i] = band.process(swing.data[i]);
    }
    window(swing, 0.06, 0.02);
    mix(out, swing, 0.0, 0.5);
    // It knocks against the glass, swings back once.
    mix(out, woodClack(rng, 680.0), 0.08, 1.0);
    mix(out, woodClack(rng, 700.0), 0.13, 0.35);
    // The little bell hanging on the door.
    mix(out, smallBell(2350.0, 0.8, 0.9), 0.1, 0.45);
    mix(out, smallBell(2420.0, 0.7, 0.8), 0.2, 0.3);
    mix(out, smallBell(2330.0, 0.6, 0.7), 0.29, 0.2);
    return finish(std::move(out), -4.0);
}

Clip makeDoorChime(Rng&) {
    // "Ding-dong": two struck bars (free-free modes 1 : 2.76 : 5.40) with the tube's octave.
    auto bar = [](double freq, double t60) {
        return strike(R,
                      {{freq, 1.0, t60, 1.2},
                       {freq * 2.0, 0.08, t60 * 0.6},
                       {freq * 2.756, 0.32, t60 * 0.45},
                       {freq * 5.404, 0.1, t60 * 0.2}},
                      t60 + 0.1, 0.002);
    };
    Clip out(R, 2.0);
    mix(out, bar(noteHz(76), 1.5), 0.0, 1.0);    // E5
    mix(out, bar(noteHz(72), 1.6), 0.42, 0.95);  // C5
    return finish(std::move(out), -4.0);
}

Clip makeOrderArrived(Rng&) {
    // A rising marimba arpeggio (modes 1 : 3.93 : 9.2) that ends on a ringing chord.
    auto marimba = [](double freq, double t60) {
        return strike(R, {{freq, 1.0, t60}, {freq * 3.93, 0.3, t60 * 0.3}, {freq * 9.2, 0.06, t60 * 0.1}},
                      t60 + 0.05, 0.001);
    };
    Clip out(R, 1.5);
    mix(out, marimba(noteHz(79), 0.45), 0.0, 0.8);    // G5
    mix(out, marimba(noteHz(84), 0.45), 0.09, 0.8);   // C6
    mix(out, marimba(noteHz(88), 0.45), 0.18, 0.8);   // E6
    mix(out, marimba(noteHz(91), 1.1), 0.30, 0.9);    // G6
    mix(out, marimba(noteHz(88), 1.0), 0.30, 0.5);    // with E6 under it
    mix(out, chimeNote(noteHz(96), 0.9), 0.30, 0.2);  // and a sparkle at C7
    return finish(std::move(out), -4.0);
}

namespace {

// A brass-like voice: saw harmonics behind a lowpass that opens fast on the attack and settles.
Clip brass(double freq, double length, double vibratoDepth) {
    constexpr double Release = 0.15;
    constexpr double TopHz = 8000.0;
    Clip out(R, length + Release);
    double phase = 0.0;
    const int harmonics = static_cast<int>(TopHz / freq);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = out.time(i);
        const double vibrato = 1.0 + vibratoDepth * rampUp(t - 0.25, 0.2) * std::sin(TwoPi * 5.5 * t);
        phase += TwoPi * freq * vibrato / R;
        const double cutoff = 600.0 + 2600.0 * rampUp(t, 0.04) * (0.65 + 0.35 * decay(t, 0.5));
        double x = 0.0;
        for (int h = 1; h <= harmonics; ++h) {
            const double ratio = h * freq / cutoff;
            x += std::sin(h * phase) / (h * (1.0 + ratio * ratio * ratio * ratio));
        }
        const double held = t < length ? 1.0 : decay(t - length, 0.1);
        out.data[i] =
            x * rampUp(t, 0.03) * (0.85 + 0.15 * decay(t, 0.3)) * held * rampUp(out.seconds() - t, 0.01);
    }
    return out;
}

}  // namespace

Clip makeDayFanfare(Rng& rng) {
    Clip out(R, 2.6);
    constexpr double Pickup = 0.14;
    constexpr double Chord = 0.42;
    constexpr double ChordLength = 1.5;
    mix(out, brass(noteHz(67), 0.12, 0.0), 0.0, 0.9);         // G4
    mix(out, brass(noteHz(72), 0.12, 0.0), Pickup, 0.9);      // C5
    mix(out, brass(noteHz(76), 0.12, 0.0), 2 * Pickup, 0.9);  // E5
    for (const int note : {67, 72, 76, 79})
        mix(out, brass(noteHz(note), ChordLength, 0.004), Chord, 0.35);
    mix(out, brass(noteHz(48), ChordLength, 0.0), Chord, 0.3);    // C3 underneath
    mix(out, thump(R, 110.0, 98.0, 0.05, 0.8, 1.0), Chord, 0.5);  // timpani
    Clip shimmer = filtered(noiseBurst(R, rng, 1.6, 0.01, 1.5), Biquad::highpass(R, 5000.0, 0.7));
    mix(out, shimmer, Chord, 0.12);  // a brushed cymbal
    return finish(std::move(out), -3.0);
}

Clip makeLevelUp(Rng& rng) {
    // A quick rising chime arpeggio that lands on a bright major chord, with a sparkle on top: shorter and
    // lighter than the end-of-day fanfare, so that it can sound in the middle of a checkout.
    Clip out(R, 1.8);
    constexpr double Step = 0.075;
    const int run[] = {72, 76, 79, 84, 88};  // C5 E5 G5 C6 E6
    for (int i = 0; i < 5; ++i)
        mix(out, chimeNote(noteHz(run[i]), 0.5), Step * i, 0.55);
    constexpr double Land = Step * 5 + 0.02;
    for (const int note : {72, 76, 79, 84})
        mix(out, brass(noteHz(note), 0.55, 0.003), Land, 0.22);
    mix(out, chimeNote(noteHz(91), 1.1), Land, 0.45);  // G6 ringing over the chord
    Clip sparkle = filtered(noiseBurst(R, rng, 0.9, 0.004, 0.7), Biquad::highpass(R, 7000.0, 0.7));
    mix(out, sparkle, Land, 0.1);
    return finish(std::move(out), -4.0);
}

Clip makeFootstep(Rng& rng) {
    Clip out(R, 0.3);
    // Heel: a short knock of the floor and the sole's scuff.
    mix(out, thump(R, 190.0, 120.0, 0.01, 0.05, 0.12, 0.001), 0.0, 0.6);
    Clip heel = noiseBurst(R, rng, 0.08, 0.0005, 0.025);
    mix(out, filtered(heel, Biquad::lowpass(R, 2500.0, 0.7)), 0.0, 0.9);
    mix(out, filtered(heel, Biquad::bandpass(R, 950.0, 2.0)), 0.0, 0.6);
    // Toe coming down a moment later.
    Clip toe = noiseBurst(R, rng, 0.05, 0.0008, 0.018);
    mix(out, filtered(toe, Biquad::bandpass(R, 2000.0, 1.0)), 0.06, 0.45);
    return finish(std::move(out), -6.0);
}

Clip makeShelfPlace(Rng& rng) {
    Clip out(R, 0.35);
    mix(out, woodClack(rng, 950.0), 0.0, 1.0);
    // The metal shelf answers faintly.
    mix(out, strike(R, {{3150.0, 0.1, 0.15}, {4720.0, 0.07, 0.12}, {6010.0, 0.05, 0.1}}, 0.2, 0.0005), 0.0,
        1.0);
    mix(out, woodClack(rng, 1010.0), 0.045, 0.4);  // the product settling
    return finish(std::move(out), -6.0);
}
