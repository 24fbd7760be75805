#pragma once
// The shop computer screen (Shop): four pages behind the tab toggles of "页面切换Tog组" — goods, licences,
// services, offers, in that order. While it is shown the game clock stands still and the player cannot
// walk; the back button returns to the screens shown before. The event SwitchShopPage (int page) turns a
// page's tab on; pages 0 to 3, anything else is ignored.
//
// Each page lives in its own container under "页面" (GoodsPageName ...). A page is a ShopPage component on
// its container; a container without one is a page that is not in the game yet, and its tab stays locked.

#include <array>
#include <vector>

#include "framework/BaseUI.h"
#include "host/Object.h"

namespace mm {

class ShopPage;
class Transform;
namespace ui {
class Button;
class RectTransform;
class Toggle;
}  // namespace ui

class UI_Shop : public BaseUI {
public:
    // --- pages ---
    static constexpr int PageGoods = 0;
    static constexpr int PageLicence = 1;
    static constexpr int PageServer = 2;
    static constexpr int PageBuy = 3;
    static constexpr int PageCount = 4;

    // --- widget names (the layout contract) ---
    static constexpr const char* PageToggleGroupName = "页面切换Tog组";
    static constexpr const char* PagesName = "页面";
    static constexpr const char* GoodsPageName = "MenuGoods";
    static constexpr const char* LicencePageName = "MenuLience";
    static constexpr const char* ServerPageName = "MenuServer";
    static constexpr const char* BuyPageName = "MenuBuy";
    // The page containers in tab order.
    static constexpr std::array<const char*, PageCount> PageNames{GoodsPageName, LicencePageName,
                                                                  ServerPageName, BuyPageName};
    // The tab toggles under the toggle group, in tab order; "许可证" is the one the licence tutorial
    // points at.
    static constexpr std::array<const char*, PageCount> TabNames{"商品", "许可证", "服务", "优惠"};
    // Shown on a tab whose page is not in the game yet.
    static constexpr const char* TabLockName = "Lock";
    static constexpr const char* BackButtonName = "返回.btn";
    static constexpr const char* HandName = "教程小手（点击";
    static constexpr const char* BackHandName = "教程小手";

    // --- tutorial steps this screen follows ---
    static constexpr int Step_等待关闭商店 = 13;  // wait for the shop screen to close
    static constexpr int Step_关闭商店后 = 14;
    static constexpr int State_许可证 = 17;  // the licence tutorial

    // --- fields ---
    Handle<ShopPage> menuGoods;
    Handle<ShopPage> menuLience;
    Handle<ShopPage> menuServer;
    Handle<ShopPage> menuBuyMoney;
    std::vector<Handle<ui::Toggle>> tog_pageSwitch;
    Handle<ui::RectTransform> rt_Hand;
    int tutorialStep = 0;
    Handle<ui::Button> b_Back;
    bool firstTime = true;

    // --- operations ---
    // Turns the tab of page index on (index 0 to 3; other values do nothing).
    void SwitchPage(int index);
    // The page shown now (-1 before set-up).
    int CurrentPage() const { return currentPage_; }
    // The page of a tab (nullptr for a page not in the game yet).
    ShopPage* Page(int index) const;
    // True when the page's tab can be used.
    bool IsPageUnlocked(int index) const { return Page(index) != nullptr; }

    // --- screen ---
    void InitUiInfo() override;
    void InitUiOnAwake() override;
    void UIInit() override;
    void ShowUI() override;
    void HideUI() override;
    void AddMessageListener() override;
    void RemoveMessageListener() override;
    void Update() override;

private:
    void OnBack();
    void OnPageToggle(int index, bool on);
    void ShowOnly(int index);
    // The player's CanMove, kept false while it works the register or settles a payment.
    static void SetPlayerCanMove(bool value);
    void PlaceTutorialHand();
    void OnLicencePageEnable();

    int currentPage_ = -1;
};

}  // namespace mm
