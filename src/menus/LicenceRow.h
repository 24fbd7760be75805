#pragma once
// What a row of the licence page and a row of the services page share: the layout names of their widgets,
// and binding them once when the row is configured — the name from "license_" + id, the price text, the
// icon, the state node with one display per state, and the two faces of the buy button ("Ad" when the
// player is short, the normal price face otherwise).

#include <string>

#include "host/Object.h"

namespace mm {

class GameObject;
class LocalizeString;
class Transform;
namespace ui {
class RectTransform;
}

namespace LicenceRow {

// --- layout names ---
inline constexpr const char* StateNodeName = "状态按钮";
inline constexpr const char* LevelTextName = "需求解锁等级.text";
inline constexpr const char* AdName = "Ad";
inline constexpr const char* NameTextName = "物品名称";
inline constexpr const char* PriceTextName = "售价.txt";
inline constexpr const char* ImageName = "物品图片";
inline constexpr const char* BuyButtonName = "BUY";
inline constexpr const char* LicenceNamePrefix = "license_";

// The localised text named `name` under the row (a LocalizeString added to its text when it has none).
LocalizeString* LocalizedChild(const GameObject* row, const char* name);

// Shows the licence's name, the price text and the icon, and finds the state node and the buy button's two
// faces (`normalName` is the price face's name, which differs between the pages).
void Bind(GameObject* row, int licenceId, const std::string& priceText, const std::string& logo,
          const char* normalName, Handle<Transform>& stateNode, Handle<GameObject>& ad,
          Handle<GameObject>& normal);

// Shows the display of `state` (the state node's child at that index) and hides the others.
void ShowState(const Handle<Transform>& stateNode, int state);
// The buy button's video face when the player is short, its price face otherwise.
void ShowShort(const Handle<GameObject>& ad, const Handle<GameObject>& normal, bool isShort);
// The state node's rectangle (where the tutorial's hand points), or nullptr.
ui::RectTransform* StateRect(const Handle<Transform>& stateNode);

}  // namespace LicenceRow
}  // namespace mm
