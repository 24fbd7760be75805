// The shop frame with people: the game's shop scene (street, shop, the street's passers-by) and customers at
// the cap of the highest counter level, shopping from three shelves, queueing and paying at a counter that
// moves the checkout's progress by itself. Without rendering: physics, navigation, the customers' logic and
// their procedural motion.

#include <benchmark/benchmark.h>

#include <epoxy/gl.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "content/ShopScene.h"
#include "customers/NpcManager.h"
#include "customers/NpcShopFloor.h"
#include "customers/Npc_InShop.h"
#include "data/DataController.h"
#include "data/ExcelData.h"
#include "data/TimeMangaer.h"
#include "data/UnlockData.h"
#include "framework/ComponentSingleton.h"
#include "framework/RoutineController.h"
#include "host/Engine.h"
#include "host/GameObject.h"
#include "host/PrefStore.h"
#include "host/Random.h"
#include "host/Input.h"
#include "host/Transform.h"
#include "host/render/Renderer.h"
#include "host/window/Window.h"

namespace {

using namespace mm;
constexpr float Frame = 1.0f / 60.0f;

// One rack of goods. A slot in products can hold an empty handle, because TakeGoods resets the
// handles it gives away without shrinking the list. The vector's size is therefore not the stock;
// Count is.
class Shelf : public Component {
public:
    int itemId = 0;
    std::vector<Handle<GameObject>> products;
    // Counts the handles that still convert to true, so goods already taken are left out.
    int Count() const {
        return static_cast<int>(std::count_if(products.begin(), products.end(), [](const auto& h) { return !!h; }));
    }
    void Refill() {
        // The empty slots must go first, because the loop below tests size(). With 20 slots of
        // which 16 are empty, the erase leaves 4 and the loop adds 16; without it the size would
        // already be 20 and nothing would be added.
        products.erase(std::remove_if(products.begin(), products.end(), [](const auto& h) { return !h; }),
                       products.end());
        while (products.size() < 20)
            products.emplace_back(GameObject::Create("Product", gameObject()));
    }
};

// The counter and racks of the bench: a four-place queue, three shelves kept full, and a checkout that runs
// by itself once the first customer's goods are down.
class BenchFloor final : public NpcShopFloor, public Component {
public:
    // Customers in paying order, the front one being served. The floor only borrows these
    // pointers, so a customer has to be taken out through LeaveCashList or RemoveFromCashList.
    std::vector<Npc_InShop*> queue;
    std::vector<Shelf*> shelves;
    int paymentState = 0;
    float served = 0.0f;
    // Goods the front customer has put down so far: raised by AddProductsToArea, set back to zero
    // by OnSettlementReset.
    std::size_t onCounter = 0;

    // Tops up a shelf once fewer than 5 goods are left, then drives the payment. The clock in
    // served runs only while the front customer is settling and all of their goods are down; in
    // any other frame it restarts from zero.
    void Update() override {
        for (Shelf* s : shelves)
            if (s->Count() < 5) s->Refill();
        if (queue.empty() || queue.front()->State() != E_NpcInShopBehaviourState::正在结算 ||
            onCounter < queue.front()->onBuyGoods.size()) {
            served = 0.0f;
            return;
        }
        served += Engine::Get().deltaTime();
        static constexpr int Progress[] = {2, 1, 3, 4};
        // Each half second is one step, and the last step holds however long the customer stays:
        // 1.2 s gives step 2, 10 s still gives step 3.
        const int step = std::min(3, static_cast<int>(served / 0.5f));
        // The maximum keeps the state from falling during one settlement. It reads 2 through the
        // first second, 3 from 1.0 s and 4 from 1.5 s, until OnSettlementReset returns it to 0.
        paymentState = std::max(paymentState, Progress[step]);
    }

    bool ShopExists() const override { return true; }
    glm::vec3 GetDoorPos() const override { return {6.3f, 0.0f, 0.8f}; }
    GameObject* NewBasketModel() override {
        GameObject* b = GameObject::Create("Basket");
        GameObject::Create("Filling", GameObject::Create("Body", b));
        return b;
    }
    GameObject* NewBagModel() override { return GameObject::Create("Bag"); }
    // Refuses a customer when the places are taken, leaving the queue as it was. Whoever is
    // accepted goes to the back.
    bool AddToCashList(Npc_InShop* npc) override {
        if (queue.size() >= QueuePlaces) return false;
        queue.push_back(npc);
        return true;
    }
    // The place is the position in the vector, so it drops by one when somebody ahead leaves. A
    // customer who is not queueing gets -1.
    int GetIndex(const Npc_InShop* npc) const override {
        const auto it = std::find(queue.begin(), queue.end(), npc);
        return it == queue.end() ? -1 : static_cast<int>(it - queue.begin());
    }
    // Takes the customer out from any place in the queue, and does nothing if they are not in it.
    void LeaveCashList(Npc_InShop* npc) override { queue.erase(std::remove(queue.begin(), queue.end(), npc), queue.end()); }
    // The places lie 0.9 apart along Z: place 0 is at z = 2.0 and place 3 at z = 4.7.
    glm::vec3 GetPaymentPosition(int i) const override { return {1.5f, 0.0f, 2.0f + 0.9f * i}; }
    glm::quat GetPaymentRotation(int) const override { return glm::quat(1.0f, 0.0f, 0.0f, 0.0f); }
    int GetPaymentState() const override { return paymentState; }
    void RemoveFromCashList() override {
        if (!queue.empty()) queue.erase(queue.begin());
    }
    void OnSettlementReset() override {
        paymentState = 0;
        onCounter = 0;
    }
    // Counting the item is what lets Update start the payment. The model is destroyed at once, so
    // nothing piles up on the counter over a long run; the handle may already be empty, hence the
    // test.
    void AddProductsToArea(const NpcGoods& g, bool) override {
        ++onCounter;
        if (GameObject* m = g.model.Get()) GameObject::Destroy(m);
    }
    void PlayNpcAnnoyanceAudio() override {}
    bool PlayerAtRegister() const override { return true; }
    bool HasGoodsInShop() const override { return true; }
    // There must be at least one shelf, or no index would be valid. PeopleShop fills the list
    // before it installs the floor.
    Handle<mm::Component> GetRandomRack() override {
        return Handle<mm::Component>(shelves[static_cast<std::size_t>(Random::Range(0, static_cast<int>(shelves.size())))]);
    }
    // The spot to stand at is 0.8 in front of the rack towards -Z; a shelf at z = 7.0 is visited
    // at z = 6.2.
    glm::vec3 GetSetPos(mm::Component* s) const override { return s->transform()->Position() + glm::vec3(0, 0, -0.8f); }
    // The unchecked cast here, in HasCount and in TakeGoods relies on the component being one that
    // GetRandomRack handed out, which is always a Shelf.
    int FirstGoodsId(mm::Component* s) const override { return static_cast<Shelf*>(s)->itemId; }
    int HasCount(mm::Component* s) const override { return static_cast<Shelf*>(s)->Count(); }
    // Hands over at most n goods, fewer if the shelf runs short. Each handle is copied out before
    // the shelf's own is reset, so Count drops at once while the slot stays until Refill clears
    // it.
    std::vector<NpcGoods> TakeGoods(mm::Component* c, int n) override {
        auto* s = static_cast<Shelf*>(c);
        std::vector<NpcGoods> out;
        for (auto& p : s->products)
            if (p && static_cast<int>(out.size()) < n) {
                out.push_back({p, s->itemId, 2.0f});
                p.Reset();
            }
        return out;
    }
    std::string ShelfLogName(mm::Component* s) const override { return s->gameObject()->name(); }
};

// Sums user and system time over all threads of the process, so the difference between two calls
// can exceed the wall time that passed between them.
double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// Reads a whole configuration file and parses it into the table, with the parser's log messages
// dropped. A file that does not open is parsed as empty text.
void LoadTable(const char* file, ExcelTable& table) {
    std::ifstream in(std::filesystem::path(MINIMART_ASSET_DIR) / "Cfg" / file);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    ExcelData::Parse(text.str(), table, [](LogLevel, const std::string&) {}, error);
}

// Builds the whole shop and warms it up in the constructor, so that a benchmark's loop times only
// steady frames. It works on process-wide state (preferences, tables, unlocks, the installed
// floor), so only one may exist at a time.
struct PeopleShop {
    explicit PeopleShop(bool people = true) {
        PrefStore::Get().Close();
        PrefStore::Get().DeleteAll();
        PrefStore::Get().Open("");
        engine.SetSimulatedTime(true);
        // A fixed seed, set before anything is built, gives each run the same sequence of random
        // draws.
        Random::Seed(5);
        // The tables belong to a singleton that outlives one PeopleShop, so they are emptied
        // before loading.
        DataController::Instance().Clear();
        LoadTable("LicenceCfg.csv", DataController::Instance().dicLicence);
        LoadTable("ItemCfg.csv", DataController::Instance().dicItem);
        UnlockData::Reset();
        UnlockData::LoadData();
        GameObject* host = GameObject::Create(SingletonHostName);
        host->AddComponent<RoutineController>();
        host->AddComponent<TimeMangaer>();
        content::ShopScene::Build(engine.activeScene());
        floor = GameObject::Create("BenchFloor")->AddComponent<BenchFloor>();
        for (int i = 0; i < 3; ++i) {
            GameObject* g = GameObject::Create("Shelf");
            // The shelves stand at x = 1.0, 3.5 and 6.0.
            g->transform()->SetPosition({1.0f + 2.5f * i, 0.0f, 7.0f});
            auto* s = g->AddComponent<Shelf>();
            s->itemId = i;
            s->Refill();
            floor->shelves.push_back(s);
        }
        NpcShopFloor::Install(floor);
        // Without people the constructor stops before the warm-up, and cap stays 0, which also
        // keeps Step from creating customers.
        if (!people) {
            NpcManager::Instance()->maxCount = 0;
            return;
        }
        // The highest counter level: its cap of customers.
        UnlockData::UnlockLicence(19, UnlockData::MoneytableType);
        NpcManager* m = NpcManager::Instance();
        // Read after the licence is unlocked, since the cap follows the counter level.
        const int cap = NpcManager::CustomersPerCounterLevel * NpcManager::CounterLevel();
        // Passers-by arrive one every 1 to 2 s; then the customers, kept at the cap.
        for (int i = 0; i < 60 * 30; ++i)
            engine.Step(Frame);
        // Another 1800 frames, 30 simulated seconds, with at most one new customer per frame. This
        // gives them time to spread over shelves, queue and counter.
        for (int i = 0; i < 60 * 30; ++i) {
            if (m->InShopNpcCount() < cap) m->CreateInShopNpc(-1, "");
            engine.Step(Frame);
        }
        this->cap = cap;
    }
    // The body runs before the engine member is destroyed, so the floor is uninstalled while its
    // component still exists.
    ~PeopleShop() {
        NpcShopFloor::Install(nullptr);
        UnlockData::Reset();
        DataController::Instance().Clear();
    }
    // Replaces one missing customer before the frame, so that the load stays near the cap as
    // customers pay and leave.
    void Step() {
        NpcManager* m = NpcManager::Instance();
        if (cap > 0 && m->InShopNpcCount() < cap) m->CreateInShopNpc(-1, "");
        engine.Step(Frame);
    }
    Engine engine;
    BenchFloor* floor = nullptr;
    int cap = 0;
};

// The counters are read once after the loop, so they show the last frame and not an average.
void BM_ShopFrame_CustomersAtTheCapAndPassersBy(benchmark::State& state) {
    PeopleShop shop;
    for (auto _ : state)
        shop.Step();
    state.counters["customers"] = NpcManager::Instance()->InShopNpcCount();
    state.counters["cap"] = shop.cap;
    state.counters["queued"] = static_cast<double>(shop.floor->queue.size());
}
BENCHMARK(BM_ShopFrame_CustomersAtTheCapAndPassersBy)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// The same shop drawn at 1280 x 720 from the camera inside the shop, looking at the door and the street
// (needs a display; xvfb-run on a machine without one, LP_NUM_THREADS=2 for the phone stand-in).
void BM_RenderShopFrame_CustomersAtTheCapAndPassersBy(benchmark::State& state) {
    WindowOptions options;
    options.hidden = true;
    options.vsync = false;
    std::unique_ptr<Window> window = Window::Open(options);
    if (!window) {
        state.SkipWithError(("no window: " + Window::lastError()).c_str());
        return;
    }
    // The window is opened first because the renderer needs its GL context. Being declared in this
    // order, shop, renderer and window are destroyed in the reverse one.
    render::Renderer renderer;
    if (!renderer.Init(window->isGles(), 1)) {
        state.SkipWithError("renderer does not start");
        return;
    }
    PeopleShop shop(state.range(0) != 0);
    const glm::ivec2 size(1280, 720);
    Input::SetScreenSize(glm::vec2(size));
    // Taken after the shop is built, so that the warm-up is not charged to the frames.
    const double cpuBefore = ProcessCpuSeconds();
    for (auto _ : state) {
        shop.Step();
        renderer.Render(size);
        // Waits until the drawing is complete; otherwise a frame's time could end with its
        // commands still queued.
        glFinish();
    }
    // CPU time of every thread (the software rasteriser's too) per frame: the work, whatever the load.
    state.counters["cpu_ms_all_threads"] = (ProcessCpuSeconds() - cpuBefore) * 1000.0 /
                                           static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    state.counters["customers"] = NpcManager::Instance()->InShopNpcCount();
    state.counters["drawn"] = renderer.stats().instances;
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// Arg 0: the same scene without people, for comparison.
BENCHMARK(BM_RenderShopFrame_CustomersAtTheCapAndPassersBy)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

}  // namespace
