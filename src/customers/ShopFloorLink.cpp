/*
 * Answers the customers' questions about the shop by passing each call to the game's managers,
 * looked up afresh on every call, so a manager that appears or goes away later is noticed. Queue,
 * door and payment calls go to ShopManager, stock calls to RackManager or to the shelf layer
 * handed in. When the manager or layer is absent, a call returns a neutral value such as zero, -1,
 * false or an empty handle, or does nothing. Goods taken from a shelf travel as NpcGoods and are
 * turned back into a ProductItem when laid on the counter, where two static hooks carry them to
 * the checkout.
 */
#include "customers/ShopFloorLink.h"

#include <glm/gtc/quaternion.hpp>

#include "customers/Npc_InShop.h"
#include "data/DataManager.h"
#include "data/GameDefine.h"
#include "data/ItemData.h"
#include "framework/ResPath.h"
#include "framework/ResourcesManager.h"
#include "host/GameObject.h"
#include "host/assets/ContentRegistry.h"
#include "shopfloor/E_PlayerState.h"
#include "shopfloor/PBehaviour.h"
#include "shopfloor/ProductItem.h"
#include "shopfloor/RackLayout.h"
#include "shopfloor/RackManager.h"
#include "shopfloor/ShopManager.h"

namespace mm {
namespace {

// Yields nullptr for a null shelf and for a component of another type, which is what leads the
// shelf methods below to their fallback values.
RackLayout* Layer(Component* shelf) {
    return dynamic_cast<RackLayout*>(shelf);
}

// The id and price are copied, so a later price change on the product doesn't reach goods already
// taken. The product must not be null.
NpcGoods GoodsOf(ProductItem* p) {
    NpcGoods g;
    g.model.Reset(p->gameObject());
    g.id = p->id;
    g.price = p->price;
    return g;
}

GameObject* Instantiate(const char* key) {
    std::shared_ptr<PrefabAsset> prefab = ContentRegistry::MakePrefab(key);
    return prefab ? prefab->Instantiate(nullptr) : nullptr;
}

}  // namespace

ShopFloorLink& ShopFloorLink::Main() {
    static ShopFloorLink link;
    return link;
}

bool ShopFloorLink::ShopExists() const {
    return ShopManager::Instance() != nullptr;
}

glm::vec3 ShopFloorLink::GetDoorPos() const {
    const ShopManager* shop = ShopManager::Instance();
    return shop ? shop->GetDoorPos() : glm::vec3(0.0f);
}

// The shop's own template wins; the fixed key is used only when it has none. The result is still
// nullptr without a shop or when the key yields no prefab, so callers must check it.
GameObject* ShopFloorLink::NewBasketModel() {
    const ShopManager* shop = ShopManager::Instance();
    if (!shop) return nullptr;
    return shop->basketPrefab ? shop->GetBasketPrefab() : Instantiate(BasketKey);
}

GameObject* ShopFloorLink::NewBagModel() {
    const ShopManager* shop = ShopManager::Instance();
    if (!shop) return nullptr;
    return shop->bagPrefab ? shop->GetBagPrefab() : Instantiate(BagKey);
}

bool ShopFloorLink::AddToCashList(Npc_InShop* npc) {
    ShopManager* shop = ShopManager::Instance();
    return shop && shop->AddToCashList(npc);
}

int ShopFloorLink::GetIndex(const Npc_InShop* npc) const {
    const ShopManager* shop = ShopManager::Instance();
    return shop ? shop->GetIndex(npc) : -1;
}

// Removes this customer wherever it stands in the list, and drops handles whose customer is gone
// in the same pass: [A, gone, B, C] with B leaving becomes [A, C].
void ShopFloorLink::LeaveCashList(Npc_InShop* npc) {
    if (ShopManager* shop = ShopManager::Instance())
        std::erase_if(shop->usedPaymentList, [npc](const Handle<Component>& h) { return !h || h.Get() == npc; });
}

glm::vec3 ShopFloorLink::GetPaymentPosition(int index) const {
    const ShopManager* shop = ShopManager::Instance();
    return shop ? shop->GetPaymentPosition(index) : glm::vec3(0.0f);
}

// Turns the shop's direction into an upright rotation. Clearing y keeps the customer from tilting:
// (3, 5, 4) becomes (3, 0, 4) and normalizes to (0.6, 0, 0.8). A missing shop or a purely vertical
// direction leaves almost no length, and normalizing that would give NaN, so identity is returned
// first.
glm::quat ShopFloorLink::GetPaymentRotation(int index) const {
    const ShopManager* shop = ShopManager::Instance();
    glm::vec3 forward = shop ? shop->GetPaymentRotation(index) : glm::vec3(0.0f);
    forward.y = 0.0f;
    if (glm::length(forward) < 1e-4f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return glm::quatLookAtLH(glm::normalize(forward), glm::vec3(0.0f, 1.0f, 0.0f));
}

int ShopFloorLink::GetPaymentState() const {
    const ShopManager* shop = ShopManager::Instance();
    return shop ? shop->GetPaymentState() : 0;
}

void ShopFloorLink::RemoveFromCashList() {
    if (ShopManager* shop = ShopManager::Instance()) shop->RemoveFromCashList();
}

void ShopFloorLink::OnSettlementReset() {
    if (ShopManager* shop = ShopManager::Instance()) shop->OnSettlementReset();
}

// A product whose model is gone is skipped in mid-basket, but as the last one it reaches the hook
// as nullptr with theLastOne set, so the hook must accept a null product.
void ShopFloorLink::AddProductsToArea(const NpcGoods& product, bool theLastOne) {
    GameObject* model = product.model.Get();
    ProductItem* item = model ? model->GetComponent<ProductItem>() : nullptr;
    // The end of the basket is told even when its last product is gone, so the checkout can start.
    if ((item || theLastOne) && addProductsToArea) addProductsToArea(item, theLastOne);
}

void ShopFloorLink::PlayNpcAnnoyanceAudio() {
    if (playNpcAnnoyanceAudio) playNpcAnnoyanceAudio();
}

bool ShopFloorLink::PlayerAtRegister() const {
    const PBehaviour* player = GameDefine::p_Control.Get();
    if (!player) return false;
    const E_PlayerState s = player->CurrentState();
    return s == E_PlayerState::收银 || s == E_PlayerState::结算;
}

bool ShopFloorLink::HasGoodsInShop() const {
    const RackManager* racks = RackManager::Instance();
    return racks && racks->HasGoodsInShop();
}

Handle<Component> ShopFloorLink::GetRandomRack() {
    RackManager* racks = RackManager::Instance();
    return Handle<Component>(racks ? racks->GetRandomRack() : nullptr);
}

glm::vec3 ShopFloorLink::GetSetPos(Component* shelf) const {
    RackLayout* layer = Layer(shelf);
    return layer ? layer->GetSetPos() : glm::vec3(0.0f);
}

// Asks the layer for one product only; -1 stands for both an empty layer and a shelf that isn't
// one.
int ShopFloorLink::FirstGoodsId(Component* shelf) const {
    RackLayout* layer = Layer(shelf);
    if (!layer) return -1;
    const std::vector<ProductItem*> first = layer->GetGoodsInfo(1);
    return first.empty() ? -1 : first.front()->id;
}

int ShopFloorLink::HasCount(Component* shelf) const {
    RackLayout* layer = Layer(shelf);
    return layer ? layer->hasCount : 0;
}

std::vector<NpcGoods> ShopFloorLink::TakeGoods(Component* shelf, int n) {
    std::vector<NpcGoods> out;
    if (RackLayout* layer = Layer(shelf))
        for (ProductItem* p : layer->TakeGoods(n))
            out.push_back(GoodsOf(p));
    return out;
}

std::string ShopFloorLink::ShelfLogName(Component* shelf) const {
    RackLayout* layer = Layer(shelf);
    return layer ? layer->RackName() + "]的[" + layer->gameObject()->name() : std::string();
}

// Both exits for a missing name or model come before any component is touched. An existing
// ProductItem on the model is reused, and its id and price are set here because AddProductsToArea
// later hands over that component, not the NpcGoods values.
GameObject* ShopFloorLink::ProductModel(int itemId) {
    const std::string name = ItemData::ReadInfo(itemId, "prefabsname");
    if (name.empty()) return nullptr;
    ResourcesManager* resources = ResourcesManager::Instance();
    GameObject* model = resources ? resources->LoadAsset(ResPath::ItemPrefabs + name, nullptr, true) : nullptr;
    if (!model) return nullptr;
    ProductItem* item = model->GetOrAddComponent<ProductItem>();
    item->id = itemId;
    item->price = DataManager::GetProductPrice(itemId, ItemData::ReadFloat(itemId, "price", 0.0f));
    return model;
}

}  // namespace mm
