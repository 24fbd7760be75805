#pragma once
// The layouts of the shop computer's licence and services pages: a tab bar "类别切换Tog组" over a grid
// "内容" of rounded row cards (icon, name, price, and the state node "状态按钮" with its locked, buyable and
// owned displays). Each builder fills the shop screen's page container with them and adds its MenuLience
// or MenuServer, set up to build its rows; the shop computer screen calls Init on it.

namespace mm {
class GameObject;
}  // namespace mm

namespace mm::content {

class ComputerPages {
public:
    // Sets the shop screen's builders of the two pages (before the main canvas is built).
    static void Register();
    static void BuildLicencePage(GameObject* page);
    static void BuildServicePage(GameObject* page);
};

}  // namespace mm::content
