/*
 * Maps a scene value to its scene name; the shop scene's name comes from LayoutNames.
 */
#include "framework/E_SceneName.h"
#include "framework/LayoutNames.h"

namespace mm {

std::string SceneNameText(E_SceneName name) {
    switch (name) {
        case E_SceneName::Main_Game_1:
            return LayoutNames::ShopScene;
        case E_SceneName::Test:
            return "Test";
    }
    return std::to_string(static_cast<int>(name));
}

}  // namespace mm
