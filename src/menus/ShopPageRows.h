#pragma once
// What the licence and services pages of the shop computer share: the rows' fade-in when a page or a
// category is shown, and the page's show report to analytics.

#include <vector>

#include "host/Object.h"

namespace mm {

class GameObject;

struct ShopPageRows {
    static constexpr float FadeSeconds = 0.8f;
    static constexpr float FadeStagger = 0.2f;

    // Gives a row the fade group its fade-in drives.
    static void AddFadeGroup(GameObject* row);
    // Every row to alpha 0, then each shown row back to 1 over 0.8 s, the first at once and each next one
    // 0.2 s after the one before. A fade still running is stopped first.
    static void FadeIn(const std::vector<Handle<GameObject>>& rows);
    // Ends any running fade with every row fully shown (a page hidden mid-fade shows whole rows next time).
    static void FinishFades(const std::vector<Handle<GameObject>>& rows);
    // The "UI" report of a page shown: scene "shop_panel", the given action, the game day and days played.
    static void ReportShown(const char* uiAction);
};

}  // namespace mm
