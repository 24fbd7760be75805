#pragma once
// The goods page of the shop computer: one row per item of the item table (goods and racks), copied from
// the row template, listed by the goods/racks switch and the goods filters ("all", "干", "果蔬", "冰鲜",
// "冷冻": the filter toggles carry these names). Goods are listed up to the goods licence level; a rack
// row is listed once its licence is unlocked (a rack whose licence id is 1 always).

#include <string>
#include <vector>

#include "host/Object.h"
#include "host/Routine.h"
#include "menus/ShopPage.h"

namespace mm {

class GoodsGrid;
namespace ui {
class RectTransform;
class Toggle;
}  // namespace ui

class MenuGoods : public ShopPage {
public:
    static constexpr const char* ContainName = "内容";
    static constexpr const char* AllFilter = "all";
    static constexpr const char* UndefinedTypeLog = "商品页面：未定义的商品类型";
    // The goods/racks switch (on: goods) and the filter toggles' parent.
    static constexpr const char* ItemTypeToggleName = "货物.tog";
    static constexpr const char* FilterGroupName = "筛选";
    static constexpr float FadeSeconds = 0.3f;
    static constexpr float FadeStagger = 0.05f;
    static constexpr int Step_购买商品 = 11;
    static constexpr int Step_结算购物车商品 = 12;

    // --- fields ---
    Handle<ui::RectTransform> t_ContainNode;
    std::string onShowGoodsType = AllFilter;
    int onShowItemType = 0;
    bool isInit = false;
    bool onInit = false;

    // --- operations ---
    void Init() override;
    void OnItemTypeTog(ui::Toggle* theTog);
    void OnFilterTog(ui::Toggle* theTog);
    // Lists the rows for a goods filter (over two frames; see IsListed).
    void SwitchTypeShow(const std::string& needShowType);
    // The rows, in item order.
    std::vector<GoodsGrid*> Rows() const;
    // Whether a row of this type and licence value is listed for the filter and item type (tutorial aside).
    static bool IsListed(int itemType, const std::string& filter, int goodsType, int ul);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Routine SwitchTypeShowRoutine(std::string needShowType);
    Routine ShowAni();
    void ResetAni();
    void BindToggles();
    RoutineHandle listing_;
    RoutineHandle fading_;
    bool togglesBound_ = false;
};

}  // namespace mm
