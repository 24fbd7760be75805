#include "platform/RewardVideoOverlay.h"

#include <algorithm>
#include <cmath>

#include "host/GameObject.h"
#include "host/Time.h"
#include "platform/RewardVideoOverlayView.h"

namespace mm {
namespace {
// Frame times do not add up to whole seconds exactly; this much short of the end counts as the end.
constexpr double EndTolerance = 1e-4;
}  // namespace

RewardVideoOverlay* RewardVideoOverlay::Open(const std::string& sceneName, const std::string& sponsorText,
                                             float seconds, Finished finished) {
    GameObject* root = GameObject::Create(ObjectName);
    GameObject::DontDestroyOnLoad(root);
    auto* overlay = root->AddComponent<RewardVideoOverlay>();
    overlay->sceneName_ = sceneName;
    overlay->sponsorText_ = sponsorText;
    overlay->duration_ = std::max(0.0f, seconds);
    overlay->report_ = std::move(finished);
    overlay->shownCountdown_ = overlay->CountdownSeconds();
    BuildRewardVideoOverlayView(*overlay);
    if (overlay->onChanged) overlay->onChanged(*overlay);
    return overlay;
}

float RewardVideoOverlay::RemainingSeconds() const {
    return static_cast<float>(std::max(0.0, static_cast<double>(duration_) - elapsed_));
}

int RewardVideoOverlay::CountdownSeconds() const {
    return static_cast<int>(std::ceil(static_cast<double>(RemainingSeconds()) - EndTolerance));
}

void RewardVideoOverlay::Update() {
    if (finished_) return;
    // Real time: a paused game (time scale 0) does not stop the video.
    elapsed_ += Time::unscaledDeltaTime();
    if (elapsed_ + EndTolerance >= duration_) {
        Finish(true, true);
        return;
    }
    const int countdown = CountdownSeconds();
    if (countdown != shownCountdown_) {
        shownCountdown_ = countdown;
        if (onChanged) onChanged(*this);
    }
}

void RewardVideoOverlay::Close() {
    if (finished_) return;
    Finish(elapsed_ + EndTolerance >= duration_, true);
}

void RewardVideoOverlay::OnDestroy() {
    // Removed before the end (a scene teardown, the engine going away): not watched.
    if (!finished_) Finish(false, false);
}

void RewardVideoOverlay::Finish(bool watched, bool removeObject) {
    finished_ = true;
    watched_ = watched;
    shownCountdown_ = 0;
    if (onChanged) onChanged(*this);
    if (removeObject) GameObject::Destroy(gameObject());
    Finished report = std::move(report_);
    report_ = nullptr;
    if (report) report(watched);
}

}  // namespace mm
