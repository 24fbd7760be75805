/*
 * Holds the widget work of a licence or service row as free functions without state of their own.
 * Bind fills the texts and icon once and hands the found nodes back through the caller's handles;
 * the row keeps these and passes them to ShowState, ShowShort and StateRect on later changes. A
 * widget absent from the layout is skipped.
 */
#include "menus/LicenceRow.h"

#include "framework/GameTool.h"
#include "framework/LocalizationManager.h"
#include "framework/LocalizeString.h"
#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"

namespace mm::LicenceRow {

LocalizeString* LocalizedChild(const GameObject* row, const char* name) {
    auto* text = GameTool::TryFindTheChildComponent<ui::Text>(row, name);
    if (!text) return nullptr;
    auto* label = text->gameObject()->GetComponent<LocalizeString>();
    return label ? label : text->gameObject()->AddComponent<LocalizeString>();
}

// The state node's handle is reset even when the search finds nothing, whereas the two face
// handles keep their previous value in that case.
void Bind(GameObject* row, int licenceId, const std::string& priceText, const std::string& logo,
          const char* normalName, Handle<Transform>& stateNode, Handle<GameObject>& ad,
          Handle<GameObject>& normal) {
    if (LocalizeString* name = LocalizedChild(row, NameTextName))
        name->SetEntry(ItemNameTable, LicenceNamePrefix + std::to_string(licenceId));
    if (auto* price = GameTool::TryFindTheChildComponent<ui::Text>(row, PriceTextName))
        price->SetText(priceText);
    if (auto* image = GameTool::TryFindTheChildComponent<ui::Image>(row, ImageName)) image->SetSprite(logo);
    stateNode.Reset(GameTool::TryFindTheChildComponent<Transform>(row, StateNodeName));
    if (Transform* face = GameTool::TryFindTheChildComponent<Transform>(row, AdName))
        ad.Reset(face->gameObject());
    if (Transform* face = GameTool::TryFindTheChildComponent<Transform>(row, normalName))
        normal.Reset(face->gameObject());
}

void ShowState(const Handle<Transform>& stateNode, int state) {
    Transform* node = stateNode.Get();
    if (!node) return;
    // The child order in the layout is therefore the state numbering: state 1 leaves only the
    // second child active, and a number without a child, such as -1, hides them all.
    for (int i = 0; i < node->ChildCount(); ++i)
        node->GetChild(i)->gameObject()->SetActive(i == state);
}

void ShowShort(const Handle<GameObject>& ad, const Handle<GameObject>& normal, bool isShort) {
    // Both faces are set on each call, so they stay opposites whatever was shown before.
    if (GameObject* face = ad.Get()) face->SetActive(isShort);
    if (GameObject* face = normal.Get()) face->SetActive(!isShort);
}

ui::RectTransform* StateRect(const Handle<Transform>& stateNode) {
    Transform* node = stateNode.Get();
    return node ? node->gameObject()->GetComponent<ui::RectTransform>() : nullptr;
}

}  // namespace mm::LicenceRow
