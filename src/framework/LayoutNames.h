#pragma once
// Names the code and the scene layout share, each written once: the scenes build objects under these names
// and the game finds them by the same names.

namespace mm::LayoutNames {

// The shop scene, entered from the entry scene through the loading scene.
inline constexpr const char* ShopScene = "Main_Game_1";
// The sun whose intensity the game clock sets.
inline constexpr const char* CityLight = "City.Light";

}  // namespace mm::LayoutNames
