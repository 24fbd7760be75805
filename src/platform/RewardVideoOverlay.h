#pragma once
// The desktop channel's rewarded video: an overlay with a short sponsor card and a countdown on real time,
// with a close button. Watched to the end it reports success; closed early (or removed) it reports failure.
// Exactly one report per overlay; the overlay removes itself after it.

#include <functional>
#include <string>

#include "host/Component.h"

namespace mm {

class RewardVideoOverlay final : public Component {
public:
    static constexpr const char* ObjectName = "RewardVideoOverlay";
    using Finished = std::function<void(bool watched)>;

    // Makes the overlay (a root object that survives scene changes, its view from
    // BuildRewardVideoOverlayView) and starts the countdown of seconds.
    static RewardVideoOverlay* Open(const std::string& sceneName, const std::string& sponsorText,
                                    float seconds, Finished finished);

    // --- the viewer's controls ---
    // The close button: ends the video now; it counts as not watched unless the countdown is over.
    void Close();

    // --- state ---
    bool IsFinished() const { return finished_; }
    bool Watched() const { return watched_; }
    const std::string& SceneName() const { return sceneName_; }
    const std::string& SponsorText() const { return sponsorText_; }
    float DurationSeconds() const { return duration_; }
    float RemainingSeconds() const;
    // The whole seconds still to go, as shown (5, 4 ... 1).
    int CountdownSeconds() const;
    // Called whenever what is shown changes (the countdown number, the end); the view follows it.
    std::function<void(const RewardVideoOverlay&)> onChanged;
    // Forgets the report (the owner is going away); the overlay can still be closed.
    void Abandon() { report_ = nullptr; }

    void Update() override;
    void OnDestroy() override;

private:
    void Finish(bool watched, bool removeObject);

    std::string sceneName_;
    std::string sponsorText_;
    float duration_ = 0.0f;
    double elapsed_ = 0.0;
    int shownCountdown_ = -1;
    bool finished_ = false;
    bool watched_ = false;
    Finished report_;
};

}  // namespace mm
