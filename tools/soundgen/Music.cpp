#include "Music.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// A cheerful loop in C major at 120 bpm: three eight-bar sections (A, B, A'), each with its own
// lead and comping so an hour of it does not grate. Everything is mixed into a circular buffer and
// the reverb runs around the circle twice, so the end flows into the start with no seam at all.

namespace {

constexpr int R = MusicRate;
constexpr double Bpm = 120.0;
constexpr double Eighth = 60.0 / Bpm / 2.0;
constexpr int EighthsPerBar = 8;
constexpr int BarsPerSection = 8;
constexpr int SectionCount = 3;
constexpr int BarCount = BarsPerSection * SectionCount;
constexpr double LoopSeconds = BarCount * EighthsPerBar * Eighth;
constexpr double Legato = 0.92;  // notes sound for this share of their written length
constexpr double PeakDb = -5.0;  // background music sits under the effects

enum class Section { A, B, APrime };

Section sectionOf(int bar) {
    return static_cast<Section>(bar / BarsPerSection);
}

// ---- harmony --------------------------------------------------------------------------------------

struct Chord {
    int bassRoot;                // MIDI note, octave 2
    std::array<int, 4> voicing;  // close voicing around middle C, led smoothly chord to chord
};

constexpr Chord ChordC{36, {55, 60, 64, 67}};
constexpr Chord ChordAm{45, {57, 60, 64, 69}};
constexpr Chord ChordF{41, {57, 60, 65, 69}};
constexpr Chord ChordG{43, {55, 59, 62, 67}};
constexpr Chord ChordDm{38, {57, 62, 65, 69}};
constexpr Chord ChordEm{40, {55, 59, 64, 67}};

constexpr std::array<Chord, BarCount> Progression{
    ChordC, ChordAm, ChordF,  ChordG,  ChordC,  ChordAm, ChordDm, ChordG,  // A
    ChordF, ChordG,  ChordEm, ChordAm, ChordDm, ChordEm, ChordF,  ChordG,  // B
    ChordC, ChordAm, ChordF,  ChordG,  ChordC,  ChordAm, ChordF,  ChordG,  // A' (G leads back to the top)
};

// ---- melody ---------------------------------------------------------------------------------------

// "E5:1 G5:2 r:1 | ..." : note or rest, length in eighths; '|' ends a bar and is checked.
constexpr const char* MelodyA =
    "E5:1 G5:1 C6:2 B5:1 A5:1 G5:2 | A5:2 E5:1 C5:1 E5:3 r:1 | F5:1 A5:1 C6:2 A5:1 G5:1 F5:2 |"
    " G5:3 D5:1 B4:2 r:2 | E5:1 G5:1 C6:2 D6:1 C6:1 G5:2 | A5:1 C6:1 E6:2 D6:1 C6:1 A5:2 |"
    " F5:2 A5:1 D6:1 C6:1 A5:1 F5:2 | G5:2 B5:2 D6:3 r:1 |";
constexpr const char* MelodyB =
    "A4:3 C5:1 F5:2 E5:2 | D5:3 B4:1 G4:2 B4:2 | E5:3 G5:1 B5:2 A5:1 G5:1 | A5:4 E5:2 C5:2 |"
    " D5:2 F5:2 A5:2 C6:2 | B5:3 G5:1 E5:4 | F5:2 A5:2 C6:2 A5:1 F5:1 | G5:4 r:2 B4:1 D5:1 |";
constexpr const char* MelodyAPrime =
    "E5:1 G5:1 C6:1 E6:1 D6:1 C6:1 G5:2 | A5:2 C6:1 A5:1 E5:3 r:1 | F5:1 A5:1 C6:2 D6:1 C6:1 A5:2 |"
    " B5:3 A5:1 G5:2 r:2 | E5:1 G5:1 C6:2 D6:1 E6:1 D6:2 | C6:2 A5:1 E5:1 A5:3 r:1 |"
    " F5:2 E5:1 F5:1 A5:2 G5:2 | D5:2 G5:1 B5:1 D6:2 r:2 |";

struct Note {
    int midi;    // -1 for a rest
    int start;   // in eighths from the section's start
    int length;  // in eighths
};

int parsePitch(const std::string& name) {
    static constexpr std::array<int, 7> Semitones{9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name == "r") return -1;
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return -2;
    int semitone = Semitones[static_cast<std::size_t>(name[0] - 'A')];
    std::size_t at = 1;
    if (name[at] == '#') {
        ++semitone;
        ++at;
    } else if (name[at] == 'b') {
        --semitone;
        ++at;
    }
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '9') return -2;
    return 12 * (name[at] - '0' + 1) + semitone;
}

// Parses one section's melody; false (with a message) if a token is malformed or a bar's length is off.
bool parseMelody(const char* text, std::vector<Note>& notes, std::string& error) {
    std::istringstream in(text);
    std::string token;
    int position = 0;
    int barStart = 0;
    int bars = 0;
    while (in >> token) {
        if (token == "|") {
            if (position - barStart != EighthsPerBar) {
                error = "bar " + std::to_string(bars + 1) + " has " + std::to_string(position - barStart) +
                        " eighths";
                return false;
            }
            barStart = position;
            ++bars;
            continue;
        }
        const std::size_t colon = token.find(':');
        const int midi = colon == std::string::npos ? -2 : parsePitch(token.substr(0, colon));
        const int length = colon == std::string::npos ? 0 : std::atoi(token.c_str() + colon + 1);
        if (midi == -2 || length <= 0) {
            error = "bad token '" + token + "'";
            return false;
        }
        if (midi >= 0) notes.push_back({midi, position, length});
        position += length;
    }
    if (bars != BarsPerSection || position != barStart) {
        error = "section has " + std::to_string(bars) + " complete bars";
        return false;
    }
    return true;
}

double midiHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

// ---- instruments ----------------------------------------------------------------------------------

// Two-operator FM electric piano: a bright bark on the attack that mellows into a sine.
Clip electricPiano(double freq, double length) {
    constexpr double Release = 0.3;
    Clip out(R, length + Release);
    const double w = TwoPi * freq / R;
    const bool tine = freq * 7.0 < R * 0.45;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = out.time(i);
        const double n = static_cast<double>(i);
        const double index = 1.4 * std::exp(-t / 0.18) + 0.25;
        double x = std::sin(w * n + index * std::sin(w * n));
        if (tine) x += 0.06 * std::sin(7.0 * w * n) * decay(t, 0.06);
        const double held = t < length ? 1.0 : decay(t - length, 0.25);
        out.data[i] = x * rampUp(t, 0.003) * decay(t, 3.0) * held * rampUp(out.seconds() - t, 0.02);
    }
    return out;
}

// A round plucked bass with a little second and third harmonic so small speakers still carry it.
Clip bass(double freq, double length) {
    constexpr double Release = 0.08;
    Clip out(R, length + Release);
    const double w = TwoPi * freq / R;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = out.time(i);
        const double n = static_cast<double>(i);
        const double x =
            std::sin(w * n) + 0.35 * std::sin(2.0 * w * n) + 0.12 * std::sin(3.0 * w * n) * decay(t, 0.4);
        const double held = t < length ? 1.0 : decay(t - length, 0.05);
        out.data[i] =
            x * rampUp(t, 0.006) * (0.55 + 0.45 * decay(t, 0.5)) * held * rampUp(out.seconds() - t, 0.01);
    }
    return out;
}

// Vibraphone: the bar's 1 : 4 : 10 modes with the motor's tremolo, damped when the note ends.
Clip vibraphone(double freq, double length) {
    constexpr double Ring = 0.5;
    Clip out = strike(R, {{freq, 1.0, 2.2}, {freq * 4.0, 0.2, 0.6}, {freq * 10.0, 0.04, 0.15}}, length + Ring,
                      0.002);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = out.time(i);
        const double damp = t < length ? 1.0 : decay(t - length, 0.35);
        out.data[i] *= (1.0 + 0.2 * std::sin(TwoPi * 5.5 * t)) * damp * rampUp(out.seconds() - t, 0.02);
    }
    return out;
}

// A soft flute-like lead: nearly pure tone, slow attack, delayed vibrato and a breath of noise.
Clip flute(Rng& rng, double freq, double length) {
    constexpr double Release = 0.1;
    Clip out(R, length + Release);
    double phase = 0.0;
    double breath = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = out.time(i);
        const double vibrato = 1.0 + 0.006 * rampUp(t - 0.15, 0.2) * std::sin(TwoPi * 5.0 * t);
        phase += TwoPi * freq * vibrato / R;
        breath += 0.2 * (rng.bipolar() - breath);
        const double x =
            std::sin(phase) + 0.25 * std::sin(2.0 * phase) + 0.08 * std::sin(3.0 * phase) + 0.05 * breath;
        const double held = t < length ? 1.0 : decay(t - length, 0.07);
        out.data[i] = x * rampUp(t, 0.045) * held * rampUp(out.seconds() - t, 0.02);
    }
    return out;
}

Clip kick() {
    return thump(R, 140.0, 52.0, 0.025, 0.35, 0.4, 0.0015);
}

// A soft rim / brushed snare: band-passed noise with a short tonal knock.
Clip rim(Rng& rng) {
    Clip out = noiseBurst(R, rng, 0.14, 0.0008, 0.07);
    filter(out, Biquad::bandpass(R, 1900.0, 1.2));
    mix(out, thump(R, 900.0, 780.0, 0.01, 0.04, 0.08, 0.0008), 0.0, 0.3);
    return out;
}

Clip hat(Rng& rng, double t60) {
    Clip out = noiseBurst(R, rng, t60 * 1.2, 0.0005, t60);
    filter(out, Biquad::highpass(R, 7000.0, 0.7));
    return out;
}

Clip shaker(Rng& rng) {
    Clip out = noiseBurst(R, rng, 0.12, 0.012, 0.06);
    filter(out, Biquad::bandpass(R, 5500.0, 0.9));
    return out;
}

// ---- the circular mix -----------------------------------------------------------------------------

class LoopMix {
public:
    explicit LoopMix(double seconds) : loop_(R, seconds) {}

    // Adds a sound at a time in the loop; whatever runs past the end wraps to the start.
    void add(const Clip& sound, double at, double gain) {
        const std::size_t n = loop_.size();
        const auto start = static_cast<std::size_t>(at * R + 0.5) % n;
        for (std::size_t i = 0; i < sound.size(); ++i)
            loop_.data[(start + i) % n] += sound.data[i] * gain;
    }

    // A small Schroeder room run twice around the loop: the second lap starts with the tail of the
    // first, which is exactly what the start of the loop hears when it follows the end.
    void addRoom(double wet) {
        static constexpr std::array<std::size_t, 4> CombDelays{557, 593, 641, 677};
        static constexpr std::array<std::size_t, 2> AllpassDelays{277, 211};
        constexpr double Feedback = 0.8;
        constexpr double Damping = 0.3;
        constexpr double AllpassGain = 0.5;

        struct Comb {
            std::vector<double> line;
            std::size_t at = 0;
            double low = 0.0;
        };
        std::vector<Comb> combs;
        for (const std::size_t d : CombDelays)
            combs.push_back({std::vector<double>(d, 0.0)});
        std::vector<Comb> allpasses;
        for (const std::size_t d : AllpassDelays)
            allpasses.push_back({std::vector<double>(d, 0.0)});

        const std::size_t n = loop_.size();
        std::vector<double> wetOut(n, 0.0);
        for (std::size_t lap = 0; lap < 2; ++lap) {
            for (std::size_t i = 0; i < n; ++i) {
                const double x = loop_.data[i];
                double sum = 0.0;
                for (Comb& c : combs) {
                    const double y = c.line[c.at];
                    c.low = y * (1.0 - Damping) + c.low * Damping;
                    c.line[c.at] = x + c.low * Feedback;
                    c.at = (c.at + 1) % c.line.size();
                    sum += y;
                }
                double y = sum * 0.25;
                for (Comb& a : allpasses) {
                    const double delayed = a.line[a.at];
                    const double v = y + delayed * AllpassGain;
                    a.line[a.at] = v;
                    a.at = (a.at + 1) % a.line.size();
                    y = delayed - v * AllpassGain;
                }
                if (lap == 1) wetOut[i] = y;
            }
        }
        for (std::size_t i = 0; i < n; ++i)
            loop_.data[i] += wet * wetOut[i];
    }

    Clip take() { return std::move(loop_); }

private:
    Clip loop_;
};

double at(int bar, double eighth) {
    return (bar * EighthsPerBar + eighth) * Eighth;
}

// Small, repeatable differences in how hard each note is played.
double humanise(Rng& rng, double velocity) {
    return velocity * rng.range(0.9, 1.05);
}

void writeDrums(LoopMix& mix, Rng& rng) {
    const Clip kickSound = kick();
    for (int bar = 0; bar < BarCount; ++bar) {
        const Section section = sectionOf(bar);
        const bool sectionEnd = bar % BarsPerSection == BarsPerSection - 1;
        mix.add(kickSound, at(bar, 0), humanise(rng, 0.55));
        mix.add(kickSound, at(bar, 4), humanise(rng, 0.45));
        if (section != Section::B && bar % 2 == 1) mix.add(kickSound, at(bar, 3), humanise(rng, 0.3));

        if (section == Section::B) {
            mix.add(rim(rng), at(bar, 6), humanise(rng, 0.22));
            for (int s = 0; s < EighthsPerBar * 2; ++s) {
                const double accent = s % 2 == 1 ? 0.09 : 0.05;
                mix.add(shaker(rng), at(bar, s * 0.5), humanise(rng, accent));
            }
        } else {
            mix.add(rim(rng), at(bar, 2), humanise(rng, 0.25));
            mix.add(rim(rng), at(bar, 6), humanise(rng, 0.25));
            for (int e = 0; e < EighthsPerBar; ++e) {
                const bool open = section == Section::APrime && e == 7 && bar % 2 == 1;
                const double velocity = e % 2 == 1 ? 0.11 : 0.06;
                mix.add(hat(rng, open ? 0.25 : 0.04), at(bar, e), humanise(rng, velocity));
            }
        }
        if (sectionEnd)
            mix.add(rim(rng), at(bar, 7), humanise(rng, 0.18));  // a small fill into the next part
    }
}

void writeBass(LoopMix& mix, Rng& rng) {
    struct Step {
        int eighth;
        int length;
        int interval;  // semitones above the root
    };
    static constexpr std::array<Step, 5> Bouncy{{{0, 3, 0}, {3, 1, 0}, {4, 2, 7}, {6, 1, 12}, {7, 1, 7}}};
    static constexpr std::array<Step, 4> Calm{{{0, 3, 0}, {3, 1, 7}, {4, 2, 12}, {6, 2, 7}}};
    for (int bar = 0; bar < BarCount; ++bar) {
        const int root = Progression[static_cast<std::size_t>(bar)].bassRoot;
        auto play = [&](const auto& steps) {
            for (const Step& s : steps) {
                const Clip note = bass(midiHz(root + s.interval), s.length * Eighth * Legato);
                mix.add(note, at(bar, s.eighth), humanise(rng, s.eighth == 0 ? 0.5 : 0.4));
            }
        };
        if (sectionOf(bar) == Section::B) {
            play(Calm);
        } else {
            play(Bouncy);
        }
    }
}

void writeChords(LoopMix& mix, Rng& rng) {
    struct Hit {
        int eighth;
        double length;
    };
    static constexpr std::array<Hit, 3> Tresillo{{{0, 2.6}, {3, 2.6}, {6, 1.8}}};
    static constexpr std::array<Hit, 2> Held{{{0, 5.5}, {6, 1.8}}};
    constexpr double VoiceGain = 0.11;
    for (int bar = 0; bar < BarCount; ++bar) {
        const Chord& chord = Progression[static_cast<std::size_t>(bar)];
        auto play = [&](const auto& hits) {
            for (const Hit& h : hits) {
                for (const int note : chord.voicing) {
                    mix.add(electricPiano(midiHz(note), h.length * Eighth), at(bar, h.eighth),
                            humanise(rng, VoiceGain));
                }
            }
        };
        if (sectionOf(bar) == Section::B) {
            play(Held);
            // A quiet vibraphone arpeggio over the held chords answers the flute.
            static constexpr std::array<int, 8> Order{0, 1, 2, 3, 2, 1, 2, 3};
            for (int e = 0; e < EighthsPerBar; ++e) {
                const int note =
                    chord.voicing[static_cast<std::size_t>(Order[static_cast<std::size_t>(e)])] + 12;
                mix.add(vibraphone(midiHz(note), Eighth * 0.9), at(bar, e), humanise(rng, 0.07));
            }
        } else {
            play(Tresillo);
        }
    }
}

void writeMelody(LoopMix& mix, Rng& rng, const std::vector<Note>& notes, int firstBar, Section section) {
    for (const Note& n : notes) {
        const double start = at(firstBar, n.start);
        const double length = n.length * Eighth * Legato;
        const double freq = midiHz(n.midi);
        if (section == Section::B) {
            mix.add(flute(rng, freq, length), start, humanise(rng, 0.36));
            continue;
        }
        mix.add(vibraphone(freq, length), start, humanise(rng, 0.42));
        // The reprise doubles the tune an octave down on the flute.
        if (section == Section::APrime) mix.add(flute(rng, freq / 2.0, length), start, humanise(rng, 0.14));
    }
}

}  // namespace

Clip makeShopMusic(Rng& rng) {
    const std::array<const char*, SectionCount> melodies{MelodyA, MelodyB, MelodyAPrime};
    std::array<std::vector<Note>, SectionCount> parsed;
    for (std::size_t s = 0; s < SectionCount; ++s) {
        std::string error;
        if (!parseMelody(melodies[s], parsed[s], error)) {
            std::fprintf(stderr, "soundgen: melody of section %zu: %s\n", s + 1, error.c_str());
            return Clip(R, 0.0);
        }
    }

    LoopMix mix(LoopSeconds);
    writeDrums(mix, rng);
    writeBass(mix, rng);
    writeChords(mix, rng);
    for (std::size_t s = 0; s < SectionCount; ++s) {
        writeMelody(mix, rng, parsed[s], static_cast<int>(s) * BarsPerSection, static_cast<Section>(s));
    }
    mix.addRoom(0.22);
    Clip music = mix.take();
    normalise(music, PeakDb);
    return music;
}
