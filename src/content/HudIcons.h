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
    static constexpr const char* Computer = "Hud/Computer";
    static constexpr const char* Clock = "Hud/Clock";
    static constexpr const char* Calendar = "Hud/Calendar";
    static constexpr const char* Sidebar = "Hud/Sidebar";
    static constexpr const char* Pointer = "Hud/Pointer";
    static constexpr const char* Moon = "Hud/Moon";
    static constexpr const char* Sun = "Hud/Sun";
    // The shop computer's: a padlock (locked tabs), a video (rewarded offers), a carton (delivery).
    static constexpr const char* Lock = "Shop/Lock";
    static constexpr const char* Video = "Shop/Video";
    static constexpr const char* Carton = "Shop/Carton";
    // The delivery widget's: a delivery van, a video's play mark and the tab's chevron.
    static constexpr const char* Truck = "Hud/Truck";
    static constexpr const char* Play = "Hud/Play";
    static constexpr const char* Chevron = "Hud/Chevron";
    // The recording button's two faces (recording, not recording); the keys are the layout contract's.
    // An owned row's badge on the shop computer.
    static constexpr const char* Tick = "Hud/Tick";
    // The licence and service icons, under the item image folder as the licence table names them.
    static constexpr const char* LicenceGoods = "Image/Item/licence_goods";
    static constexpr const char* LicenceSpace = "Image/Item/licence_space";
    static constexpr const char* LicenceCounter = "Image/Item/licence_counter";
    static constexpr const char* LicenceWarehouse = "Image/Item/licence_warehouse";
    static constexpr const char* LicenceDefault = "Image/Item/licence_default";
    static constexpr const char* ServiceClear = "Image/Item/service_clear";
    static constexpr const char* ServiceCounter = "Image/Item/service_counter";
    static constexpr const char* ServiceCashier = "Image/Item/service_cashier";
    static constexpr const char* Recording = "Share/Record1";
    static constexpr const char* NotRecording = "Share/Record2";

    static constexpr int Pixels = 128;

    // Registers every icon that is not registered yet.
    static void RegisterAll();
};

}  // namespace mm::content
