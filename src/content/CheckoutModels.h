#pragma once
// The checkout counter "收银台" as it stands in the shop: one counter model per counter level under
// "桌模型" (a wooden cabinet with a sand top, a black belt the goods land on, a scanner window, a till with
// its screen turned to the cashier and a card terminal with a keypad), the register's view point, the
// counter area the goods are laid in, the place the change is stacked, and the two world screens (the
// till's "收银机屏幕" with its three pages and the terminal's "Pos机屏幕").
//
// Also the money models "ItemPrefabs/Money/<value>" for the ten denominations: flat notes with a colour
// per value, round coins in gold, silver and copper. They are built ten times their size: the checkout
// shows them at scale 0.1.

#include <string>

#include <glm/vec3.hpp>

namespace mm {
class GameObject;
}  // namespace mm

namespace mm::content {

class CheckoutModels {
public:
    // How many counter models there are (one per counter licence level).
    static constexpr int LevelCount = 3;
    // The counter's footprint (x across, z along) and height, for its collider.
    static constexpr glm::vec3 CounterSize{0.9f, 1.0f, 2.3f};
    // Height of the counter top the goods land on.
    static constexpr float TopHeight = 0.96f;

    // Builds the counter's content under `root` (the counter object) and returns the root; the caller adds
    // the counter's behaviour (MoneyTable) afterwards.
    static GameObject* BuildCounter(GameObject* root);
    // The money models' prefabs.
    static void Register();
    static std::string MoneyKey(float value);
    static GameObject* BuildMoney(float value, GameObject* parent);
};

}  // namespace mm::content
