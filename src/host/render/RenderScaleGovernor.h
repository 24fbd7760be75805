#pragma once
// Picks the render scale (the fraction of the screen's width and height the 3D scene is drawn at before it
// is scaled up) from measured frame times: lower when the median frame misses the budget, higher again when
// it is well inside it. Scene cost on a slow GPU grows with the pixels, so with the square of the scale.
// Plain arithmetic, no GL: the renderer feeds it the time between its frames.

#include <array>

namespace mm::render {

class RenderScaleGovernor {
public:
    static constexpr float MinScale = 0.5f;
    static constexpr float MaxScale = 1.0f;
    // Frames per judgement: about half a second at 60 fps.
    static constexpr int Window = 30;
    // A scale that missed the budget is not tried again for this many frames.
    static constexpr int RetryAfterFrames = 600;

    explicit RenderScaleGovernor(double budgetSeconds = 1.0 / 60.0) : budget_(budgetSeconds) {}

    // Feeds one frame's duration; answers the scale for the frames that follow.
    float AddFrame(double seconds);
    float scale() const { return scale_; }
    void SetBudget(double seconds) { budget_ = seconds; }
    double budget() const { return budget_; }
    // Back to full scale with nothing measured.
    void Reset();

private:
    void Change(float next);

    double budget_;
    float scale_ = MaxScale;
    // The lowest scale known to miss the budget, and how long that verdict holds.
    float ceiling_ = MaxScale;
    int ceilingFrames_ = 0;
    std::array<double, Window> frames_{};
    int count_ = 0;
};

}  // namespace mm::render
