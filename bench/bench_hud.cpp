// The heads-up display's frame: the main canvas with the HUD alone (its screen manager and clock on the
// singleton host), a tip showing and the money counting up, stepped frame by frame. A frame's cost here is
// the HUD's: its Update, its tweens and routine, the layout of what it changed. Alongside, every frame's
// texts go through the renderer's text cache, to count rasterisations: only a text whose string changed
// may be rasterised again.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "content/HudScreen.h"
#include "content/MainCanvas.h"
#include "data/DataManager.h"
#include "data/TimeMangaer.h"
#include "framework/ComponentSingleton.h"
#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "framework/UIManager.h"
#include "host/Engine.h"
#include "host/GameObject.h"
#include "host/Input.h"
#include "host/PrefStore.h"
#include "host/l10n/LocalizationSystem.h"
#include "host/render/text/FontLibrary.h"
#include "host/render/text/TextCache.h"
#include "host/ui/Text.h"
#include "menus/UI_Hud.h"

namespace {

constexpr float Frame = 1.0f / 60.0f;
// A new amount and a new tip this often, so that both are always animating.
constexpr int FramesPerChange = 40;

struct HudRig {
    mm::Engine engine;
    mm::UI_Hud* hud = nullptr;

    HudRig() {
        mm::PrefStore::Get().Close();
        mm::PrefStore::Get().DeleteAll();
        mm::PrefStore::Get().Open("");
        engine.SetSimulatedTime(true);
        mm::Input::SetScreenSize({1280.0f, 720.0f});
        mm::l10n::LocalizationSystem::Get().Initialize(
            (std::filesystem::path(MINIMART_ASSET_DIR) / "Localization").string(), "en");
        mm::content::MainCanvas::ClearScreens();
        mm::content::HudScreen::Register();
        mm::GameObject* host = mm::GameObject::Create(mm::SingletonHostName);
        host->AddComponent<mm::TimeMangaer>();
        mm::UIManager* screens = host->AddComponent<mm::UIManager>();
        mm::GameObject* canvas = mm::content::MainCanvas::Build(nullptr);
        screens->InitUIManager(canvas);
        screens->StartRoutine(screens->LoadDataAsync());
        for (int i = 0; i < 60 && !screens->IsAllInit(); ++i)
            engine.Step(Frame);
        screens->ShowUI(mm::E_UiId::HUD);
        hud = dynamic_cast<mm::UI_Hud*>(screens->GetUI(mm::E_UiId::HUD));
        // Energy below the cap, so that the countdown runs too.
        mm::GameTool::SetInt(mm::DataManager::CurrentEnergyKey, 40);
        mm::DataManager::CheckAndSetEnergyCd();
        mm::DataManager::TriggerEventToUI();
        for (int i = 0; i < 120; ++i)
            engine.Step(Frame);
    }
    ~HudRig() {
        mm::EventDispatcher::Cleanup();
        mm::content::MainCanvas::ClearScreens();
    }

    void Change(int n) {
        mm::DataManager::AddMoney(n % 2 == 0 ? 12.5f : -7.25f, "bench", "");
        mm::EventDispatcher::TriggerEvent(mm::E_MessageType::ShowTipsString, "Tip number " + std::to_string(n));
    }
};

void BM_Hud_FrameWithATipAndTheMoneyCounting(benchmark::State& state) {
    HudRig rig;
    int frame = 0;
    int changes = 0;
    for (auto _ : state) {
        if (frame % FramesPerChange == 0) {
            state.PauseTiming();
            rig.Change(++changes);
            state.ResumeTiming();
        }
        rig.engine.Step(Frame);
        ++frame;
    }
    state.counters["us_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate |
                                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_Hud_FrameWithATipAndTheMoneyCounting)->Unit(benchmark::kMicrosecond);

// Not a timing: each frame, every shown text of the HUD is asked of the text cache as the renderer asks it;
// counts the rasterisations of texts whose string did not change that frame (must be 0).
void BM_Hud_TextsRasterisedOnlyWhenChanged(benchmark::State& state) {
    if (!mm::render::FontLibrary::Get().Ensure()) {
        state.SkipWithError("no font for Noto Sans CJK SC (fonts-noto-cjk)");
        return;
    }
    HudRig rig;
    mm::render::TextCache cache;
    std::unordered_map<const mm::ui::Text*, std::string> last;
    long unchangedRasterised = 0;
    long changedTexts = 0;
    int frame = 0;
    int changes = 0;
    for (auto _ : state) {
        if (frame % FramesPerChange == 0) rig.Change(++changes);
        rig.engine.Step(Frame);
        ++frame;
        for (const mm::ui::Text* text : rig.hud->gameObject()->GetComponentsInChildren<mm::ui::Text>()) {
            if (text->text().empty()) continue;
            mm::render::TextRequest request;
            request.text = text->text();
            request.pixelSize = static_cast<int>(text->resolvedFontSize());
            const bool changed = last[text] != text->text();
            last[text] = text->text();
            changedTexts += changed ? 1 : 0;
            const long before = cache.rasterizations();
            cache.Get(request);
            if (!changed && cache.rasterizations() != before) ++unchangedRasterised;
        }
        cache.EndFrame();
    }
    state.counters["unchanged_rasterised"] = static_cast<double>(unchangedRasterised);
    state.counters["changed_per_frame"] = static_cast<double>(changedTexts) / static_cast<double>(frame);
    if (unchangedRasterised != 0) state.SkipWithError("a text that did not change was rasterised again");
}
BENCHMARK(BM_Hud_TextsRasterisedOnlyWhenChanged)->Iterations(600);

}  // namespace
