#pragma once
// The shop computer screen "UI_Shop" on the main canvas: a header with the title and the back button, the
// page tabs under "页面切换Tog组" and the page area "页面" with one container per page (goods, licences,
// services, offers). The goods and offers pages are built here; the other pages fill their containers
// through the page builders set before the main canvas is built.

#include <functional>

namespace mm {
class GameObject;
}  // namespace mm

namespace mm::content {

class ShopScreen {
public:
    static constexpr const char* Name = "UI_Shop";
    // Fills one page container (a stretched widget under "页面", named after the page) with its widgets and
    // its ShopPage component.
    using PageBuilder = std::function<void(GameObject* page)>;

    // Adds the screen's builder to the main canvas.
    static void Register();
    // Sets the builder of page index (UI_Shop::PageLicence, PageServer ...); replaces an earlier one.
    static void SetPageBuilder(int page, PageBuilder builder);
    static GameObject* Build(GameObject* root);
};

}  // namespace mm::content
