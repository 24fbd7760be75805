#pragma once
// Names the code and the scene layout share, each written once: the scenes build objects under these names
// and the game finds them by the same names.

namespace mm::LayoutNames {

// The shop scene, entered from the entry scene through the loading scene.
inline constexpr const char* ShopScene = "Main_Game_1";
// The sun whose intensity the game clock sets.
inline constexpr const char* CityLight = "City.Light";
// The root of the shop's fixed furniture; the tutorial finds its targets below it.
inline constexpr const char* SupermarketPosition = "Supermarket.Position";
// The look area of the on-screen controls: a drag on the right of the screen turns the view.
inline constexpr const char* LookArea = "视角移动区域";

}  // namespace mm::LayoutNames
