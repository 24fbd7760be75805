/*
 * Builds the shop's licence rows from the unlock table, sorts them into type tabs and keeps their
 * buy states current. Init needs rowBuilder set beforehand; it creates the rows, gathers their
 * types in typeName and then binds the toggles, whose index picks a type from that list. Later
 * changes work on the same rows: player data and upgrade events re-check their states, a toggle
 * press switches them on or off, and ShowAni hands them to the shared fade. Rows are held by
 * handle, so each use looks the row up again and skips one that is gone.
 */
#include "menus/MenuLience.h"

#include <algorithm>

#include "data/UnlockData.h"
#include "framework/E_MessageType.h"
#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "framework/InforData.h"
#include "framework/ResPath.h"
#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Toggle.h"
#include "menus/LicenceGrid.h"
#include "menus/ShopPageRows.h"
#include "platform/AnalyticsVocabulary.h"

namespace mm {

// --- set-up ---

void MenuLience::Init() {
    if (isInit) return;
    // Subscribing here as well as in Awake lets a page that was built but never woken still follow
    // changes; the subscribed flag keeps it to one registration.
    Subscribe();
    t_togRoot.Reset(GameTool::FindTheChild(gameObject(), TogRootName));
    t_content.Reset(GameTool::FindTheChild(gameObject(), ContentName));
    typeName.clear();
    Transform* content = t_content.Get();
    // Leaving with isInit still false keeps OnEnable from reporting a page without rows, and lets
    // Init be called again once the layout is there.
    if (!content || !rowBuilder) {
        GameTool::LogError("许可证页面：没有行的容器或行的布局");
        return;
    }
    for (int id = 0; id < UnlockData::ItemCount(); ++id) {
        const std::string type = UnlockData::ReadInfo(id, "type");
        if (type == UnlockData::ServerType) continue;
        const std::string name = UnlockData::ReadInfo(id, "name");
        const int level = UnlockData::ReadInt(id, "level");
        GameObject* row = rowBuilder(content->gameObject());
        if (!row) continue;
        // Type "Goods", name "Tea" and level 2 give the object name "(Goods)Tea_Lv.2".
        row->SetName("(" + type + ")" + name + "_Lv." + std::to_string(level));
        ShopPageRows::AddFadeGroup(row);
        auto* grid = row->GetComponent<LicenceGrid>();
        if (!grid) grid = row->AddComponent<LicenceGrid>();
        grid->Init(name, id, type, UnlockData::ReadFloat(id, "price"),
                   ResPath::ItemImage + UnlockData::ReadInfo(id, "imgname"), level,
                   UnlockData::ReadInt(id, "ul"));
        // Keeps the types in order of first appearance: rows of Goods, Goods, Space, Goods give
        // {Goods, Space}. A type enters the list only once a row of it has been built.
        if (std::find(typeName.begin(), typeName.end(), type) == typeName.end()) typeName.push_back(type);
        row->transform()->SetAsLastSibling();
        row->SetActive(true);
        rows.emplace_back(row);
    }
    isInit = true;
    FunctionTogglesInit();
    RefreshItemState(LicenceGrid::CurrentTypeLevel, "");
    gameObject()->SetActive(false);
}

void MenuLience::FunctionTogglesInit() {
    functionToggles.clear();
    Transform* root = t_togRoot.Get();
    if (!root) return;
    for (int i = 0; i < root->ChildCount(); ++i) {
        auto* toggle = root->GetChild(i)->gameObject()->GetComponent<ui::Toggle>();
        if (!toggle) continue;
        // The child position becomes the index into typeName, so the toggles must stand in the
        // layout in the same order as the types first appear in the table.
        const int index = i;
        const Handle<MenuLience> self(this);
        toggle->onValueChanged.AddListener([self, index](bool on) {
            if (MenuLience* page = self.Get()) page->OnToggleChanged(index, on);
        });
        functionToggles.emplace_back(toggle);
    }
    // The start state is set without notifying, so the listeners bound above stay silent; the
    // direct call below then selects the first type exactly once.
    for (std::size_t i = 0; i < functionToggles.size(); ++i)
        if (ui::Toggle* toggle = functionToggles[i].Get()) toggle->SetIsOnWithoutNotify(i == 0);
    OnToggleChanged(0, true);
}

// --- rows ---

void MenuLience::RefreshItemState(int level, const std::string& type) {
    for (LicenceGrid* grid : Rows())
        if (type.empty() || type == grid->Ltype()) grid->CheckState(level);
}

// Leaves out destroyed rows and rows without a grid, so callers can use the returned pointers
// without a null check.
std::vector<LicenceGrid*> MenuLience::Rows() const {
    std::vector<LicenceGrid*> grids;
    for (const Handle<GameObject>& handle : rows)
        if (GameObject* row = handle.Get())
            if (auto* grid = row->GetComponent<LicenceGrid>()) grids.push_back(grid);
    return grids;
}

LicenceGrid* MenuLience::RowOf(int licenceId) const {
    for (LicenceGrid* grid : Rows())
        if (grid->LID() == licenceId) return grid;
    return nullptr;
}

// Stops at the first buyable row: if that row has no state node the result is nullptr, and later
// rows are not tried.
Transform* MenuLience::GetTheFirstCanBuyBtnTF() const {
    for (LicenceGrid* grid : Rows()) {
        if (grid->OnTimeState() != LicenceGrid::Buyable) continue;
        ui::RectTransform* node = grid->BuyBtnRectTransform();
        return node ? node->transform() : nullptr;
    }
    return nullptr;
}

void MenuLience::OnUpgradeLicence(int level, std::string type) {
    RefreshItemState(level, type);
}

void MenuLience::OnPlayerDataChange(const InforData& /*data*/) {
    RefreshItemState(LicenceGrid::CurrentTypeLevel, "");
}

// --- type toggles ---

void MenuLience::OnToggleChanged(int index, bool on) {
    // A press changes two toggles, and the one going off needs no work because the one going on
    // sets every row.
    if (!on) return;
    onShowType = index;
    // An index outside the list gives an empty type, which hides each row whose type has a name.
    const std::string shown = index >= 0 && index < static_cast<int>(typeName.size()) ? typeName[index] : "";
    for (const Handle<GameObject>& handle : rows) {
        GameObject* row = handle.Get();
        auto* grid = row ? row->GetComponent<LicenceGrid>() : nullptr;
        if (grid) row->SetActive(grid->Ltype() == shown);
    }
    if (gameObject()->activeInHierarchy()) ShowAni();
}

void MenuLience::SetTogglesVisibility() {
    // Once true, the flag stays true and the lookup is skipped. It is read when the page is
    // enabled, so a purchase made on the services page shows its tab the next time this page
    // opens.
    if (!canUpgradeCounter && UnlockData::CheckServerLockByName(CounterServiceName)) canUpgradeCounter = true;
    for (const Handle<ui::Toggle>& handle : functionToggles) {
        ui::Toggle* toggle = handle.Get();
        if (!toggle) continue;
        const std::string& name = toggle->gameObject()->name();
        const bool shown = name == GoodsToggleName || name == SpaceToggleName ||
                           (name == CounterToggleName && canUpgradeCounter);
        toggle->gameObject()->SetActive(shown);
    }
}

void MenuLience::ShowAni() {
    ShopPageRows::FadeIn(rows);
}

// --- lifecycle ---

void MenuLience::Subscribe() {
    if (subscribed) return;
    EventDispatcher::AddListener(E_MessageType::OnUpgradeLicence, this, &MenuLience::OnUpgradeLicence);
    EventDispatcher::AddListener(E_MessageType::OnPlayerDataChange, this, &MenuLience::OnPlayerDataChange);
    subscribed = true;
}

void MenuLience::Awake() {
    Subscribe();
}

void MenuLience::Start() {
    ShowAni();
}

void MenuLience::OnEnable() {
    if (!isInit) return;
    ShopPageRows::ReportShown(analytics::value::click_license);
    ShopPage::OnEnable();
    SetTogglesVisibility();
}

void MenuLience::OnDisable() {
    StopAllRoutines();
    ShopPageRows::FinishFades(rows);
}

MenuLience::~MenuLience() {
    Unsubscribe();
}

void MenuLience::OnDestroy() {
    Unsubscribe();
}

void MenuLience::Unsubscribe() {
    if (!subscribed) return;
    EventDispatcher::RemoveListener(E_MessageType::OnUpgradeLicence, this, &MenuLience::OnUpgradeLicence);
    EventDispatcher::RemoveListener(E_MessageType::OnPlayerDataChange, this, &MenuLience::OnPlayerDataChange);
    subscribed = false;
}

}  // namespace mm
