#pragma once
// The layout of the level-up screen (UI_LevelUp): a dimmed backdrop, the card with the star, the title, the
// list "Content" of unlock rows (its first child is the hidden row template: a text and a button) and
// "ok.btn".

namespace mm {
class GameObject;
}  // namespace mm

namespace mm::content {

class LevelUpScreen {
public:
    static constexpr const char* Name = "UI_LevelUp";

    static void Register();
    static GameObject* Build(GameObject* root);
};

}  // namespace mm::content
