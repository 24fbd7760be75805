/*
 * Shakes a vec3 value around its starting point along a random zigzag. Capture reads the start
 * value and prepares a list of offsets beginning and ending at zero; Apply interpolates between
 * neighbouring offsets and passes start plus offset to the setter. Capture must therefore run
 * before Apply, and after duration is set.
 */
#include "host/tween/ShakeTween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mm {
namespace {
constexpr int MinSegments = 2;
}

ShakeTween::ShakeTween(Getter get, Setter set, glm::vec3 strength, int vibrato, float randomness,
                       bool fadeOut, std::uint32_t seed)
    : get_(std::move(get)),
      set_(std::move(set)),
      strength_(strength),
      vibrato_(std::max(1, vibrato)),
      randomness_(std::clamp(randomness, 0.0f, 180.0f)),
      fadeOut_(fadeOut),
      state_(seed ? seed : 0x9E3779B9u) {
    // Apply spreads the offsets evenly over its progress, so a linear curve gives every segment
    // the same share.
    ease = Ease::Linear;
}

float ShakeTween::NextRandom() {
    // xorshift32: the shake keeps its own stream and leaves the game's random sequence alone.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The low 24 bits fit a float exactly; the result covers 0 to 1, both included.
    return static_cast<float>(state_ & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

void ShakeTween::Capture() {
    if (get_) start_ = get_();
    // A vibrato of 10 over 0.5 gives 5 segments: four random offsets between the two zeros. At
    // least two segments are kept so one offset remains.
    const int segments = std::max(MinSegments, static_cast<int>(static_cast<float>(vibrato_) * duration));
    points_.assign(1, glm::vec3(0.0f));
    float angle = NextRandom() * 360.0f;
    for (int i = 1; i < segments; ++i) {
        // With 5 segments the fading sizes are 0.8, 0.6, 0.4 and 0.2.
        const float size = fadeOut_ ? static_cast<float>(segments - i) / static_cast<float>(segments) : 1.0f;
        const float rad = angle * std::numbers::pi_v<float> / 180.0f;
        const float zSign = (i % 2 == 0) ? 1.0f : -1.0f;
        points_.push_back(glm::vec3(std::cos(rad) * strength_.x, std::sin(rad) * strength_.y,
                                    zSign * NextRandom() * strength_.z) *
                          size);
        // Swings to the opposite side, off by up to randomness_ degrees; 0 keeps the shake on one
        // axis.
        angle += 180.0f + (NextRandom() * 2.0f - 1.0f) * randomness_;
    }
    points_.push_back(glm::vec3(0.0f));
}

void ShakeTween::Apply(float e, int) {
    if (!set_ || points_.size() < 2) return;
    const float segments = static_cast<float>(points_.size() - 1);
    const float at = std::clamp(e, 0.0f, 1.0f) * segments;
    // At progress 1 the index would be the last point, which has no successor; capping it gives f
    // = 1 and lands on the closing zero.
    const auto k = std::min(static_cast<std::size_t>(at), points_.size() - 2);
    const float f = at - static_cast<float>(k);
    set_(start_ + points_[k] + (points_[k + 1] - points_[k]) * f);
}

}  // namespace mm
