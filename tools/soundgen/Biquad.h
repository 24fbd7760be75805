/*
 * Filters a signal one sample at a time with a low-pass, high-pass or band-pass response. A design
 * goes through terms, which limits the inputs, and set, which scales the coefficients for process.
 * Coefficients and signal history are separate, so each stream needs its own object and its
 * samples must arrive in order.
 */
#pragma once

#include <algorithm>
#include <cmath>

// Second-order IIR section with the usual cookbook designs. Retuning keeps the state, so a sweep
// (a tape rip brightening, a filter envelope) does not click.
class Biquad {
public:
    static Biquad lowpass(double rate, double freq, double q) {
        Biquad b;
        b.setLowpass(rate, freq, q);
        return b;
    }
    static Biquad highpass(double rate, double freq, double q) {
        Biquad b;
        b.setHighpass(rate, freq, q);
        return b;
    }
    // Band-pass with 0 dB gain at the centre.
    static Biquad bandpass(double rate, double freq, double q) {
        Biquad b;
        b.setBandpass(rate, freq, q);
        return b;
    }

    void setLowpass(double rate, double freq, double q) {
        const Terms t = terms(rate, freq, q);
        set((1.0 - t.cosw) / 2.0, 1.0 - t.cosw, (1.0 - t.cosw) / 2.0, 1.0 + t.alpha, -2.0 * t.cosw,
            1.0 - t.alpha);
    }
    void setHighpass(double rate, double freq, double q) {
        const Terms t = terms(rate, freq, q);
        set((1.0 + t.cosw) / 2.0, -(1.0 + t.cosw), (1.0 + t.cosw) / 2.0, 1.0 + t.alpha, -2.0 * t.cosw,
            1.0 - t.alpha);
    }
    void setBandpass(double rate, double freq, double q) {
        const Terms t = terms(rate, freq, q);
        set(t.alpha, 0.0, -t.alpha, 1.0 + t.alpha, -2.0 * t.cosw, 1.0 - t.alpha);
    }

    // The older value of each pair has to be moved on first, or both would hold the newest sample.
    double process(double x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    struct Terms {
        double cosw;
        double alpha;
    };

    static Terms terms(double rate, double freq, double q) {
        constexpr double Pi = 3.14159265358979323846;
        constexpr double MaxFraction = 0.45;  // keep the design away from Nyquist
        // At a rate of 44100 a request for 30000 Hz becomes 19845.
        const double f = std::clamp(freq, 10.0, rate * MaxFraction);
        const double w = 2.0 * Pi * f / rate;
        // The floor on q prevents a division by zero and keeps alpha positive, so a0 = 1 + alpha
        // is never zero in set.
        return {std::cos(w), std::sin(w) / (2.0 * std::max(q, 0.05))};
    }

    // Dividing by a0 lets process leave it out.
    void set(double b0, double b1, double b2, double a0, double a1, double a2) {
        b0_ = b0 / a0;
        b1_ = b1 / a0;
        b2_ = b2 / a0;
        a1_ = a1 / a0;
        a2_ = a2 / a0;
    }

    // These defaults pass the input through unchanged until a design is set.
    double b0_ = 1.0, b1_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0;
    double x1_ = 0.0, x2_ = 0.0, y1_ = 0.0, y2_ = 0.0;
};
