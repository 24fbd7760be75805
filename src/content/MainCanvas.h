#pragma once
// The main canvas asset "ItemPrefabs/UI/Main.UI.Canvas": a screen-space canvas scaled for a landscape phone
// with the two screen roots, "NormalUIRoot" and above it "KeepAboveUIRoot", and every screen added with
// AddScreen. The asset is stored inactive; the screen manager activates it when it registers the screens.
//
// A screen's content file adds its builder once at start-up, before the canvas is instantiated:
//   MainCanvas::AddScreen("UI_Hud", E_UIRootType::置顶, [](GameObject* root) {
//       GameObject* screen = GameObject::Create("UI_Hud", root);
//       screen->AddComponent<ui::RectTransform>();
//       screen->AddComponent<UI_Hud>();
//       ... widgets ...
//       return screen;
//   });

#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "framework/E_UIRootType.h"
#include "host/ui/CanvasScaler.h"

namespace mm {
class GameObject;
}  // namespace mm

namespace mm::content {

class MainCanvas {
public:
    static constexpr const char* AssetKey = "ItemPrefabs/UI/Main.UI.Canvas";
    static constexpr const char* RootName = "Main.UI.Canvas";
    // A landscape phone; 0.5 weighs width and height alike, so tall and wide phones both keep the layout.
    static constexpr glm::vec2 ReferenceResolution = ui::CanvasScaler::DefaultReferenceResolution;
    static constexpr float MatchWidthOrHeight = 0.5f;
    // Under the loading screen (5), which covers the screens while they are registered; the platform's
    // overlays (1000 and up) draw over the game's screens.
    static constexpr int SortingOrder = 0;

    // Builds one screen under the given root and answers the screen's root object (carrying its BaseUI).
    using ScreenBuilder = std::function<GameObject*(GameObject* root)>;

    // --- screens ---
    // Adds a screen builder, or replaces the one of the same name in place. Screens are built under their
    // root in ascending drawOrder, ties in the order they were added; a later screen draws over an earlier
    // one. Each built screen is stretched over its root and stored inactive.
    static void AddScreen(const std::string& name, E_UIRootType root, ScreenBuilder builder,
                          int drawOrder = 0);
    static bool RemoveScreen(const std::string& name);
    static void ClearScreens();
    // The added screens' names in build order.
    static std::vector<std::string> ScreenNames();

    // --- the asset ---
    // Registers the canvas prefab under AssetKey, and the clock's day values for the screens' reports.
    static void Register();
    // Builds a canvas with its roots and screens under parent (nullptr: a root of the active scene); the
    // root object is left inactive.
    static GameObject* Build(GameObject* parent);
};

}  // namespace mm::content
