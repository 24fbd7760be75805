/*
 * All draws come from one 64-bit Mersenne Twister, created on first use with a fixed seed, so a
 * run that never calls Seed repeats the same sequence.
 */
#include "host/Random.h"

#include <cmath>
#include <random>

namespace mm {
namespace {
std::mt19937_64& Engine() {
    static std::mt19937_64 engine(0x6d696e696d617274ull);
    return engine;
}

// 24 random bits spread over [0, 1], both ends reachable.
float Unit() {
    // The shift leaves 0 to 16777215, which a float holds exactly, so the largest draw divides to
    // exactly 1.
    return static_cast<float>(Engine()() >> 40) / static_cast<float>((1u << 24) - 1);
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
    Engine().seed(seed);
}

float Random::Value() {
    return Unit();
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting, since the distance between two ints can overflow int. Range(3,
    // 6) gives span 3, draws 0 to 2 and answers 3 to 5.
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    std::uniform_int_distribution<std::uint64_t> dist(0, span - 1);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(dist(Engine())));
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Unit();
}

glm::vec2 Random::InsideUnitCircle() {
    // Rejection sampling keeps the distribution uniform over the disc.
    for (;;) {
        const glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.x * p.x + p.y * p.y <= 1.0f) return p;
    }
}

}  // namespace mm
