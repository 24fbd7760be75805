/*
 * Builds the goods rows once and afterwards only shows, hides and fades them. Init copies the
 * template for each item with a readable type. The toggles and OnEnable lead to SwitchTypeShow,
 * whose routine sets each row active or not, waits a frame and starts the staggered fade. The
 * listing and the fade each have one handle, so a new run replaces the old one and OnDisable can
 * stop both. During the ordering step of the tutorial the routine follows its own rule and skips
 * the fade.
 */
#include "menus/MenuGoods.h"

#include <string>

#include "data/E_GoodsType.h"
#include "data/E_ItemKeyWord.h"
#include "data/ItemData.h"
#include "data/TimeMangaer.h"
#include "data/UnlockData.h"
#include "framework/GameTool.h"
#include "framework/ResPath.h"
#include "host/GameObject.h"
#include "host/ObjectCloner.h"
#include "host/Transform.h"
#include "host/tween/Tween.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"
#include "host/ui/Toggle.h"
#include "menus/GoodsGrid.h"
#include "platform/AnalyticsVocabulary.h"
#include "platform/KVItems.h"
#include "platform/TavroSdk.h"
#include "shopfloor/TutorialLink.h"

namespace mm {
namespace {

GameObject* FindObject(const GameObject* root, const char* name) {
    Transform* t = GameTool::TryFindTheChildComponent<Transform>(root, name);
    return t ? t->gameObject() : nullptr;
}

ui::CanvasGroup* FadeGroup(const GoodsGrid* row) {
    return row->gameObject()->GetComponent<ui::CanvasGroup>();
}

}  // namespace

// Types 0 to 3 are goods and are judged by filter and level: at goods level 2, an item with ul 2
// is listed and one with ul 3 is not. For racks the filter is ignored and ul is read as a licence
// id instead of a level.
bool MenuGoods::IsListed(int itemType, const std::string& filter, int goodsType, int ul) {
    const E_GoodsType type = static_cast<E_GoodsType>(goodsType);
    if (itemType == 0) {
        const bool filterMatches = filter == AllFilter || filter == GoodsTypeName(type);
        return filterMatches && ul <= UnlockData::LevelOnThisTime(UnlockData::GoodsType) && goodsType < 4;
    }
    if (goodsType >= 0 && goodsType <= 3) return false;
    // A rack is ordered once the licence whose id its "ul" names is unlocked; the first racks (licence 1)
    // are always on the list.
    return UnlockData::CheckServerLock(ul) || ul == 1;
}

void MenuGoods::Awake() {
    GoodsGrid::RegisterCloner();
    BindToggles();
    ShowAni();
}

void MenuGoods::BindToggles() {
    // Binding twice would make each toggle change start its listing twice.
    if (togglesBound_) return;
    togglesBound_ = true;
    GameObject* root = gameObject();
    if (GameObject* itemType = FindObject(root, ItemTypeToggleName))
        if (ui::Toggle* toggle = itemType->GetComponent<ui::Toggle>()) {
            Handle<ui::Toggle> h(toggle);
            toggle->onValueChanged.AddListener([this, h](bool) { OnItemTypeTog(h.Get()); });
        }
    if (GameObject* filters = FindObject(root, FilterGroupName))
        for (ui::Toggle* toggle : filters->GetComponentsInChildren<ui::Toggle>(true)) {
            Handle<ui::Toggle> h(toggle);
            toggle->onValueChanged.AddListener([this, h](bool on) {
                // Choosing another filter can also switch the old toggle off; only the one turned
                // on starts a listing.
                if (on) OnFilterTog(h.Get());
            });
        }
}

void MenuGoods::Init() {
    if (onInit) return;
    // Set on entry, so a page without a template is not tried again; isInit then stays false and
    // OnEnable lists nothing.
    onInit = true;
    GameObject* contain = FindObject(gameObject(), ContainName);
    if (!contain || contain->childCount() == 0) {
        GameTool::LogError(std::string_view("商品页面：缺少商品模板"));
        return;
    }
    t_ContainNode = contain->GetComponent<ui::RectTransform>();
    GameObject* prefab = contain->child(0);
    // Added to the template so that each copy brings the group the fades work on.
    prefab->GetOrAddComponent<ui::CanvasGroup>()->SetAlpha(1.0f);
    for (int id = 0; id < ItemData::ItemCount(); ++id) {
        E_GoodsType type = E_GoodsType::Null;
        if (!ItemData::ReadType(id, type)) {
            GameTool::LogError(std::string_view(UndefinedTypeLog));
            continue;
        }
        GameObject* copy = ObjectCloner::Instantiate(prefab, contain);
        GoodsGrid* row = copy ? copy->GetComponent<GoodsGrid>() : nullptr;
        if (!row) {
            if (copy) GameObject::Destroy(copy);
            continue;
        }
        Handle<GoodsGrid> rowHandle(row);
        // Assigned before ReadItemName, which is given this callback. The handle makes a late name
        // update harmless once the row is gone.
        row->nameCallback = l10n::MakeLocaleTextCallback([rowHandle](const std::string& name) {
            if (GoodsGrid* r = rowHandle.Get()) r->SetName(name);
        });
        const std::string name = ItemData::ReadItemName(id, row->nameCallback);
        copy->SetName(name);
        row->Init(name, id, ResPath::ItemImage + ItemData::ReadInfo(id, E_ItemKeyWord::imgname), type,
                  ItemData::ReadFloat(id, E_ItemKeyWord::price, 0.0f),
                  ItemData::ReadInt(id, E_ItemKeyWord::oneitemcount, 0));
        // Appending each copy keeps the children in id order, which Rows relies on.
        copy->transform()->SetAsLastSibling();
        copy->SetActive(true);
    }
    // Destroyed only after the last copy. It may still be among the children for a while, so Rows
    // skips objects that are being destroyed.
    GameObject::Destroy(prefab);
    gameObject()->SetActive(true);
    isInit = true;
}

// Read from the children on each call, so there is no second list to keep in step. The result is
// empty until Init has found the container.
std::vector<GoodsGrid*> MenuGoods::Rows() const {
    std::vector<GoodsGrid*> rows;
    ui::RectTransform* contain = t_ContainNode.Get();
    if (!contain) return rows;
    GameObject* node = contain->gameObject();
    for (int i = 0; i < node->childCount(); ++i) {
        GameObject* child = node->child(i);
        if (child->IsDestroying()) continue;
        if (GoodsGrid* row = child->GetComponent<GoodsGrid>()) rows.push_back(row);
    }
    return rows;
}

void MenuGoods::OnItemTypeTog(ui::Toggle* theTog) {
    if (!theTog) return;
    // Switch on means goods (0), off means racks (1).
    onShowItemType = theTog->isOn() ? 0 : 1;
    // The goods filters do not apply to racks.
    if (GameObject* filters = FindObject(gameObject(), FilterGroupName))
        filters->SetActive(onShowItemType == 0);
    // The goods filter is kept while racks are shown, so switching back lists the same filter
    // again.
    SwitchTypeShow(onShowGoodsType);
}

void MenuGoods::OnFilterTog(ui::Toggle* theTog) {
    if (!theTog || !theTog->isOn()) return;
    SwitchTypeShow(theTog->gameObject()->name());
}

void MenuGoods::SwitchTypeShow(const std::string& needShowType) {
    if (!gameObject()->activeInHierarchy()) {
        onShowGoodsType = needShowType;
        return;
    }
    // An earlier listing may be waiting for its frame; left running, it would start a fade of its
    // own.
    StopRoutine(listing_);
    listing_ = StartRoutine(SwitchTypeShowRoutine(needShowType));
}

// The filter is taken by value because the routine outlives the call, and a reference could dangle
// across the wait.
Routine MenuGoods::SwitchTypeShowRoutine(std::string needShowType) {
    const std::vector<GoodsGrid*> rows = Rows();
    if (TutorialLink::RunningAt(Step_购买商品)) {
        // The tutorial lists only the dry goods the player may order and points at the first of them.
        const int level = UnlockData::LevelOnThisTime(UnlockData::GoodsType);
        bool first = true;
        for (GoodsGrid* row : rows) {
            const int ul = ItemData::ReadInt(row->GoodsID(), E_ItemKeyWord::ul, 0);
            const bool shown = row->whatType == E_GoodsType::干 && ul <= level;
            row->gameObject()->SetActive(shown);
            if (GameObject* hand = FindObject(row->gameObject(), GoodsGrid::HandName)) {
                // Only the first shown row that has a hand displays it; hidden rows and later ones
                // have theirs switched off.
                hand->SetActive(shown && first);
                if (shown) first = false;
            }
            // No fade follows in this branch, so rows that ResetAni left at 0 would stay invisible
            // without this.
            if (ui::CanvasGroup* group = FadeGroup(row)) group->SetAlpha(1.0f);
        }
        co_return;
    }
    for (GoodsGrid* row : rows) {
        const int ul = ItemData::ReadInt(row->GoodsID(), E_ItemKeyWord::ul, 0);
        row->gameObject()->SetActive(
            IsListed(onShowItemType, needShowType, static_cast<int>(row->whatType), ul));
    }
    onShowGoodsType = needShowType;
    if (ui::RectTransform* contain = t_ContainNode.Get())
        if (auto* scroll = contain->gameObject()->GetComponentInParent<ui::ScrollRect>()) {
            // A new listing starts at its top (the list hangs from the top of its viewport).
            scroll->StopMovement();
            contain->SetAnchoredPositionY(0.0f);
        }
    co_await WaitFrame{};
    StopRoutine(fading_);
    fading_ = StartRoutine(ShowAni());
}

void MenuGoods::ResetAni() {
    StopRoutine(fading_);
    for (GoodsGrid* row : Rows())
        if (ui::CanvasGroup* group = FadeGroup(row)) {
            // The tween is killed first, otherwise it would go on writing its own alpha over the
            // 0.
            Tween::Kill(group);
            group->SetAlpha(0.0f);
        }
}

Routine MenuGoods::ShowAni() {
    ResetAni();
    float delay = 0.0f;
    for (GoodsGrid* row : Rows()) {
        if (!row->gameObject()->activeSelf()) continue;
        if (ui::CanvasGroup* group = FadeGroup(row)) Tween::Fade(group, 1.0f, FadeSeconds).SetDelay(delay);
        // Only listed rows use up a delay, so hidden ones leave no gap: the third listed row
        // starts at 0.10 s and is full at 0.40 s.
        delay += FadeStagger;
    }
    co_return;
}

void MenuGoods::OnEnable() {
    ShopPage::OnEnable();
    const TimeMangaer* clock = TimeMangaer::Instance();
    namespace a = analytics;
    TavroSdk::Instance().Track(a::event::UI,
                               KVItems{{a::key::scene, std::string(a::value::shop_panel)},
                                       {a::key::ui_action, std::string(a::value::click_product)},
                                       {a::key::game_day, clock ? clock->GameDay() : 0},
                                       {a::key::life_day, clock ? clock->PlayDays() : 0}});
    // Each opening goes back to the "all" filter but keeps the goods or racks choice.
    if (isInit) SwitchTypeShow(AllFilter);
}

void MenuGoods::OnDisable() {
    // Stopped before the alphas are restored, so that neither routine can start new fades on the
    // closed page.
    StopRoutine(listing_);
    StopRoutine(fading_);
    // Rows left half faded in are drawn whole the next time.
    for (GoodsGrid* row : Rows())
        if (ui::CanvasGroup* group = FadeGroup(row)) {
            Tween::Kill(group);
            group->SetAlpha(1.0f);
        }
}

void MenuGoods::Update() {
    // Clears the hand left by the previous step's listing, as no new listing need run when the
    // tutorial moves on.
    if (!TutorialLink::RunningAt(Step_结算购物车商品)) return;
    for (GoodsGrid* row : Rows())
        if (GameObject* hand = FindObject(row->gameObject(), GoodsGrid::HandName))
            if (hand->activeSelf()) hand->SetActive(false);
}

}  // namespace mm
