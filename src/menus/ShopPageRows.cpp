/*
 * Fades the rows of a shop page in one after another, completes those fades when the page is
 * hidden, and reports that a page was shown. The fades work on the CanvasGroup that AddFadeGroup
 * gives each row, and rows without one are skipped.
 */
#include "menus/ShopPageRows.h"

#include <string>

#include "data/TimeMangaer.h"
#include "host/GameObject.h"
#include "host/tween/Tween.h"
#include "host/ui/CanvasGroup.h"
#include "platform/AnalyticsVocabulary.h"
#include "platform/KVItems.h"
#include "platform/TavroSdk.h"

namespace mm {

void ShopPageRows::AddFadeGroup(GameObject* row) {
    if (row && !row->GetComponent<ui::CanvasGroup>()) row->AddComponent<ui::CanvasGroup>()->SetAlpha(1.0f);
}

void ShopPageRows::FadeIn(const std::vector<Handle<GameObject>>& rows) {
    for (const Handle<GameObject>& handle : rows) {
        GameObject* row = handle.Get();
        auto* group = row ? row->GetComponent<ui::CanvasGroup>() : nullptr;
        if (!group) continue;
        // An old fade has to stop before alpha is reset, or it would keep writing its own values
        // over the new start.
        Tween::Kill(group);
        group->SetAlpha(0.0f);
    }
    float delay = 0.0f;
    for (const Handle<GameObject>& handle : rows) {
        GameObject* row = handle.Get();
        // Hidden rows take no slot in the stagger, so callers must switch rows on or off before
        // fading. Three shown rows start at 0, 0.2 and 0.4 s, and the last ends at 1.2 s.
        if (!row || !row->activeSelf()) continue;
        auto* group = row->GetComponent<ui::CanvasGroup>();
        if (!group) continue;
        Tween::Fade(group, 1.0f, FadeSeconds).SetDelay(delay);
        delay += FadeStagger;
    }
}

void ShopPageRows::FinishFades(const std::vector<Handle<GameObject>>& rows) {
    for (const Handle<GameObject>& handle : rows) {
        GameObject* row = handle.Get();
        auto* group = row ? row->GetComponent<ui::CanvasGroup>() : nullptr;
        if (!group) continue;
        Tween::Kill(group);
        group->SetAlpha(1.0f);
    }
}

void ShopPageRows::ReportShown(const char* uiAction) {
    namespace a = analytics;
    const TimeMangaer* clock = TimeMangaer::Instance();
    KVItems items;
    items.Add(a::key::scene, std::string(a::value::shop_panel));
    items.Add(a::key::ui_action, std::string(uiAction));
    // Without a clock the report still goes out, with both days as 0.
    items.Add(a::key::game_day, clock ? clock->GameDay() : 0);
    items.Add(a::key::life_day, clock ? clock->PlayDays() : 0);
    TavroSdk::Instance().Track(a::event::UI, items);
}

}  // namespace mm
