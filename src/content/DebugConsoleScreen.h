#pragma once
// The layout of the debug console (DebugConsole): an overlay canvas of its own, above the game's screens and
// below the platform's, kept across scene changes. A dark rounded panel at the left holds the title, the
// pause, clear and close buttons, the level tabs with their counts and the rows of log lines.

namespace mm {
class DebugConsole;
}  // namespace mm

namespace mm::content {

class DebugConsoleScreen {
public:
    static constexpr const char* Name = "DebugConsole.Canvas";
    // Over the main canvas (0) and its screens, under the platform's overlays (1000 and up).
    static constexpr int SortingOrder = 900;

    // Lets the settings screen build the console on its first show.
    static void Register();
    static DebugConsole* Build();
};

}  // namespace mm::content
