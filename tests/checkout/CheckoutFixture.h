#pragma once
// The checkout on its own: the account fixture's managers with the checkout on the singleton host, the real
// counter (models, screens and places) beside a shop with its queue, the real tasks, and products built as
// small boxes. The queue's front place holds a plain component standing for the customer being served.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/AccountFixture.h"
#include "content/CheckoutModels.h"
#include "content/ModelKit.h"
#include "customers/CheckoutRules.h"
#include "customers/MoneyTable.h"
#include "customers/SettlementManager.h"
#include "data/InvariantNumber.h"
#include "host/Random.h"
#include "host/physics/BoxCollider.h"
#include "progression/TaskManager.h"
#include "shopfloor/ProductItem.h"
#include "shopfloor/ShopManager.h"

namespace mm::test {

// Someone in the queue.
class QueuedCustomer final : public Component {};

class CheckoutFixture : public AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        DataPaths::SetAssetFolder(RepositoryAssets().string());
        CreateHost();
        checkout = host->AddComponent<SettlementManager>();
        TaskManager::Initialize();
        world = GameObject::Create("World");
        shop = GameObject::Create("Shop", world)->AddComponent<ShopManager>();
        GameObject* counter = GameObject::Create("收银台", world);
        counter->AddComponent<BoxCollider>(
            content::CheckoutModels::CounterSize,
            glm::vec3(0.0f, content::CheckoutModels::CounterSize.y * 0.5f, 0.0f));
        content::CheckoutModels::BuildCounter(counter);
        table = counter->AddComponent<MoneyTable>();
        Step(2);
        NextCustomer();
    }

    // The next customer steps up to the counter.
    void NextCustomer() {
        shop->usedPaymentList.clear();
        customer = GameObject::Create("Customer", world)->AddComponent<QueuedCustomer>();
        shop->usedPaymentList.emplace_back(customer);
    }

    ProductItem* Product(int id, float price) {
        GameObject* goods =
            content::ModelKit::Box("Goods", world, {3.0f, 1.0f, 0.0f}, {0.1f, 0.12f, 0.08f}, glm::vec4(1.0f));
        goods->AddComponent<BoxCollider>();
        auto* product = goods->AddComponent<ProductItem>();
        product->id = id;
        product->price = price;
        return product;
    }

    // Lays the goods one by one, the last marked as such.
    std::vector<ProductItem*> Lay(const std::vector<float>& prices) {
        std::vector<ProductItem*> goods;
        for (std::size_t i = 0; i < prices.size(); ++i) {
            goods.push_back(Product(static_cast<int>(i), prices[i]));
            checkout->AddProductsToArea(goods.back(), i + 1 == prices.size());
        }
        return goods;
    }

    // Scans the goods; the last scan starts the payment in the kind asked for (the game's own draw, with a
    // seed that gives that kind).
    void ScanAll(const std::vector<ProductItem*>& goods, E_PaymentType kind) {
        for (std::size_t i = 0; i + 1 < goods.size(); ++i)
            checkout->CounterProduct(goods[i]);
        for (std::uint64_t seed = 1;; ++seed) {
            Random::Seed(seed);
            const bool cash = Random::Value() > SettlementManager::CardShare;
            if (cash != (kind == E_PaymentType::Cash)) continue;
            Random::Seed(seed);
            break;
        }
        checkout->CounterProduct(goods.back());
    }

    void Press(const std::string& button) { checkout->OnCounterButton(button); }
    // Places change worth `cents` with the denomination buttons, largest pieces first.
    void GiveChange(std::int64_t cents) {
        for (const int piece : checkout::DenominationCents)
            for (; cents >= piece; cents -= piece)
                Press("cash," + InvariantNumber::FormatFloat(checkout::FromCents(piece)));
    }
    // Types an amount on the terminal ("12.30" as 1, 2, ., 3, 0).
    void Type(const std::string& amount) {
        for (const char c : amount)
            Press(c == '.' ? std::string("function,.") : "num," + std::string(1, c));
    }

    static std::int64_t MoneyCents() { return checkout::ToCents(DataManager::GetCurrentMoney()); }
    static int ServedTaskCount() {
        TaskData* task = TaskManager::GetTaskById(2);
        return task ? task->currentCount : -1;
    }

    SettlementManager* checkout = nullptr;
    ShopManager* shop = nullptr;
    MoneyTable* table = nullptr;
    GameObject* world = nullptr;
    QueuedCustomer* customer = nullptr;
};

}  // namespace mm::test
