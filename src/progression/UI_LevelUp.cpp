/*
 * Lists what a newly reached level unlocks, one row per item, or a single row pointing to the shop
 * when there is nothing new. The rows are built by the OnPlayerDataChange message and not by
 * ShowUI, which only adds the sound. Each row is copied from the list's first child, a hidden
 * template that must stay at index 0, so real rows start at index 1. The list stays hidden while
 * rows are added and appears after a short delay; HideUI removes the rows again.
 */
#include "progression/UI_LevelUp.h"

#include <optional>

#include "data/UnlockData.h"
#include "framework/E_MessageType.h"
#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "framework/LocalizationManager.h"
#include "framework/LocalizeString.h"
#include "framework/UIManager.h"
#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/tween/Tween.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/LayoutElement.h"
#include "host/ui/LayoutRebuilder.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"

namespace mm {
namespace {

// Where the list settles once its rows are laid out.
constexpr glm::vec2 ListPosition{0.0f, 10.0f};

// A source without a rectangle leaves the target's at its defaults.
void CopyRect(const ui::RectTransform* from, ui::RectTransform* to) {
    if (!from) return;
    to->SetAnchors(from->anchorMin(), from->anchorMax());
    to->SetPivot(from->pivot());
    to->SetSizeDelta(from->sizeDelta());
    to->SetAnchoredPosition(from->anchoredPosition());
}

// The component is added only when the source has an image, so plain container objects stay
// without one.
void CopyImage(const ui::Image* from, GameObject* to) {
    if (!from) return;
    auto* image = to->AddComponent<ui::Image>();
    image->SetColor(from->color());
    image->SetSprite(from->sprite());
    image->SetType(from->type());
    image->SetCornerRadius(from->cornerRadius());
    image->SetRaycastTarget(from->raycastTarget());
}

// A copy of one widget object (rectangle, image, text, layout size) under parent, without its children.
GameObject* CopyWidget(const GameObject* from, GameObject* parent) {
    // Only the parts handled below are carried over. A row template that gains another kind of
    // component needs its own step here, or the copies will lack it.
    GameObject* to = GameObject::Create(from->name(), parent);
    CopyRect(from->GetComponent<ui::RectTransform>(), to->AddComponent<ui::RectTransform>());
    CopyImage(from->GetComponent<ui::Image>(), to);
    if (const auto* text = from->GetComponent<ui::Text>()) {
        auto* t = to->AddComponent<ui::Text>();
        t->SetText(text->text());
        t->SetFontSize(text->fontSize());
        t->SetFontStyle(text->fontStyle());
        t->SetAlignment(text->alignment());
        t->SetColor(text->color());
        t->SetHorizontalOverflow(text->horizontalOverflow());
        // Copied texts never catch the pointer, whatever the source's setting, so a label lying
        // over a button does not take its presses.
        t->SetRaycastTarget(false);
    }
    if (const auto* element = from->GetComponent<ui::LayoutElement>()) {
        auto* e = to->AddComponent<ui::LayoutElement>();
        e->SetPreferredSize(element->preferredWidth(), element->preferredHeight());
        e->SetMinSize(element->minWidth(), element->minHeight());
    }
    return to;
}

// The widget tree below `from` copied under `to`, buttons included (their listeners are not copied).
void CopyChildren(const GameObject* from, GameObject* to) {
    // Copies depth first and in sibling order, so the copy has the same structure. The target must
    // not lie below the source, since the loop would then meet its own copies.
    for (int i = 0; i < from->transform()->ChildCount(); ++i) {
        const GameObject* child = from->transform()->GetChild(i)->gameObject();
        GameObject* copy = CopyWidget(child, to);
        // Parts hidden in the template stay hidden in the copy. The active state of the row itself
        // is not copied; AddRow switches the row on.
        copy->SetActive(child->activeSelf());
        if (child->GetComponent<ui::Button>()) {
            auto* button = copy->AddComponent<ui::Button>();
            // The button has to point at its own copy's image, not at the template's.
            button->SetTargetGraphic(copy->GetComponent<ui::Image>());
        }
        CopyChildren(child, copy);
    }
}

}  // namespace

// --- texts ---

std::string UI_LevelUp::UnlockedText(int licenceId) {
    // Falls back in two stages: without a translated name the key itself serves as the name (the
    // prefix followed by 7 for id 7), and without the sentence the name is followed by a fixed
    // text.
    const std::string key = LicenceNamePrefix + std::to_string(licenceId);
    const std::string name = LocalizationManager::GetString(ItemNameTable, key).value_or(key);
    const l10n::TextArg args[] = {name};
    return LocalizationManager::GetGameString(UnlockedKey, args).value_or(name + " 已解锁");
}

std::string UI_LevelUp::GoToShopText() {
    return LocalizationManager::GetGameString(GoToShopKey).value_or("前往商店");
}

// --- BaseUI ---

void UI_LevelUp::InitUiInfo() {
    BaseUI::InitUiInfo();
    uiId = E_UiId::LevelUp;
    uiType->uiRootType = E_UIRootType::置顶;
}

void UI_LevelUp::UIInit() {
    itemRoot.Reset(GameTool::FindTheChild(gameObject(), ListName));
    // The first child is only the pattern for the rows, so it is hidden and never filled.
    if (Transform* list = itemRoot.Get())
        if (list->ChildCount() > 0) list->GetChild(0)->gameObject()->SetActive(false);
    if (auto* ok = GameTool::FindTheChildComponent<ui::Button>(gameObject(), OkButtonName)) {
        const Handle<UI_LevelUp> self(this);
        ok->onClick.AddListener([self] {
            if (UI_LevelUp* screen = self.Get()) screen->HideThis();
        });
    }
    BaseUI::UIInit();
}

void UI_LevelUp::AddMessageListener() {
    EventDispatcher::AddListener(E_MessageType::OnPlayerDataChange, this, &UI_LevelUp::OnPlayerDataChange);
}

void UI_LevelUp::RemoveMessageListener() {
    EventDispatcher::RemoveListener(E_MessageType::OnPlayerDataChange, this, &UI_LevelUp::OnPlayerDataChange);
}

void UI_LevelUp::ShowUI() {
    BaseUI::ShowUI();
    PlayFxAudio(SoundName);
}

void UI_LevelUp::HideUI() {
    BaseUI::HideUI();
    // Goes from the last child down because each destroyed child leaves the list at once and would
    // shift the ones after it. With four children it removes 3, 2 and 1; index 0 is the template
    // and stays for the next level.
    if (Transform* list = itemRoot.Get())
        for (int i = list->ChildCount() - 1; i >= 1; --i)
            GameObject::DestroyImmediate(list->GetChild(i)->gameObject());
    hasNewUnlock = false;
}

// --- rows ---

void UI_LevelUp::OnPlayerDataChange(const InforData& data) {
    // The message carries every kind of player data; only a change of level builds rows.
    if (data.type != E_InforDataType::Level) return;
    Transform* list = itemRoot.Get();
    if (!list) return;
    // Hidden before the first row is added, so the player does not see the rows before they are
    // laid out.
    list->gameObject()->SetActive(false);
    hasNewUnlock = false;
    const int level = static_cast<int>(data.value);
    if (auto* line = GameTool::TryFindTheChildComponent<LocalizeString>(gameObject(), LevelTextName))
        line->SetArgument(0, level);
    for (int id = 0; id < UnlockData::ItemCount(); ++id) {
        // Only an exact match counts: at level 5 an item with the value 5 gets a row, while items
        // with 4 or 6 do not.
        if (UnlockData::ReadInt(id, "ul") != level) continue;
        hasNewUnlock = true;
        AddRow(UnlockedText(id));
    }
    // Keeps the list from being empty at a level that unlocks nothing.
    if (!hasNewUnlock) AddRow(GoToShopText());

    // The call fires later, when the list may already be destroyed, so it holds a handle and
    // checks it.
    const Handle<Transform> handle(list);
    Tween::DelayedCall(
        ListShowDelay,
        [handle] {
            Transform* root = handle.Get();
            if (!root) return;
            root->gameObject()->SetActive(true);
            if (auto* rect = root->gameObject()->GetComponent<ui::RectTransform>()) {
                // The rebuild follows the switch to active, so it works on the visible list with
                // all its rows. The position is set last, so that the list ends at ListPosition
                // whatever the rebuild did.
                ui::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
                rect->SetAnchoredPosition(ListPosition);
            }
        },
        this);
}

// Gives null when the list or its template is missing. The new row becomes a sibling of the
// template, so the template's own children do not change while CopyChildren walks them.
GameObject* UI_LevelUp::CopyRowTemplate() const {
    Transform* list = itemRoot.Get();
    if (!list || list->ChildCount() == 0) return nullptr;
    const GameObject* rowTemplate = list->GetChild(0)->gameObject();
    GameObject* row = CopyWidget(rowTemplate, list->gameObject());
    CopyChildren(rowTemplate, row);
    return row;
}

void UI_LevelUp::AddRow(const std::string& text) {
    GameObject* row = CopyRowTemplate();
    if (!row) return;
    if (auto* label = GameTool::TryFindTheChildComponent<ui::Text>(row, RowTextName)) label->SetText(text);
    if (auto* button = GameTool::TryFindTheChildComponent<ui::Button>(row, RowButtonName)) {
        // Listeners are not part of the copy, so each row's button is wired here. It hides this
        // screen before the shop is opened.
        const Handle<UI_LevelUp> self(this);
        button->onClick.AddListener([self] {
            UI_LevelUp* screen = self.Get();
            if (!screen) return;
            screen->HideThis();
            if (UIManager* screens = UIManager::Instance()) screens->ShowUI(E_UiId::Shop);
        });
    }
    // Needed because the copy does not take its active state from the template.
    row->SetActive(true);
}

std::vector<std::string> UI_LevelUp::RowTexts() const {
    std::vector<std::string> texts;
    const Transform* list = itemRoot.Get();
    if (!list) return texts;
    // Starts at 1 to leave out the template. A row without a label adds nothing, so positions in
    // the result match the rows only when all of them have one.
    for (int i = 1; i < list->ChildCount(); ++i)
        if (auto* label =
                GameTool::TryFindTheChildComponent<ui::Text>(list->GetChild(i)->gameObject(), RowTextName))
            texts.push_back(label->text());
    return texts;
}

}  // namespace mm
