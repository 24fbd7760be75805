/*
 * Builds one row for each service in the unlock table and keeps the rows' states fresh while the
 * page is open. Init needs rowBuilder set beforehand, fills rows and typeName and hides the page;
 * SwitchType then picks the rows to show from the toggle that is on. Showing the page starts a
 * repeating re-check, and hiding it stops that and completes running fades. The rows handle their
 * own purchases, so the page only creates, filters and refreshes them.
 */
#include "menus/MenuServer.h"

#include <algorithm>

#include "data/UnlockData.h"
#include "framework/GameTool.h"
#include "framework/ResPath.h"
#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/ui/Toggle.h"
#include "menus/ServerGrid.h"
#include "menus/ShopPageRows.h"
#include "platform/AnalyticsVocabulary.h"

namespace mm {
namespace {
// Start and cancel must use this same key, or the repeating check would go on after the page is
// hidden.
constexpr const char* RecheckName = "RefreshAll";
}  // namespace

// --- set-up ---

void MenuServer::Init() {
    if (isInit) return;
    t_togRoot.Reset(GameTool::FindTheChild(gameObject(), TogRootName));
    t_content.Reset(GameTool::FindTheChild(gameObject(), ContentName));
    typeName.clear();
    Transform* content = t_content.Get();
    if (!content || !rowBuilder) {
        GameTool::LogError("服务页面：没有行的容器或行的布局");
        return;
    }
    for (int id = 0; id < UnlockData::ItemCount(); ++id) {
        const std::string type = UnlockData::ReadInfo(id, "type");
        if (type != UnlockData::ServerType) continue;
        GameObject* row = rowBuilder(content->gameObject());
        if (!row) continue;
        const std::string name = UnlockData::ReadInfo(id, "name");
        row->SetName(name);
        ShopPageRows::AddFadeGroup(row);
        auto* grid = row->GetComponent<ServerGrid>();
        if (!grid) grid = row->AddComponent<ServerGrid>();
        grid->Init(name, id, type, UnlockData::ReadInt(id, "price"),
                   ResPath::ItemImage + UnlockData::ReadInfo(id, "imgname"), UnlockData::ReadInt(id, "level"),
                   UnlockData::ReadInt(id, "ul"));
        if (std::find(typeName.begin(), typeName.end(), type) == typeName.end()) typeName.push_back(type);
        row->transform()->SetAsLastSibling();
        // Activation follows grid->Init because a ServerGrid that is enabled before it is
        // configured switches its own object off.
        row->SetActive(true);
        rows.emplace_back(row);
    }
    isInit = true;
    gameObject()->SetActive(false);
}

// Finds the category by counting only children that carry a Toggle: a label, an off toggle and an
// on toggle give index 1. With no root or no toggle on, the index stays 0.
void MenuServer::SwitchType() {
    onShowType = 0;
    if (Transform* root = t_togRoot.Get()) {
        int index = 0;
        for (int i = 0; i < root->ChildCount(); ++i) {
            auto* toggle = root->GetChild(i)->gameObject()->GetComponent<ui::Toggle>();
            if (!toggle) continue;
            if (toggle->isOn()) {
                onShowType = index;
                break;
            }
            ++index;
        }
    }
    // An index past the list falls back to the server type, so the service rows still show.
    const std::string shown =
        onShowType < static_cast<int>(typeName.size()) ? typeName[onShowType] : UnlockData::ServerType;
    for (ServerGrid* grid : Rows())
        grid->gameObject()->SetActive(grid->Ltype() == shown);
    ShopPageRows::FadeIn(rows);
}

// --- rows ---

std::vector<ServerGrid*> MenuServer::Rows() const {
    std::vector<ServerGrid*> grids;
    for (const Handle<GameObject>& handle : rows)
        if (GameObject* row = handle.Get())
            if (auto* grid = row->GetComponent<ServerGrid>()) grids.push_back(grid);
    return grids;
}

ServerGrid* MenuServer::RowOf(const std::string& serviceName) const {
    for (ServerGrid* grid : Rows())
        if (grid->ServiceName() == serviceName) return grid;
    return nullptr;
}

void MenuServer::RefreshAll() {
    for (ServerGrid* grid : Rows())
        grid->CheckState(-1);
}

// --- lifecycle ---

void MenuServer::OnEnable() {
    if (!isInit) return;
    ShopPageRows::ReportShown(analytics::value::click_server);
    ShopPage::OnEnable();
    const Handle<MenuServer> self(this);
    // Rows listen for energy changes only, so this check is what notices a new player level while
    // the page stays open. The first run comes after RecheckSeconds; until then the rows rely on
    // the check in their own OnEnable.
    InvokeRepeating(RecheckName, RecheckSeconds, RecheckSeconds, [self] {
        if (MenuServer* page = self.Get()) page->RefreshAll();
    });
}

void MenuServer::OnDisable() {
    StopAllRoutines();
    CancelInvoke(RecheckName);
    ShopPageRows::FinishFades(rows);
}

}  // namespace mm
