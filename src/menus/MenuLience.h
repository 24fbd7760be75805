#pragma once
// The licence page of the shop computer: one LicenceGrid per licence of the licence table ("server" rows
// excluded; they are services), a type toggle per licence type in table order ("Goods", "Space", the
// counter licences "CounterLT", which show once the service of that name is bought, and the storeroom,
// never shown), and the rows of the selected type. Rows follow every money or level change and every
// licence upgrade of their type.
//
// The layout (src/content) gives the page a child "类别切换Tog组" with the toggles and a child "内容" for
// the rows, and sets rowBuilder, which adds one row's widgets under "内容" (the host has no object copy,
// so the row's layout comes from its builder instead of a template child).

#include <functional>
#include <string>
#include <vector>

#include "host/Object.h"
#include "menus/ShopPage.h"

namespace mm {

class GameObject;
class LicenceGrid;
class Transform;
struct InforData;
namespace ui {
class RectTransform;
class Toggle;
}  // namespace ui

class MenuLience final : public ShopPage {
public:
    // --- layout names ---
    static constexpr const char* ContentName = "内容";
    static constexpr const char* TogRootName = "类别切换Tog组";
    static constexpr const char* GoodsToggleName = "Goods";
    static constexpr const char* SpaceToggleName = "Space";
    static constexpr const char* CounterToggleName = "CounterLT";
    // The service that opens the counter licences' tab.
    static constexpr const char* CounterServiceName = "CounterLT";

    using RowBuilder = std::function<GameObject*(GameObject* content)>;
    // Builds one row's widgets under the content; set by the layout before Init.
    RowBuilder rowBuilder;

    // --- set-up ---
    // Builds the rows and the type toggles, checks every row and hides the page (once).
    void Init() override;
    // Collects the toggles under "类别切换Tog组" in layout order, binds them and turns the first one on.
    void FunctionTogglesInit();

    // --- rows ---
    // Re-checks every row of the type (every row when type is empty) with the given type level.
    void RefreshItemState(int level, const std::string& type);
    // The state node of the first buyable row (shown or not), or nullptr.
    Transform* GetTheFirstCanBuyBtnTF() const override;
    // Every row in table order.
    std::vector<LicenceGrid*> Rows() const;
    LicenceGrid* RowOf(int licenceId) const;

    // --- state ---
    bool IsInit() const { return isInit; }
    const std::vector<std::string>& TypeNames() const { return typeName; }
    int OnShowType() const { return onShowType; }
    bool CanUpgradeCounter() const { return canUpgradeCounter; }
    const std::vector<Handle<ui::Toggle>>& FunctionToggles() const { return functionToggles; }

    // --- lifecycle ---
    // The page may be built (Init) while its object is still switched off and then freed without ever
    // waking, so OnDestroy never comes: the destructor drops the listeners too.
    ~MenuLience() override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnUpgradeLicence(int level, std::string type);
    void OnPlayerDataChange(const InforData& data);
    void OnToggleChanged(int index, bool on);
    void SetTogglesVisibility();
    void ShowAni();
    void Subscribe();
    void Unsubscribe();

    Handle<Transform> t_content;
    Handle<Transform> t_togRoot;
    std::vector<std::string> typeName;
    std::vector<Handle<GameObject>> rows;
    std::vector<Handle<ui::Toggle>> functionToggles;
    bool isInit = false;
    int onShowType = 0;
    bool canUpgradeCounter = false;
    bool subscribed = false;
};

}  // namespace mm
