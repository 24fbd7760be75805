// Frame cost of boxes lying in the shop: 40 delivered boxes of 24 goods each (cartons and crates from the
// content, goods with their product records), settled on a floor. The frame is physics (the boxes' bodies
// and their goods' colliders) and logic (every box's and goods grid's update).

#include <benchmark/benchmark.h>

#include <memory>

#include "content/BoxModels.h"
#include "content/ProductModels.h"
#include "host/Engine.h"
#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/physics/BoxCollider.h"
#include "shopfloor/MyBox.h"
#include "shopfloor/ProductItem.h"

namespace {

constexpr float Frame = 1.0f / 60.0f;
constexpr int Boxes = 40;
constexpr int GoodsPerBox = 24;

struct BoxFloor {
    BoxFloor() {
        engine.SetSimulatedTime(true);
        mm::GameObject* floor = mm::GameObject::Create("Floor");
        floor->transform()->SetPosition({0.0f, -0.25f, 0.0f});
        floor->AddComponent<mm::BoxCollider>(glm::vec3(20.0f, 0.5f, 14.0f));
        for (int i = 0; i < Boxes; ++i) {
            const bool crate = i % 4 == 0;
            mm::GameObject* box =
                crate ? mm::content::BoxModels::BuildCrate(nullptr) : mm::content::BoxModels::BuildCarton(nullptr);
            box->transform()->SetPosition(
                {-8.0f + 1.0f * static_cast<float>(i % 10), 0.05f, -4.0f + 1.6f * static_cast<float>(i / 10)});
            auto* myBox = box->GetComponent<mm::MyBox>();
            for (int g = 0; g < GoodsPerBox; ++g) {
                mm::GameObject* goods = mm::content::ProductModels::Build(crate ? "Carrot" : "Cola", myBox->Holder());
                auto* product = goods->AddComponent<mm::ProductItem>();
                product->id = crate ? 3 : 7;
            }
            myBox->hasCount = GoodsPerBox;
            myBox->RefreshItem(false);
        }
        // Let them settle and fall asleep, as boxes left lying do.
        for (int f = 0; f < 240; ++f)
            engine.Step(Frame);
    }
    mm::Engine engine;
};

void BM_FortyBoxesOfTwentyFourGoodsLyingInTheShop(benchmark::State& state) {
    BoxFloor shop;
    for (auto _ : state)
        shop.engine.Step(Frame);
    state.SetLabel("per frame: physics and the boxes' logic");
}
BENCHMARK(BM_FortyBoxesOfTwentyFourGoodsLyingInTheShop)->Unit(benchmark::kMicrosecond);

}  // namespace
