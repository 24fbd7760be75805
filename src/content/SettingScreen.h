#pragma once
// The layout of the settings screen (UI_Setting): a shaded backdrop and a card with the title, the close
// button "返回.btn", one rounded row per setting (volume, music, sound effects, look sensitivity, language
// with its arrows "Left.btn" / "Right.btn", the debug log switch) and the version line.

namespace mm {
class GameObject;
}  // namespace mm

namespace mm::content {

class SettingScreen {
public:
    static constexpr const char* Name = "UI_Setting";

    static void Register();
    static GameObject* Build(GameObject* root);
};

}  // namespace mm::content
