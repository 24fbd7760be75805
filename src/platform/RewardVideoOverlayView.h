#pragma once
// The look of the desktop rewarded video: a dimmed screen that takes every touch, a sponsor card in the
// middle, the countdown and a close button in the top-right corner. Built on the overlay's own object, drawn
// above every game screen.

namespace mm {

class RewardVideoOverlay;

// Object names of the overlay's parts.
namespace reward_video_view {
inline constexpr const char* Backdrop = "Backdrop";
inline constexpr const char* SponsorCard = "SponsorCard";
inline constexpr const char* SponsorTitle = "SponsorTitle";
inline constexpr const char* SponsorText = "SponsorText";
inline constexpr const char* RewardHint = "RewardHint";
inline constexpr const char* Countdown = "Countdown";
inline constexpr const char* CountdownText = "CountdownText";
inline constexpr const char* CloseButton = "CloseButton";
// Drawn above the game's screens and the facade's toast.
inline constexpr int SortingOrder = 1000;
}  // namespace reward_video_view

// Builds the parts under the overlay's object and keeps the texts following the countdown.
void BuildRewardVideoOverlayView(RewardVideoOverlay& overlay);

}  // namespace mm
