/*
 * Answers the time from the system clock or from a stored number of seconds, depending on the
 * mode, and converts between Unix time and local calendar time. Advance and SetNow change the
 * stored number and do nothing in real mode. A UTC offset, once set, replaces the system's time
 * zone in both conversions.
 */
#include "host/WallClock.h"

#include <chrono>
#include <cmath>

namespace mm {
namespace {
double SystemNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

WallClock::WallClock() = default;

void WallClock::UseReal() {
    mode_ = Mode::Real;
}

void WallClock::UseSimulated(std::optional<double> startUnix) {
    mode_ = Mode::Simulated;
    simulated_ = startUnix ? *startUnix : SystemNow();
}

void WallClock::UseFixed(double unixSeconds) {
    mode_ = Mode::Fixed;
    simulated_ = unixSeconds;
}

double WallClock::Now() const {
    return mode_ == Mode::Real ? SystemNow() : simulated_;
}

int64_t WallClock::UnixSeconds() const {
    // Floor keeps times before 1970 in the right second: -0.5 gives -1, where a plain cast would
    // give 0.
    return static_cast<int64_t>(std::floor(Now()));
}

void WallClock::Advance(double seconds) {
    if (mode_ != Mode::Real) simulated_ += seconds;
}

void WallClock::SetNow(double unixSeconds) {
    if (mode_ != Mode::Real) simulated_ = unixSeconds;
}

std::tm WallClock::LocalTime(int64_t unixSeconds) const {
    std::tm tm{};
    if (utcOffset_) {
        const std::time_t shifted = static_cast<std::time_t>(unixSeconds + *utcOffset_);
        gmtime_r(&shifted, &tm);
    } else {
        const std::time_t t = static_cast<std::time_t>(unixSeconds);
        localtime_r(&t, &tm);
    }
    return tm;
}

int64_t WallClock::FromLocal(const std::tm& local) const {
    std::tm copy = local;
    if (utcOffset_) {
        copy.tm_isdst = 0;
        // timegm reads the fields as UTC, so the offset comes off afterwards: with +3600, 01:00 on
        // 1 January 1970 reads as 3600 and gives 0.
        return static_cast<int64_t>(timegm(&copy)) - *utcOffset_;
    }
    // A negative value makes mktime work out itself whether daylight saving applies.
    copy.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&copy));
}

}  // namespace mm
