/*
 * Moves one character between passer-by, shop customer and cashier worker by adding, destroying
 * and switching its components, and writes and restores the customer's save record. BeCustomer
 * needs npcID set beforehand, since the id becomes the character's name and the key of its record.
 * GoBackMyHome hands the character to the street walker, and PrepareForReuse strips what a visit
 * left on it. A restore checks the whole record and builds the goods models before it changes the
 * customer, so a refused record is never half applied.
 */
#include "customers/Npc_Behaviour.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "customers/AnimationEvents.h"
#include "customers/NpcManager.h"
#include "customers/NpcSaveData.h"
#include "customers/Npc_Dressed.h"
#include "customers/Npc_InShop.h"
#include "customers/Npc_Wandering.h"
#include "customers/Npc_Woker.h"
#include "data/DataManager.h"
#include "data/ItemData.h"
#include "framework/GameTool.h"
#include "host/GameObject.h"
#include "host/Random.h"
#include "host/Transform.h"
#include "host/anim/Animator.h"
#include "host/nav/NavMeshAgent.h"

namespace mm {

Npc_Wandering* Npc_Behaviour::WanderingCtrl() {
    // The handle caches the lookup. A failed one is tried again on the next call, so callers must
    // cope with nullptr.
    if (!wanderingCtrl) wanderingCtrl.Reset(gameObject()->GetComponent<Npc_Wandering>());
    return wanderingCtrl.Get();
}

Npc_Dressed* Npc_Behaviour::Dressed() {
    if (!myDressed) myDressed.Reset(gameObject()->GetComponent<Npc_Dressed>());
    return myDressed.Get();
}

Animator* Npc_Behaviour::AniCtrl() {
    if (!aniCtrl) aniCtrl.Reset(gameObject()->GetComponentInChildren<Animator>(true));
    return aniCtrl.Get();
}

void Npc_Behaviour::BeCustomer() {
    // Kept from the first call only: on a second one the name may already be an id, and
    // PrepareForReuse needs the built name to put back.
    if (builtName_.empty()) builtName_ = gameObject()->name();
    gameObject()->SetName(npcID);
    inShopCtrl.Reset(gameObject()->GetOrAddComponent<Npc_InShop>());
    // Must come before SwichBehaviour, which copies isCustomer into the walker's StartSelf.
    isCustomer = true;
    SwichBehaviour(true);
}

void Npc_Behaviour::GoBackMyHome() {
    SwichBehaviour(false);
    const char* cursor = Random::Value() > 0.5f ? "Line00,2,-1" : "Line00,3,1";
    if (Npc_Wandering* walker = WanderingCtrl()) walker->BeStart(cursor, transform()->Position());
}

void Npc_Behaviour::RenewDressed(bool isWoker) {
    if (Npc_Dressed* d = Dressed()) d->PickDress(isWoker);
}

void Npc_Behaviour::PrepareForReuse() {
    if (Npc_InShop* shop = inShopCtrl.Get() ? inShopCtrl.Get() : gameObject()->GetComponent<Npc_InShop>()) {
        // The basket, the bag and any goods still in a hand: a new customer starts empty-handed.
        for (Transform* hand : {shop->myHandL.Get(), shop->myHandR.Get()})
            if (hand)
                for (int i = 0; i < hand->gameObject()->childCount(); ++i)
                    GameObject::Destroy(hand->gameObject()->child(i));
        GameObject::Destroy(shop);
    }
    inShopCtrl.Reset();
    if (NavMeshAgent* agent = gameObject()->GetComponent<NavMeshAgent>()) GameObject::Destroy(agent);
    isCustomer = false;
    // With an empty id SaveData returns early, so a character back on the street writes no record.
    npcID.clear();
    if (!builtName_.empty()) gameObject()->SetName(builtName_);
    if (Npc_Wandering* walker = WanderingCtrl()) walker->PrepareForReuse();
    if (Animator* a = AniCtrl()) a->Rebind();
}

Npc_Woker* Npc_Behaviour::BeWoker() {
    servedAsWoker = true;
    if (Npc_InShop* shop = gameObject()->GetComponent<Npc_InShop>()) GameObject::Destroy(shop);
    inShopCtrl.Reset();
    isCustomer = false;
    if (Npc_Wandering* walker = WanderingCtrl()) {
        walker->StartSelf = false;
        walker->SetEnabled(false);
    }
    RenewDressed(true);
    Npc_Woker* woker = gameObject()->GetOrAddComponent<Npc_Woker>();
    // The half turn (pi radians) is multiplied on the right, so it goes about the character's own
    // up axis. It is relative to the current rotation: a second call would turn the character back
    // again.
    transform()->SetRotation(transform()->Rotation() * glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
    return woker;
}

void Npc_Behaviour::SwichBehaviour(bool _inShop) {
    if (Npc_InShop* shop = inShopCtrl.Get()) shop->SetEnabled(_inShop);
    if (Npc_Wandering* walker = WanderingCtrl()) {
        walker->StartSelf = isCustomer;
        walker->SetEnabled(!_inShop);
    }
}

// --- saving ---

std::string Npc_Behaviour::BuildSaveRecord() const {
    NpcSaveData::Record r;
    if (Npc_InShop* shop = inShopCtrl.Get()) {
        r.state = shop->State();
        r.goods = shop->BasketIds();
    }
    r.position = transform()->Position();
    if (Npc_Dressed* d = myDressed.Get()) r.dressedID = d->DressedID();
    // Without a dressed handle or a picked appearance the record still carries three integers, the
    // form ParseDressedID requires.
    if (r.dressedID.empty()) r.dressedID = "0,0,0";
    return NpcSaveData::BuildRecord(r);
}

void Npc_Behaviour::SaveData() {
    NpcManager* manager = NpcManager::Instance();
    if (!manager || npcID.empty()) return;
    // The default "-1" means nothing is stored under this id yet, so only the first save adds the
    // index entry. This test has to run before SetString below, which makes the id look known.
    if (GameTool::GetString(npcID, "-1") == "-1") manager->SaveInshopNpcDataIndex(npcID, man ? 1 : 0);
    const std::string record = BuildSaveRecord();
    GameTool::SetString(npcID, record);
    GameTool::LogWarning("NPC：【" + npcID + "】保存了一份数据：【" + record + "】");
}

void Npc_Behaviour::DeleteSaveData() {
    if (NpcManager* manager = NpcManager::Instance()) manager->DeleteOneSaveData(npcID);
}

bool Npc_Behaviour::LoadSaveCustomerData() {
    std::string error;
    const std::optional<NpcSaveData::Record> record =
        NpcSaveData::ParseRecord(GameTool::GetString(npcID, ""), &error);
    Npc_Dressed* dressed = Dressed();
    if (record && dressed && !dressed->IsValidID(record->dressedID))
        error = "Npc: 存档外观超出范围【" + record->dressedID + "】";
    // Filled in the order of record->goods, so models[i] belongs to goods[i] when the two are
    // paired up below.
    std::vector<GameObject*> models;
    if (record && error.empty())
        for (const int id : record->goods) {
            // The range is checked before the id reaches productModel. With 10 items, ids 0 to 9
            // pass and 10 refuses the whole record.
            if (id < 0 || id >= ItemData::ItemCount()) {
                error = "Npc: 存档商品编号超出范围【" + std::to_string(id) + "】";
                break;
            }
            GameObject* model = NpcManager::shop.productModel ? NpcManager::shop.productModel(id) : nullptr;
            if (!model) {
                error = "Npc: 存档商品不存在【" + std::to_string(id) + "】";
                break;
            }
            models.push_back(model);
        }
    if (!record || !error.empty()) {
        GameTool::LogError(error + "，删除存档");
        // Models built before the failing id have not been handed to the shop behaviour yet, so
        // they must be destroyed here.
        for (GameObject* m : models)
            GameObject::Destroy(m);
        DeleteSaveData();
        // Destroying the character releases its in-shop count and queue place.
        GameObject::Destroy(gameObject());
        return false;
    }
    Npc_InShop* shop = inShopCtrl.Get();
    // The saved state is not resumed: a customer saved while chatting or taking goods also starts
    // again by joining the queue.
    if (shop) shop->SetState(E_NpcInShopBehaviourState::去排队);
    if (NpcManager* manager = NpcManager::Instance()) transform()->SetPosition(manager->restorePosition);
    if (dressed) dressed->PickDressByID(record->dressedID, false);
    for (std::size_t i = 0; i < models.size(); ++i) {
        NpcGoods goods;
        goods.model.Reset(models[i]);
        goods.id = record->goods[i];
        // Restored goods cost what they cost now.
        goods.price = DataManager::GetProductPrice(goods.id, ItemData::ReadFloat(goods.id, "price", 0.0f));
        if (shop) shop->GetGoodsByLoadData(goods);
    }
    return true;
}

}  // namespace mm
