#pragma once
// The services page of the shop computer: one ServerGrid per "server" row of the licence table, in table
// order, under the single category "server". While shown it re-checks its rows every 2 s.
//
// As on the licence page, the layout gives "类别切换Tog组" (the category toggle) and "内容" (the rows) and
// sets rowBuilder, which adds one row's widgets under "内容".

#include <functional>
#include <string>
#include <vector>

#include "host/Object.h"
#include "menus/ShopPage.h"

namespace mm {

class GameObject;
class ServerGrid;
class Transform;

class MenuServer final : public ShopPage {
public:
    static constexpr const char* ContentName = "内容";
    static constexpr const char* TogRootName = "类别切换Tog组";
    static constexpr float RecheckSeconds = 2.0f;

    using RowBuilder = std::function<GameObject*(GameObject* content)>;
    RowBuilder rowBuilder;

    // --- set-up ---
    // Builds the rows and hides the page (once).
    void Init() override;
    // Shows the rows of the category whose toggle is on (the single "server": all) and fades them in.
    void SwitchType();

    // --- rows ---
    std::vector<ServerGrid*> Rows() const;
    ServerGrid* RowOf(const std::string& serviceName) const;
    void RefreshAll();

    bool IsInit() const { return isInit; }
    const std::vector<std::string>& TypeNames() const { return typeName; }

    // --- lifecycle ---
    void OnEnable() override;
    void OnDisable() override;

private:
    Handle<Transform> t_content;
    Handle<Transform> t_togRoot;
    std::vector<std::string> typeName;
    std::vector<Handle<GameObject>> rows;
    bool isInit = false;
    int onShowType = 0;
};

}  // namespace mm
