#pragma once
// The scenes the entry screen can ask for. The scene to enter is the value's name ("Main_Game_1").

#include <string>

namespace mm {

enum class E_SceneName : int {
    Main_Game_1 = 0,
    Test = 1,
};

// The scene name of a value ("Main_Game_1"); a value outside the enumeration gives its number.
std::string SceneNameText(E_SceneName name);

}  // namespace mm
