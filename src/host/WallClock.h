#pragma once
// The wall clock every date and Unix time of the game comes from. Real in play; simulated in headless runs,
// where it advances with the simulated frames; fixed in tests, where it moves only when told.

#include <cstdint>
#include <ctime>
#include <optional>

namespace mm {

class WallClock {
public:
    enum class Mode { Real, Simulated, Fixed };

    WallClock();

    Mode mode() const { return mode_; }
    // Real: the system clock. Simulated: starts at startUnix (now when absent) and advances with Advance.
    void UseReal();
    void UseSimulated(std::optional<double> startUnix = std::nullopt);
    void UseFixed(double unixSeconds);

    // Seconds since 1970-01-01 00:00:00 UTC, with fraction.
    double Now() const;
    int64_t UnixSeconds() const;
    // Moves simulated and fixed clocks forward (the engine calls it with each simulated frame's time for the
    // simulated clock; tests call it for the fixed one).
    void Advance(double seconds);
    void SetNow(double unixSeconds);

    // Local calendar time of a Unix time: the system's time zone, or a fixed offset when one is set.
    std::tm LocalTime(int64_t unixSeconds) const;
    std::tm LocalNow() const { return LocalTime(UnixSeconds()); }
    // Unix time of a local calendar date and time (normalised like mktime).
    int64_t FromLocal(const std::tm& local) const;
    void SetUtcOffset(std::optional<int> seconds) { utcOffset_ = seconds; }

private:
    Mode mode_ = Mode::Real;
    double simulated_ = 0.0;
    std::optional<int> utcOffset_;
};

}  // namespace mm
