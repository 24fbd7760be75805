#pragma once
// The layout of the register overlay (UI_Counter): the money panel on the right with a button per
// denomination (notes as coloured notes, coins as round coins) and undo / clear / done, the terminal keypad
// with its amount, and the bar with the leave and shop buttons at the bottom left.

namespace mm {
class GameObject;
}

namespace mm::content {

class CounterScreen {
public:
    static constexpr const char* Name = "UI_Counter";
    static void Register();
    static GameObject* Build(GameObject* root);
};

}  // namespace mm::content
