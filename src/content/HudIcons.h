#pragma once
// The icons of the heads-up display and its screens, drawn in code in one style: flat warm colours inside a
// dark rounded outline, so that they read over the bright shop. Registered as sprites under the keys below.

namespace mm::content {

class HudIcons {
public:
    static constexpr const char* Coin = "Hud/Coin";
    static constexpr const char* Bolt = "Hud/Bolt";
    static constexpr const char* Star = "Hud/Star";
    static constexpr const char* Gear = "Hud/Gear";
    static constexpr const char* Tasks = "Hud/Tasks";
    static constexpr const char* Gift = "Hud/Gift";
    static constexpr const char* Cart = "Hud/Cart";
    static constexpr const char* Clock = "Hud/Clock";
    static constexpr const char* Calendar = "Hud/Calendar";
    static constexpr const char* Sidebar = "Hud/Sidebar";
    static constexpr const char* Pointer = "Hud/Pointer";
    static constexpr const char* Moon = "Hud/Moon";
    static constexpr const char* Sun = "Hud/Sun";
    // The delivery widget's: a delivery van, a video's play mark and the tab's chevron.
    static constexpr const char* Truck = "Hud/Truck";
    static constexpr const char* Play = "Hud/Play";
    static constexpr const char* Chevron = "Hud/Chevron";
    // The recording button's two faces (recording, not recording); the keys are the layout contract's.
    static constexpr const char* Recording = "Share/Record1";
    static constexpr const char* NotRecording = "Share/Record2";

    static constexpr int Pixels = 128;

    // Registers every icon that is not registered yet.
    static void RegisterAll();
};

}  // namespace mm::content
