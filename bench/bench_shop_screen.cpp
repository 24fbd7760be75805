// The shop computer's goods page: building its 51 rows from the row template (what opening the page the
// first time costs), and a frame of the list scrolling under a finger.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "content/MainCanvas.h"
#include "content/ShopPages.h"
#include "content/ShopScreen.h"
#include "data/DataController.h"
#include "framework/ComponentSingleton.h"
#include "framework/EventDispatcher.h"
#include "framework/UIManager.h"
#include "host/Engine.h"
#include "host/GameObject.h"
#include "host/Input.h"
#include "host/PrefStore.h"
#include "host/l10n/LocalizationSystem.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"
#include "menus/GoodsGrid.h"
#include "menus/MenuGoods.h"
#include "menus/UI_Shop.h"

namespace {

constexpr float Frame = 1.0f / 60.0f;

struct ShopRig {
    mm::Engine engine;
    mm::UIManager* screens = nullptr;

    ShopRig() {
        mm::PrefStore::Get().Close();
        mm::PrefStore::Get().DeleteAll();
        mm::PrefStore::Get().Open("");
        engine.SetSimulatedTime(true);
        mm::Input::SetScreenSize({1280.0f, 720.0f});
        mm::l10n::LocalizationSystem::Get().Initialize(
            (std::filesystem::path(MINIMART_ASSET_DIR) / "Localization").string(), "en");
        mm::DataController::Instance().LoadData();
        mm::content::MainCanvas::ClearScreens();
        mm::content::ShopScreen::Register();
        mm::GameObject* host = mm::GameObject::Create(mm::SingletonHostName);
        screens = host->AddComponent<mm::UIManager>();
        mm::GameObject* canvas = mm::content::MainCanvas::Build(nullptr);
        screens->InitUIManager(canvas);
        screens->StartRoutine(screens->LoadDataAsync());
        for (int i = 0; i < 60 && !screens->IsAllInit(); ++i)
            engine.Step(Frame);
        screens->ShowUI(mm::E_UiId::Shop);
        for (int i = 0; i < 90; ++i)
            engine.Step(Frame);
    }
    ~ShopRig() {
        mm::EventDispatcher::Cleanup();
        mm::content::MainCanvas::ClearScreens();
    }
    mm::UI_Shop* Shop() const { return dynamic_cast<mm::UI_Shop*>(screens->GetUI(mm::E_UiId::Shop)); }
};

// A goods page built fresh (its template and no rows yet), then timed: the rows copied and listed and the
// page laid out in the next frame.
void BM_Shop_OpenGoodsPageBuilds51Rows(benchmark::State& state) {
    ShopRig rig;
    mm::GameObject* pages = rig.Shop()->gameObject()->FindChild("页面区")->FindChild(mm::UI_Shop::PagesName);
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        mm::GameObject* page = mm::GameObject::Create("MenuGoodsBench", pages);
        page->AddComponent<mm::ui::RectTransform>()->FillParent();
        page->SetActive(false);
        mm::content::ShopPages::BuildGoodsPage(page);
        auto* goods = page->GetComponent<mm::MenuGoods>();
        state.ResumeTiming();
        goods->Init();
        rig.engine.Step(Frame);
        state.PauseTiming();
        rows = static_cast<int>(goods->Rows().size());
        mm::GameObject::Destroy(page);
        rig.engine.Step(Frame);
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_Shop_OpenGoodsPageBuilds51Rows)->Unit(benchmark::kMillisecond)->Iterations(30);

// A finger drags the goods list up and down; each timed frame moves the finger and lets the page follow.
void BM_Shop_ScrollGoodsListFrame(benchmark::State& state) {
    ShopRig rig;
    auto* goods = dynamic_cast<mm::MenuGoods*>(rig.Shop()->menuGoods.Get());
    mm::ui::ScrollRect* scroll = goods->gameObject()->GetComponentInChildren<mm::ui::ScrollRect>();
    const glm::vec2 centre = scroll->viewport()->ScreenCenter();
    mm::Input::TouchDown(0, centre);
    rig.engine.Step(Frame);
    int frame = 0;
    for (auto _ : state) {
        // Up and down 240 pixels over two seconds.
        const float phase = static_cast<float>(frame % 120) / 120.0f;
        const float y = phase < 0.5f ? phase * 480.0f : (1.0f - phase) * 480.0f;
        mm::Input::TouchMove(0, centre + glm::vec2(0.0f, y - 120.0f));
        rig.engine.Step(Frame);
        ++frame;
    }
    mm::Input::TouchUp(0, centre);
    rig.engine.Step(Frame);
    state.counters["us_per_frame"] = benchmark::Counter(
        static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Shop_ScrollGoodsListFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
