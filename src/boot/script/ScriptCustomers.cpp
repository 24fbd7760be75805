/*
 * Answers a script's questions about customers by reading the scene and the shop afresh on each
 * call, and grants licences through UnlockData. Readings by state scan the loaded scenes, while
 * those by queue place walk the shop's usedPaymentList with one shared filter, so a place means
 * the same customer in each of them while the queue stands still. Prices are compared and printed
 * in whole cents. A question that cannot be answered gives a missing reading with its reason, and
 * a licence that cannot be granted gives a failed outcome.
 */
#include "boot/script/ScriptCustomers.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "customers/E_NpcInShopBehaviourState.h"
#include "customers/NpcManager.h"
#include "customers/Npc_Behaviour.h"
#include "customers/Npc_InShop.h"
#include "data/InvariantNumber.h"
#include "data/UnlockData.h"
#include "host/Engine.h"
#include "host/GameObject.h"
#include "host/Scene.h"
#include "shopfloor/GoodsLabel.h"
#include "shopfloor/ShopManager.h"

namespace mm::script {
namespace {

// Nothing here keeps the components alive, so use the list at once and do not hold it across
// frames.
template <typename T>
std::vector<T*> InScenes() {
    std::vector<T*> out;
    for (Scene* scene : Engine::Get().LoadedScenes())
        for (int i = 0; i < scene->rootCount(); ++i)
            for (T* c : scene->root(i)->GetComponentsInChildren<T>(true))
                out.push_back(c);
    return out;
}

// The customers that count as inside the shop (one leaving through the door still does until it is out).
std::vector<Npc_InShop*> LiveCustomers() {
    std::vector<Npc_InShop*> out;
    for (Npc_InShop* c : InScenes<Npc_InShop>())
        if (c->countsInShop() && c->gameObject()->activeInHierarchy()) out.push_back(c);
    return out;
}

std::string IdOf(const Npc_InShop* c) {
    // A customer without a brain, or whose brain has an empty id, goes by its object's name.
    const Npc_Behaviour* brain = c->myBrain.Get();
    return brain && !brain->npcID.empty() ? brain->npcID : c->gameObject()->name();
}

// The customer at queue place `place`, or why there is none.
const Npc_InShop* QueuedAt(int place, std::string& why) {
    const ShopManager* shop = ShopManager::Instance();
    if (!shop) {
        why = "no shop in this scene";
        return nullptr;
    }
    std::vector<const Npc_InShop*> queued;
    // Entries that are empty or not customers are skipped without taking a place: with a
    // non-customer second in the list, place 1 is the third entry.
    for (const Handle<Component>& h : shop->usedPaymentList)
        if (const auto* c = dynamic_cast<const Npc_InShop*>(h.Get())) queued.push_back(c);
    // Place 0 is the front, so with two queued only 0 and 1 are valid.
    if (place < 0 || place >= static_cast<int>(queued.size())) {
        why = "no customer at queue place " + std::to_string(place) + " (" + std::to_string(queued.size()) +
              " queued)";
        return nullptr;
    }
    return queued[static_cast<std::size_t>(place)];
}

std::int64_t Cents(float price) {
    // Rounds rather than truncates, because a float rarely holds a price exactly: 1.55f is stored
    // slightly below 1.55, and truncating would give 154 instead of 155.
    return std::llround(static_cast<double>(price) * 100.0);
}

}  // namespace

Outcome OwnLicence(ScriptContext&, const Args& args) {
    const std::string& kind = args.Text(0);
    // The script's word `counter` differs from the table's type name; other words are used as the
    // type unchanged.
    const std::string type = kind == "counter" ? UnlockData::MoneytableType : kind;
    const int level = static_cast<int>(args.Number(1));
    for (int id = 0; id < UnlockData::ItemCount(); ++id) {
        if (UnlockData::ReadInfo(id, "type") != type || UnlockData::ReadInt(id, "level") != level) continue;
        UnlockData::UnlockLicence(id, type);
        // Reads the level back after unlocking, so the script fails here and not at some later
        // step that needed the licence.
        if (UnlockData::LevelOnThisTime(type) < level)
            return Outcome::Failed("the " + kind + " licence of level " + std::to_string(level) +
                                   " did not take");
        return Outcome::Done("licence " + std::to_string(id) + " owned");
    }
    return Outcome::Failed("no " + kind + " licence of level " + std::to_string(level) + " in the table");
}

Reading InShop(ScriptContext&, const Args&) {
    const NpcManager* npcs = NpcManager::Instance();
    if (!npcs) return Reading::Missing("no customers' manager in this scene");
    return Reading::Of(std::to_string(npcs->InShopNpcCount()));
}

Reading KeptPeople(ScriptContext&, const Args&) {
    const NpcManager* npcs = NpcManager::Instance();
    if (!npcs) return Reading::Missing("no customers' manager in this scene");
    return Reading::Of(std::to_string(npcs->PooledCount()));
}

Reading Customers(ScriptContext&, const Args& args) {
    const std::string& name = args.Text(0);
    // An unknown state name is refused first, since it would otherwise match nobody and read as a
    // believable 0.
    if (name != "*" && !NpcInShopStateFromName(name))
        return Reading::Missing("no customer state named '" + name + "'");
    int n = 0;
    for (const Npc_InShop* c : LiveCustomers())
        if (name == "*" || NpcInShopStateName(c->State()) == name) ++n;
    return Reading::Of(std::to_string(n));
}

Reading Wanderer(ScriptContext&, const Args&) {
    // With several wanderers the first in scene order is named, so the answer may change between
    // calls.
    for (const Npc_InShop* c : LiveCustomers())
        if (c->State() == E_NpcInShopBehaviourState::游荡) return Reading::Of(IdOf(c));
    return Reading::Of("none");
}

Reading QueueIds(ScriptContext&, const Args&) {
    const ShopManager* shop = ShopManager::Instance();
    if (!shop) return Reading::Missing("no shop in this scene");
    std::string ids;
    // Must filter as QueuedAt does, or the position of an id would no longer be the place the
    // other readings take. An empty queue reads as empty text.
    for (const Handle<Component>& h : shop->usedPaymentList)
        if (const auto* c = dynamic_cast<const Npc_InShop*>(h.Get()))
            ids += (ids.empty() ? "" : ",") + IdOf(c);
    return Reading::Of(ids);
}

Reading Basket(ScriptContext&, const Args& args) {
    std::string why;
    const Npc_InShop* c = QueuedAt(static_cast<int>(args.Number(0)), why);
    if (!c) return Reading::Missing(why);
    return Reading::Of(std::to_string(c->onBuyGoods.size()));
}

Reading Prices(ScriptContext&, const Args& args) {
    std::string why;
    const Npc_InShop* c = QueuedAt(static_cast<int>(args.Number(0)), why);
    if (!c) return Reading::Missing(why);
    std::string prices;
    for (const NpcGoods& g : c->onBuyGoods) {
        // Splitting whole cents avoids float printing: 305 gives 3 and 05, hence "3.05", where %02
        // keeps the zero.
        const std::int64_t cents = Cents(g.price);
        char text[32];
        std::snprintf(text, sizeof text, "%lld.%02lld", static_cast<long long>(cents / 100),
                      static_cast<long long>(cents % 100));
        prices += (prices.empty() ? "" : ",") + std::string(text);
    }
    return Reading::Of(prices);
}

Reading OffLabel(ScriptContext&, const Args& args) {
    std::string why;
    const Npc_InShop* c = QueuedAt(static_cast<int>(args.Number(0)), why);
    if (!c) return Reading::Missing(why);
    // Gathered once for the whole basket, as each call walks every loaded scene. Unlike
    // LiveCustomers, no active check is made on the labels.
    const std::vector<GoodsLabel*> labels = InScenes<GoodsLabel>();
    int off = 0;
    for (const NpcGoods& g : c->onBuyGoods) {
        bool shown = false;
        for (const GoodsLabel* label : labels) {
            float price = 0.0f;
            if (label->onShowGoodsID != g.id || !InvariantNumber::TryParseFloat(label->PriceText(), price))
                continue;
            // One agreeing label is enough, even if another shows a different price. Goods taken
            // at 1.55 and 3.20, with labels showing 1.55 and 3.50, give 1 off.
            if (Cents(price) == Cents(g.price)) shown = true;
        }
        if (!shown) ++off;
    }
    return Reading::Of(std::to_string(off));
}

}  // namespace mm::script
