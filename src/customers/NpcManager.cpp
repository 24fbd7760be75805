/*
 * Creates the street walkers, shop customers and the counter worker, and keeps the map of walking
 * lines they follow. Setup copies the line points into the map, then one routine adds passers-by
 * while another waits for the shop, restores saved characters and afterwards runs a spawn pass
 * every one to two seconds. A walker's route is a text of line, next index and step that is
 * advanced at each point; at the end of a line it gets a new one. Finished customers go to a pool
 * that later walkers and customers are drawn from. The customer and worker counts limit further
 * spawning, so failed creations give theirs back.
 */
#include "customers/NpcManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

#include "customers/NpcSaveData.h"
#include "customers/Npc_Behaviour.h"
#include "customers/Npc_Dressed.h"
#include "customers/Npc_InShop.h"
#include "customers/Npc_Wandering.h"
#include "customers/Npc_Woker.h"
#include "customers/ShopFloorLink.h"
#include "customers/WokerRules.h"
#include "data/UnlockData.h"
#include "framework/GameTool.h"
#include "framework/RoutineController.h"
#include "host/Engine.h"
#include "host/GameObject.h"
#include "host/PrefStore.h"
#include "host/Random.h"
#include "host/Transform.h"
#include "host/assets/PrefabAsset.h"
#include "shopfloor/RackManager.h"
#include "shopfloor/ShopManager.h"

namespace mm {
namespace {

constexpr float LineObjectsLifetime = 0.01f;

std::string Format1(std::string_view pattern, const std::string& a) {
    std::string out(pattern);
    if (const std::size_t at = out.find("{0}"); at != std::string::npos) out.replace(at, 3, a);
    return out;
}

std::string Format2(std::string_view pattern, const std::string& a, const std::string& b) {
    std::string out = Format1(pattern, a);
    if (const std::size_t at = out.find("{1}"); at != std::string::npos) out.replace(at, 3, b);
    return out;
}

}  // namespace

NpcManager* NpcManager::Instance() {
    return instance_.Get();
}

// --- lifecycle ---

void NpcManager::Awake() {
    // A second manager marks itself as a duplicate and asks to be destroyed. The mark also keeps
    // OnEnable from starting a second spawner.
    if (instance_ && instance_.Get() != this) {
        duplicate_ = true;
        GameObject::Destroy(gameObject());
        return;
    }
    instance_.Reset(this);
    // The game's shop floor, unless a test stands in for it.
    if (!NpcShopFloor::Current()) NpcShopFloor::Install(&ShopFloorLink::Main());
    // Only hooks that are still empty get a default, so one set beforehand stays in force. The
    // defaults look up their manager on each call and cope with its absence.
    if (!shop.shopExists) shop.shopExists = [] { return ShopManager::Instance() != nullptr; };
    if (!shop.isOpen)
        shop.isOpen = [] {
            const ShopManager* s = ShopManager::Instance();
            return s && s->isOpen;
        };
    if (!shop.goodsCount)
        shop.goodsCount = [] {
            const RackManager* r = RackManager::Instance();
            return r ? r->AllGoodsCount() : 0;
        };
    if (!shop.productModel)
        shop.productModel = [](int itemId) { return ShopFloorLink::ProductModel(itemId); };
    if (!createIdleWorker)
        createIdleWorker = [] {
            if (NpcManager* m = Instance()) m->CreateWokerNpc(-1, "", 0);
        };
    if (!restoreWorker)
        restoreWorker = [](int sex, const std::string& dressedID, int remaining) {
            NpcManager* m = Instance();
            return m && m->CreateWokerNpc(sex, dressedID, remaining) != nullptr;
        };
    lastUsePoint.clear();
    lastUsePoint.reserve(8);
    pool_.reserve(MaxPooled);
    // The map must exist before the passers-by start, because no walker is created while it is
    // empty.
    BuildLineMap();
    StartRoutine(PassersBy(Handle<NpcManager>(this)));
}

void NpcManager::OnEnable() {
    if (duplicate_ || !firstEnable_) return;
    firstEnable_ = false;
    // Read here because the spawner routine started below parses this text when it restores the
    // customers.
    s_hasSaveData = GameTool::GetString(NpcSaveData::IndexKey, NpcSaveData::DefaultIndex);
    GameTool::Save();
    if (RoutineController* host = RoutineController::Instance()) {
        host->StartRoutine(Spawner(Handle<NpcManager>(this)));
        spawnerStarted_ = true;
    }
}

void NpcManager::OnDestroy() {
    // A duplicate that is destroyed must not clear the registration of the manager in use.
    if (instance_.Get() == this) instance_.Reset();
    // Pooled characters are inactive and have no parent, so nothing in the scene hierarchy would
    // remove them along with the manager.
    for (Pooled& p : pool_)
        if (GameObject* g = p.character.Get()) GameObject::Destroy(g);
    pool_.clear();
}

void NpcManager::BuildLineMap() {
    lineDic.clear();
    std::vector<GameObject*> lines;
    for (int i = 0; i < gameObject()->childCount(); ++i) {
        GameObject* line = gameObject()->child(i);
        // Points are kept in child order, which is the walking order. Children sharing a name
        // would add their points to the same line.
        std::vector<glm::vec3>& points = lineDic[line->name()];
        for (int w = 0; w < line->childCount(); ++w)
            points.push_back(line->child(w)->transform()->Position());
        lines.push_back(line);
    }
    // The positions are already copied, so the line objects are no longer needed.
    for (GameObject* line : lines)
        GameObject::Destroy(line, LineObjectsLifetime);
}

// --- counts ---

void NpcManager::ReleaseInShopNpc() {
    // Stops at zero: a release too many would leave a negative count and let extra customers in.
    if (inShopNpcCount > 0) --inShopNpcCount;
}

void NpcManager::OnRemoveWoker() {
    if (wokerCount > 0) --wokerCount;
}

Npc_Woker* NpcManager::CreateWokerNpc(int npcType, const std::string& dressedID, int hasTime) {
    // Counted before creation, so the failure path below has to take it back.
    ++wokerCount;
    // 1 asks for a man, -1 draws either with even odds, and other values give a woman.
    const bool male = npcType == 1 || (npcType == -1 && !(Random::Value() > 0.5f));
    const std::shared_ptr<PrefabAsset>& baby = male ? walkMan : walkWoMan;
    GameObject* character = baby ? baby->Instantiate(nullptr) : nullptr;
    Npc_Behaviour* brain = character ? character->GetComponent<Npc_Behaviour>() : nullptr;
    if (!brain) {
        GameTool::LogError("NPC管理：无法创建收银员");
        if (character) GameObject::Destroy(character);
        OnRemoveWoker();
        return nullptr;
    }
    character->transform()->SetPosition(WokerSpawnPoint);
    character->transform()->SetRotation(WokerSpawnRotation);
    brain->npcID = WokerIdPrefix + GameTool::GetCurrentUnixTimestampString();
    // One name the worker is found by, whoever it is.
    character->SetName(WokerObjectName);
    Npc_Woker* woker = brain->BeWoker();
    if (!woker) return nullptr;
    // No remaining time means a new, idle worker; only a restored one goes on to be hired.
    if (hasTime <= 0) return woker;
    // A restored worker: its saved appearance, then hired for the time it had left.
    Npc_Dressed* dressed = brain->Dressed();
    if (!dressedID.empty() && (!dressed || !dressed->IsValidID(dressedID))) {
        // An appearance that does not exist makes the saved record useless. The record is deleted
        // and the worker stays, but idle.
        GameTool::LogError("收银员：存档外观超出范围【" + dressedID + "】，删除存档");
        GameTool::DeleteKey(WorkerKey);
        return woker;
    }
    if (dressed && !dressedID.empty()) dressed->PickDressByID(dressedID, true);
    woker->BeingHired(static_cast<float>(hasTime));
    return woker;
}

// --- lines ---

namespace {
// A whole number at the start of `text` after any blanks, as std::stoi reads it (what follows the digits is
// ignored); false when there is none.
bool LeadingInt(std::string_view text, int& value) {
    // from_chars accepts neither leading blanks nor a plus sign, so both are skipped by hand.
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    if (at < text.size() && text[at] == '+') ++at;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data() + at, end, value);
    return ec == std::errc() && ptr != text.data() + at;
}
}  // namespace

// Reads and rewrites "line,index,step" in place: a passer-by reaching a point allocates nothing.
bool NpcManager::NextPos(std::string& _lineMapString, glm::vec3& targetPos) const {
    // Returns false when a point was delivered and true when the route is over or malformed.
    // "A,1,-1" yields point 1 and becomes "A,0,-1"; the next call yields point 0 and leaves
    // "A,-1,-1"; the one after that returns true and leaves the target untouched.
    const std::string_view text = _lineMapString;
    const std::size_t first = text.find(',');
    const std::size_t second = first == std::string_view::npos ? first : text.find(',', first + 1);
    // Exactly two commas are required; fewer or more count as the end of the route.
    if (second == std::string_view::npos || text.find(',', second + 1) != std::string_view::npos) return true;
    int index = 0;
    int step = 0;
    if (!LeadingInt(text.substr(first + 1, second - first - 1), index) ||
        !LeadingInt(text.substr(second + 1), step))
        return true;
    // The line's name, looked up through a kept buffer (the table is keyed by std::string).
    static thread_local std::string name;
    name.assign(text.substr(0, first));
    const auto line = lineDic.find(name);
    if (line == lineDic.end() || index < 0 || index >= static_cast<int>(line->second.size())) return true;
    targetPos = line->second[static_cast<std::size_t>(index)];
    // Sixteen characters hold any 32-bit integer, whose longest form has eleven with the sign.
    char next[16];
    char stepDigits[16];
    const char* nextEnd = std::to_chars(next, next + sizeof next, index + step).ptr;
    const char* stepEnd = std::to_chars(stepDigits, stepDigits + sizeof stepDigits, step).ptr;
    // Keeps the line name and its comma. The view taken at the top points into this string, so it
    // must not be read from here on.
    _lineMapString.resize(first + 1);
    _lineMapString.append(next, static_cast<std::size_t>(nextEnd - next));
    _lineMapString.push_back(',');
    _lineMapString.append(stepDigits, static_cast<std::size_t>(stepEnd - stepDigits));
    return false;
}

std::string NpcManager::GetRandomKey() const {
    // An empty name means there are no lines; callers have to check for it.
    if (lineDic.empty()) return "";
    auto it = lineDic.begin();
    std::advance(it, Random::Range(0, static_cast<int>(lineDic.size())));
    return it->first;
}

void NpcManager::SomeoneNeedNewStart(Npc_Behaviour* npcBrain, const std::string& mapId) {
    if (!npcBrain) return;
    Npc_Wandering* walker = npcBrain->WanderingCtrl();
    if (!walker) return;
    // Just the line's name is kept, so that the next line can be told apart from it.
    const std::string finished = mapId.substr(0, mapId.find(','));
    walker->StartRoutine(NewStart(Handle<NpcManager>(this), Handle<Npc_Behaviour>(npcBrain), finished));
}

Routine NpcManager::NewStart(Handle<NpcManager> self, Handle<Npc_Behaviour> brain, std::string finished) {
    // The routine holds handles and tests both after every wait, because manager or character can
    // be destroyed while it is suspended.
    if (!brain || !self) co_return;
    // A customer's walk ends here: it goes to the pool, or is destroyed when the pool refuses it.
    if (brain->isCustomer) {
        if (!self->Retire(brain.Get())) GameObject::Destroy(brain->gameObject());
        co_return;
    }
    std::string line;
    int start = 0;
    int step = 1;
    for (;;) {
        // A different line (a map of one line has none: the walker waits).
        do {
            // Waiting inside the loop spreads the retries over frames. Without it a map with a
            // single line would spin forever.
            co_await WaitFrame{};
            if (!self || !brain) co_return;
            line = self->GetRandomKey();
        } while (line == finished || line.empty());
        const int count = static_cast<int>(self->lineDic[line].size());
        // Starts at either end with even odds and walks toward the other: with 5 points that is
        // index 0 with step 1, or index 4 with step -1.
        if (Random::Value() > 0.5f) {
            step = 1;
            start = 0;
        } else {
            step = -1;
            start = count - 1;
        }
        co_await WaitFrame{};
        if (!self || !brain) co_return;
        const std::string point = line + "," + std::to_string(start);
        // A start point used recently is rejected and the draw begins again, so walkers do not
        // keep appearing at the same spot.
        if (std::find(self->lastUsePoint.begin(), self->lastUsePoint.end(), point) !=
            self->lastUsePoint.end())
            continue;
        self->lastUsePoint.push_back(point);
        // Remembers one point fewer than there are lines: with 4 lines the list holds 3, and a
        // fourth entry pushes out the oldest.
        if (static_cast<int>(self->lastUsePoint.size()) > static_cast<int>(self->lineDic.size()) - 1)
            self->lastUsePoint.erase(self->lastUsePoint.begin());
        break;
    }
    // A random delay of up to a second keeps walkers from setting off together.
    co_await WaitSeconds{Random::Value()};
    if (!self || !brain) co_return;
    const auto it = self->lineDic.find(line);
    // Also catches a line without points, for which the start index could be -1.
    if (it == self->lineDic.end() || it->second.empty()) co_return;
    if (Npc_Wandering* walker = brain->WanderingCtrl())
        walker->BeStart(line + "," + std::to_string(start) + "," + std::to_string(step),
                        it->second[static_cast<std::size_t>(start)]);
}

// --- characters ---

bool NpcManager::Retire(Npc_Behaviour* brain) {
    // False means the character was not taken and the caller must deal with it. Former workers, a
    // full pool, characters being destroyed and those with a parent are refused.
    if (!brain || brain->servedAsWoker || pool_.size() >= MaxPooled) return false;
    GameObject* character = brain->gameObject();
    if (!character || character->IsDestroying() || character->parent()) return false;
    // The prefab is stored with the character so that a later request gets back the same kind.
    const PrefabAsset* baby = brain->Man() ? walkMan.get() : walkWoMan.get();
    if (!baby) return false;
    // Old state is cleared before the character is switched off and waits for its next use.
    brain->PrepareForReuse();
    character->SetActive(false);
    const Engine* engine = Engine::Exists() ? &Engine::Get() : nullptr;
    pool_.push_back({Handle<GameObject>(character), baby, engine ? engine->frameCount() : 0});
    return true;
}

GameObject* NpcManager::TakeFromPool(const PrefabAsset* baby) {
    const long frame = Engine::Exists() ? Engine::Get().frameCount() : 0;
    for (std::size_t i = 0; i < pool_.size(); ++i) {
        Pooled& p = pool_[i];
        GameObject* g = p.character.Get();
        // A character becomes available in the frame after it retired: retired in frame 100, it
        // can be taken from 101. With no engine both numbers are 0 and the pool gives nothing out.
        if (g && (p.baby != baby || p.retiredFrame >= frame)) continue;
        pool_.erase(pool_.begin() + static_cast<std::ptrdiff_t>(i));
        // The entry was just erased, so the search starts over. Each restart has a shorter pool,
        // so it comes to an end.
        if (!g) return TakeFromPool(baby);  // destroyed while it waited
        g->SetActive(true);
        if (renewCharacter) renewCharacter(g);
        return g;
    }
    return nullptr;
}

GameObject* NpcManager::CreateAWalkMan(const std::shared_ptr<PrefabAsset>& baby, bool needCloseShop) {
    if (!baby || lineDic.empty()) return nullptr;
    // The pool is tried first; a new character is built only when no match is waiting.
    GameObject* character = TakeFromPool(baby.get());
    if (!character) character = baby->Instantiate(nullptr);
    if (!character) return nullptr;
    const std::string line = GetRandomKey();
    const int step = Random::Value() > 0.5f ? 1 : -1;
    const std::vector<glm::vec3>& points = lineDic[line];
    if (points.empty()) return character;
    // Customers start in the middle of the line, for example at index 3 of 7 points; passers-by
    // start at any point.
    const int index = needCloseShop ? static_cast<int>(points.size()) / 2
                                    : Random::Range(0, static_cast<int>(points.size()));
    if (Npc_Behaviour* brain = character->GetComponent<Npc_Behaviour>())
        if (Npc_Wandering* walker = brain->WanderingCtrl())
            walker->BeStart(line + "," + std::to_string(index) + "," + std::to_string(step),
                            points[static_cast<std::size_t>(index)]);
    return character;
}

std::string NpcManager::NewCustomerID() {
    const std::string base = CustomerIdPrefix + GameTool::GetCurrentUnixTimestampString();
    std::string id = base;
    // Customers created under the same timestamp would share a save record. The second gets "-2",
    // the third "-3", and ids that already have stored data are skipped as well.
    for (int n = 2; issuedIds_.count(id) > 0 || GameTool::HasKey(id); ++n)
        id = base + "-" + std::to_string(n);
    issuedIds_.insert(id);
    return id;
}

Npc_Behaviour* NpcManager::CreateInShopNpc(int npcType, const std::string& thisNpcID) {
    // Raised before creation so that the count includes this customer during its setup; the
    // failure path below releases it.
    ++inShopNpcCount;
    const bool male = npcType == 1 || (npcType == -1 && !(Random::Value() > 0.5f));
    GameObject* character = CreateAWalkMan(male ? walkMan : walkWoMan, true);
    Npc_Behaviour* brain = character ? character->GetComponent<Npc_Behaviour>() : nullptr;
    if (!brain) {
        GameTool::LogError("NPC管理：无法创建顾客");
        if (character) GameObject::Destroy(character);
        ReleaseInShopNpc();
        return nullptr;
    }
    if (!CustomerSpawnPoint.empty())
        character->transform()->SetPosition(CustomerSpawnPoint[static_cast<std::size_t>(
            Random::Range(0, static_cast<int>(CustomerSpawnPoint.size())))]);
    if (thisNpcID.empty()) {
        brain->npcID = NewCustomerID();
    } else {
        brain->npcID = thisNpcID;
        // A restored id is recorded too, so that no new customer is given the same one.
        issuedIds_.insert(thisNpcID);
    }
    brain->BeCustomer();
    // A record that is refused is deleted with its character, which releases its count.
    if (!thisNpcID.empty() && !brain->LoadSaveCustomerData()) return nullptr;
    return brain;
}

// --- saved customers ---

void NpcManager::SaveInshopNpcDataIndex(const std::string& npcID, int sex) {
    const std::string index = GameTool::GetString(NpcSaveData::IndexKey, NpcSaveData::DefaultIndex);
    GameTool::SetString(NpcSaveData::IndexKey, NpcSaveData::AddEntry(index, npcID, sex));
    // Read back so that the kept copy matches what is stored.
    s_hasSaveData = GameTool::GetString(NpcSaveData::IndexKey, NpcSaveData::DefaultIndex);
}

void NpcManager::DeleteOneSaveData(const std::string& npcID) {
    GameTool::DeleteKey(npcID);
    const std::string index = GameTool::GetString(NpcSaveData::IndexKey, NpcSaveData::DefaultIndex);
    GameTool::SetString(NpcSaveData::IndexKey, NpcSaveData::RemoveEntry(index, npcID));
    s_hasSaveData = GameTool::GetString(NpcSaveData::IndexKey, NpcSaveData::DefaultIndex);
}

void NpcManager::RestoreSavedCustomers() {
    try {
        std::string error;
        // A missing index is only logged as an error when there was text to parse; empty text gets
        // a plain log entry.
        const std::optional<NpcSaveData::Index> index = NpcSaveData::ParseIndex(s_hasSaveData, &error);
        if (!index) {
            if (s_hasSaveData.empty())
                GameTool::Log(error);
            else
                GameTool::LogError(error);
        } else {
            GameTool::Log(Format1("NPC管理：共有【{0}】个存档NPC数据需要生成", std::to_string(index->count)));
            // The smallest of three limits wins: the count the index claims, the entries really
            // present, which keeps the access below in range, and the allowance for the counter
            // level.
            const int limit = std::min({index->count, static_cast<int>(index->entries.size()),
                                        CounterLevel() + RestoreAboveCounterLevel});
            for (int i = 1; i <= limit; ++i) {
                const std::string& entry = index->entries[static_cast<std::size_t>(i - 1)];
                const std::string n = std::to_string(i);
                if (entry.empty()) {
                    GameTool::LogWarning(Format1("NPC管理：第 {0} 个NPC数据为空，跳过", n));
                    continue;
                }
                std::string id;
                int sex = 0;
                if (entry.find(',') == std::string::npos) {
                    GameTool::LogWarning(Format1("NPC管理：第 {0} 个NPC数据格式不正确，跳过", n));
                    continue;
                }
                // Only 0 and 1 are accepted. A stored -1 would otherwise make the creation draw a
                // random sex for a saved customer.
                if (!NpcSaveData::ParseEntry(entry, id, sex) || (sex != 0 && sex != 1)) {
                    GameTool::LogWarning(Format1("NPC管理：无法解析第 {0} 个NPC的性别，跳过", n));
                    continue;
                }
                // Caught per customer, so one broken record does not stop the others or the worker
                // from being restored.
                try {
                    CreateInShopNpc(sex, id);
                } catch (const std::exception& e) {
                    GameTool::LogError(Format2("NPC管理：加载第 {0} 个NPC时出错: {1}", n, e.what()));
                }
            }
        }
        // The worker.
        if (GameTool::HasKey(WorkerKey)) {
            std::string error;
            const std::optional<woker::Record> record =
                woker::ParseRecord(GameTool::GetString(WorkerKey), &error);
            // An unreadable record is deleted, or it would fail again at every start.
            if (!record) {
                GameTool::LogError(error + "，删除存档");
                GameTool::DeleteKey(WorkerKey);
            } else if (record->remaining <= 0) {
                // The paid time was used up before the game stopped.
                GameTool::DeleteKey(WorkerKey);
            } else if (restoreWorker) {
                restoreWorker(record->sex, record->dressedID, record->remaining);
            }
        }
    } catch (const std::exception& e) {
        GameTool::LogError(std::string("NPC管理：加载存档NPC时出错: ") + e.what());
    }
    GameTool::ClearMemory();
}

// --- spawner ---

int NpcManager::CounterLevel() {
    const int level = UnlockData::LevelOnThisTime(UnlockData::MoneytableType);
    if (level > 0) return level;
    // The free first counter licence is owned from the start, also before the licence page has looked at it
    // (and recorded it); the saved licence state is left as it is.
    int free = 0;
    // Takes the highest level among the counter entries whose "ul" is "0", or 0 when there are
    // none.
    for (int id = 0; id < UnlockData::ItemCount(); ++id)
        if (UnlockData::ReadInfo(id, "type") == UnlockData::MoneytableType &&
            UnlockData::ReadInfo(id, "ul") == "0")
            free = std::max(free, UnlockData::ReadInt(id, "level"));
    return free;
}

void NpcManager::SpawnerPass() {
    const bool open = shop.isOpen && shop.isOpen();
    if (open) {
        const int level = CounterLevel();
        // The limit grows with the counter level; at level 0 it is 0, so no customer is created.
        if (inShopNpcCount >= CustomersPerCounterLevel * level) {
            CustomerSpawnState = StateTooMany;
        } else if (!shop.goodsCount || shop.goodsCount() <= 0) {
            CustomerSpawnState = StateNoGoods;
        } else if (Random::Value() > 0.5f) {
            CreateInShopNpc(-1, "");
            CustomerSpawnState = Format1(StateCreated, std::to_string(inShopNpcCount));
            GameTool::Log(CustomerSpawnState);
        }
    } else {
        CustomerSpawnState = StateClosed;
    }
    // The worker's upkeep: an idle worker once the service is unlocked.
    if (wokerCount <= 0) {
        // Once seen as unlocked, the service is not looked up again here. The pass that notices
        // the unlock creates no worker; the next one does, if there is still none.
        if (canHireCashier) {
            if (createIdleWorker) createIdleWorker();
        } else {
            canHireCashier = UnlockData::CheckServerLockByName("CashierLT");
        }
    } else if (!canHireCashier) {
        canHireCashier = UnlockData::CheckServerLockByName("CashierLT");
    }
}

Routine NpcManager::PassersBy(Handle<NpcManager> self) {
    co_await WaitFrame{};
    if (!self) co_return;
    // Integer division: a maximum of 7 gives 3 men and then 3 women, six in all.
    const int half = self->maxCount / 2;
    for (int sex = 1; sex >= 0; --sex)
        for (int i = 0; i < half; ++i) {
            if (!self) co_return;
            self->CreateAWalkMan(sex == 1 ? self->walkMan : self->walkWoMan, false);
            // Spaces the creations one to two seconds apart, so the street fills gradually.
            co_await WaitSeconds{1.0f + Random::Value()};
        }
}

Routine NpcManager::Spawner(Handle<NpcManager> self) {
    // The scene finishes setting the manager up in the frame it is created.
    co_await WaitFrame{};
    // Also true once the manager is gone, so that the wait ends and the routine can stop on the
    // next line.
    auto shopReady = [&self] { return !self || (shop.shopExists && shop.shopExists()); };
    co_await WaitUntil{shopReady};
    if (!self) co_return;
    // Saved customers come back before the first pass, so they already count toward the limit when
    // new ones are considered.
    self->RestoreSavedCustomers();
    for (;;) {
        if (!self) co_return;
        self->SpawnerPass();
        co_await WaitSeconds{1.0f + Random::Value()};
    }
}

}  // namespace mm
