#pragma once
// The layouts of the shop computer's licence and services pages: a tab bar "类别切换Tog组" over a grid
// "内容" of rounded row cards (icon, name, price, and the state node "状态按钮" with its locked, buyable and
// owned displays). Each builder makes the page under `parent`, stretched over it, with its MenuLience or
// MenuServer set up to build its rows; the shop computer screen calls Init on it.

namespace mm {
class GameObject;
}  // namespace mm

namespace mm::content {

class ComputerPages {
public:
    static constexpr const char* LicencePageName = "许可证页面";
    static constexpr const char* ServicePageName = "服务页面";

    static GameObject* BuildLicencePage(GameObject* parent);
    static GameObject* BuildServicePage(GameObject* parent);
};

}  // namespace mm::content
