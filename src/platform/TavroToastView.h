#pragma once
// The look of the facade's toast: a rounded dark panel with the message near the bottom of the screen, and
// (while the toast blocks touches) a clear layer over the whole screen that takes them.

namespace mm {

class TavroToast;

namespace tavro_toast_view {
inline constexpr const char* Root = "Toast";
inline constexpr const char* Blocker = "Blocker";
inline constexpr const char* Panel = "Panel";
inline constexpr const char* Message = "Message";
inline constexpr int SortingOrder = 1100;
}  // namespace tavro_toast_view

// Builds the toast's widgets under the toast's object and keeps them following the toast.
void BuildTavroToastView(TavroToast& toast);

}  // namespace mm
