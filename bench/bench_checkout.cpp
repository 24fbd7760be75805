// The checkout's per-frame work: scanning one product (the beep, the record, the register's idle page, the
// product leaving the counter) and the counter screens' refresh while the player types on the terminal
// (the card page, the terminal's display and the frame that lays them out). The rig is the real counter
// with its world screens beside a shop whose queue holds one customer.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "content/CheckoutModels.h"
#include "content/ModelKit.h"
#include "customers/MoneyTable.h"
#include "customers/SettlementManager.h"
#include "data/ItemData.h"
#include "data/TimeMangaer.h"
#include "framework/ComponentSingleton.h"
#include "framework/EventDispatcher.h"
#include "host/Engine.h"
#include "host/GameObject.h"
#include "host/PrefStore.h"
#include "host/l10n/LocalizationSystem.h"
#include "host/physics/BoxCollider.h"
#include "shopfloor/ProductItem.h"
#include "shopfloor/ShopManager.h"

namespace {

constexpr float Frame = 1.0f / 60.0f;

class Customer final : public mm::Component {};

struct CheckoutRig {
    mm::Engine engine;
    mm::SettlementManager* checkout = nullptr;
    mm::ShopManager* shop = nullptr;
    mm::GameObject* world = nullptr;

    CheckoutRig() {
        mm::PrefStore::Get().Close();
        mm::PrefStore::Get().DeleteAll();
        mm::PrefStore::Get().Open("");
        engine.SetSimulatedTime(true);
        mm::l10n::LocalizationSystem::Get().Initialize(
            (std::filesystem::path(MINIMART_ASSET_DIR) / "Localization").string(), "en");
        mm::ItemData::InitItem();
        mm::GameObject* host = mm::GameObject::Create(mm::SingletonHostName);
        host->AddComponent<mm::TimeMangaer>();
        checkout = host->AddComponent<mm::SettlementManager>();
        world = mm::GameObject::Create("World");
        shop = mm::GameObject::Create("Shop", world)->AddComponent<mm::ShopManager>();
        mm::GameObject* counter = mm::GameObject::Create("收银台", world);
        counter->AddComponent<mm::BoxCollider>(mm::content::CheckoutModels::CounterSize,
                                               glm::vec3(0.0f, 0.5f, 0.0f));
        mm::content::CheckoutModels::BuildCounter(counter);
        counter->AddComponent<mm::MoneyTable>();
        for (int i = 0; i < 3; ++i)
            engine.Step(Frame);
        NextCustomer();
    }
    ~CheckoutRig() { mm::EventDispatcher::Cleanup(); }

    void NextCustomer() {
        shop->usedPaymentList.clear();
        shop->usedPaymentList.emplace_back(
            mm::GameObject::Create("Customer", world)->AddComponent<Customer>());
    }

    mm::ProductItem* Lay() {
        mm::GameObject* goods = mm::content::ModelKit::Box("Goods", world, {3.0f, 1.0f, 0.0f},
                                                           {0.1f, 0.12f, 0.08f}, glm::vec4(1.0f));
        goods->AddComponent<mm::BoxCollider>();
        auto* product = goods->AddComponent<mm::ProductItem>();
        product->id = 1;
        product->price = 2.5f;
        checkout->AddProductsToArea(product, false);
        return product;
    }
};

void BM_Checkout_ScanOneProduct(benchmark::State& state) {
    CheckoutRig rig;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A basket of eight, then the next customer; the flights of scanned goods end and their objects go.
        if (++n % 8 == 0) {
            for (int i = 0; i < 40; ++i)
                rig.engine.Step(Frame);
            rig.NextCustomer();
        }
        mm::ProductItem* product = rig.Lay();
        state.ResumeTiming();
        rig.checkout->CounterProduct(product);
    }
}
BENCHMARK(BM_Checkout_ScanOneProduct)->Unit(benchmark::kMicrosecond);

void BM_Checkout_TerminalKeyAndFrame(benchmark::State& state) {
    CheckoutRig rig;
    rig.checkout->settlementType = static_cast<int>(mm::E_PaymentType::Card);
    bool digit = true;
    for (auto _ : state) {
        rig.checkout->OnCounterButton(digit ? "num,7" : "function,back");
        digit = !digit;
        rig.engine.Step(Frame);
    }
}
BENCHMARK(BM_Checkout_TerminalKeyAndFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
