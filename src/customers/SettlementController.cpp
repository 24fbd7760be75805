/*
 * Turns a held touch into scans at the counter. Update checks the rest time, the player's state
 * and the clock, asks ProductUnder what lies beneath the finger, and passes the hit to
 * SettlementManager::CounterProduct. SettlementManager::CanScan decides what counts, so this class
 * keeps no list of goods.
 */
#include "customers/SettlementController.h"

#include <array>

#include "customers/SettlementManager.h"
#include "data/GameDefine.h"
#include "data/TimeMangaer.h"
#include "host/GameObject.h"
#include "host/Input.h"
#include "host/Time.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/LayerMask.h"
#include "host/physics/PhysicsSystem.h"
#include "host/physics/RaycastHit.h"
#include "host/render/Camera.h"
#include "shopfloor/E_PlayerState.h"
#include "shopfloor/PBehaviour.h"
#include "shopfloor/ProductItem.h"

namespace mm {

ProductItem* SettlementController::ProductUnder(float x, float y) {
    const render::Camera* camera = render::Camera::main();
    if (!camera) return nullptr;
    const render::Ray view = camera->ScreenPointToRay({x, y});
    const Ray ray{view.origin, view.direction};
    std::array<RaycastHit, MaxHits> hits{};
    // At most MaxHits hits are returned, and only the first count entries of the array are filled.
    const int count = PhysicsSystem::Get().RaycastAll(ray, hits.data(), MaxHits, RayLength,
                                                      LayerMask::Everything, QueryTriggers::UseGlobal);
    const SettlementManager* checkout = SettlementManager::Instance();
    for (int i = 0; i < count; ++i) {
        GameObject* object = hits[static_cast<std::size_t>(i)].gameObject;
        ProductItem* product = object ? object->GetComponent<ProductItem>() : nullptr;
        // Goods in a box, on a shelf or of another customer are not for sale here.
        if (product && checkout && checkout->CanScan(product)) return product;
    }
    return nullptr;
}

void SettlementController::Update() {
    // The rest runs down before the other checks, so it also ends while the player is away from
    // the register or the clock is paused. With 0.06 s frames it goes 0.09, 0.03, -0.03, and the
    // third frame may scan again.
    if (!canCheck) {
        restLeft_ -= Time::deltaTime();
        if (restLeft_ > 0.0f) return;
        canCheck = true;
    }
    const PBehaviour* player = GameDefine::p_Control.Get();
    if (!player || player->CurrentState() != E_PlayerState::收银) return;
    const TimeMangaer* clock = TimeMangaer::Instance();
    if (clock && clock->IsPause()) return;
    if (Input::touchCount() <= 0) return;
    const glm::vec2 at = Input::GetTouch(0).position;
    ProductItem* product = ProductUnder(at.x, at.y);
    if (!product) return;
    // Removed at once rather than at the end of the frame, so the next ray cannot meet a product
    // that is already scanned.
    if (auto* collider = product->gameObject()->GetComponent<BoxCollider>())
        GameObject::DestroyImmediate(collider);
    if (SettlementManager* checkout = SettlementManager::Instance()) checkout->CounterProduct(product);
    canCheck = false;
    restLeft_ = ScanRestSeconds;
}

}  // namespace mm
