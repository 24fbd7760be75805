/*
 * Turns queued purchases into boxes and racks on the shop floor, one arrival at a time. The
 * endless QueueRoutine, HurryByEnergy and HurryByVideo all go through SubmitNewGoodsArrive, which
 * has Deliver make the object, then TakeGoods reorder the queue and Save write it. The deque
 * _goodsPackages is the state they share, and code that changes it has to call Save itself.
 * LoadDataAsync replaces the deque instead of merging into it, so it must run before packages are
 * added.
 */
#include "shopfloor/GoodsDeliveryManager.h"

#include <charconv>
#include <utility>

#include "data/DataManager.h"
#include "data/E_GoodsType.h"
#include "data/E_ItemKeyWord.h"
#include "data/ItemData.h"
#include "framework/AudioManager.h"
#include "framework/E_MessageType.h"
#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "framework/RoutineController.h"
#include "shopfloor/RackManager.h"
#include "shopfloor/ShopManager.h"
#include "shopfloor/TutorialLink.h"

namespace mm {
namespace {

constexpr const char* NoEnergyTip = "tips.体力不足";
constexpr const char* ArrivedTip = "tips.货物到达";
constexpr const char* HurryVideoScene = "add_speed";
constexpr const char* HurryEnergyReason = "server";

// Tutorial states and steps the deliveries move on.
constexpr int State_商品派送 = 14;
constexpr int Step_结账五次 = 16;
constexpr int State_新货架 = 18;
constexpr int Step_商店拓展 = 19;

std::string_view Trim(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

// std::from_chars accepts neither leading blanks nor a plus sign, so both are stripped first. The
// whole text must be used up: " +42 " gives 42, while "42x" stops at the x and fails. After such a
// failure value may already hold 42, so callers must discard it.
template <class T>
bool ParseNumber(std::string_view text, T& value) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

void ShowTip(const char* key) {
    // The mismatch ends as a log line, so a failed tip does not cut off the steps after it, such
    // as onArrived in HurryByVideo.
    try {
        EventDispatcher::TriggerEvent(E_MessageType::ShowTips, std::string(key));
    } catch (const EventTypeMismatch& e) {
        GameTool::LogError(std::string_view(e.what()));
    }
}

}  // namespace

std::string GoodsPackage::ToString() const {
    return std::to_string(goodsID) + "," + std::to_string(timeStamp);
}

// --- saved text ---

std::string GoodsDeliveryManager::ToSavedText(const std::deque<GoodsPackage>& packages) {
    std::string text;
    for (const GoodsPackage& package : packages) {
        if (!text.empty()) text += ';';
        text += package.ToString();
    }
    return text;
}

std::deque<GoodsPackage> GoodsDeliveryManager::ParseSavedText(std::string_view text) {
    std::deque<GoodsPackage> packages;
    for (const std::string& part : GameTool::SplitString(text, ';')) {
        // Text without a comma, blank text included, is passed over without a log line, so a
        // missing save gives an empty queue.
        if (part.find(',') == std::string::npos) continue;
        const std::vector<std::string> pieces = GameTool::SplitString(part, ',');
        GoodsPackage package;
        if (!ParseNumber(pieces[0], package.goodsID) || !ParseNumber(pieces[1], package.timeStamp)) {
            GameTool::LogError("货物队列：无法读取的队列数据【" + part + "】，已跳过");
            continue;
        }
        packages.push_back(package);
    }
    return packages;
}

void GoodsDeliveryManager::Save() const {
    if (_goodsPackages.empty()) {
        GameTool::DeleteKey(SAVE_DATA_KEYWORD);
        return;
    }
    GameTool::SetString(SAVE_DATA_KEYWORD, ToSavedText(_goodsPackages));
}

// --- loading ---

Routine GoodsDeliveryManager::LoadDataAsync() {
    GameTool::LogDivider(50);
    GameTool::Log("货物队列系统读取数据");
    _goodsPackages = ParseSavedText(GameTool::GetString(SAVE_DATA_KEYWORD, ""));
    GameTool::Log("队列中共计 " + std::to_string(_goodsPackages.size()) + " 个商品队列待到达数据");
    GameTool::LogDivider(50);
    co_await WaitFrame{};
    isAllInit = true;
}

void GoodsDeliveryManager::Awake() {
    live_.Reset(this);
}

void GoodsDeliveryManager::OnDestroy() {
    // A manager destroyed after another one has registered in Awake must not clear the newer one's
    // handle.
    if (live_.Get() == this) live_.Reset();
}

void GoodsDeliveryManager::Start() {
    // A second loop would deliver from the same deque, so repeated calls do nothing.
    if (routineStarted_) return;
    routineStarted_ = true;
    // The routine runs on the shared runner, so that it lives as long as the game.
    RoutineController* runner = RoutineController::Instance();
    if (runner) {
        runner->StartRoutine(QueueRoutine());
    } else {
        StartRoutine(QueueRoutine());
    }
}

// --- the queue ---

void GoodsDeliveryManager::AddGoodsToSqueue(int id) {
    _goodsPackages.push_back({id, GameTool::GetCurrentUnixTimestamp()});
    Save();
}

// A front package stamped 1000 gives 20 at time 1010 and 0 from 1030 on. Zero means due, so the
// empty queue needs its own -1. The difference stays in 64 bits until it is clamped, since a clock
// set far back could make it too large for int.
int GoodsDeliveryManager::NextGoodsArriveTimeBySeconds() const {
    if (_goodsPackages.empty()) return -1;
    const int64_t rest =
        _goodsPackages.front().timeStamp + ArriveSeconds - GameTool::GetCurrentUnixTimestamp();
    if (rest <= 0) return 0;
    return rest > INT32_MAX ? INT32_MAX : static_cast<int>(rest);
}

// Changes only the queue in memory; the caller saves. With A, B and C all overdue, taking A leaves
// C, B, with B stamped now. C keeps its old stamp and is due at the next check; taking it stamps B
// again, so B waits a full 30 seconds from then.
int GoodsDeliveryManager::TakeGoods() {
    if (_goodsPackages.empty()) return -1;
    const int id = _goodsPackages.front().goodsID;
    _goodsPackages.pop_front();
    if (!_goodsPackages.empty()) {
        GoodsPackage next = _goodsPackages.front();
        _goodsPackages.pop_front();
        next.timeStamp = GameTool::GetCurrentUnixTimestamp();
        _goodsPackages.push_back(next);
    }
    return id;
}

bool GoodsDeliveryManager::CanDeliver() {
    const ShopManager* shop = ShopManager::Instance();
    const RackManager* racks = RackManager::Instance();
    return shop && shop->isInit && racks && racks->isLoaded;
}

// Call only after CanDeliver has answered true, because both managers are used here without a null
// check.
bool GoodsDeliveryManager::Deliver(int id) {
    E_GoodsType type = E_GoodsType::Null;
    if (!ItemData::ReadType(id, type)) {
        GameTool::LogError("货物物流：因错误终止");
        return false;
    }
    if (IsGoods(type)) {
        ShopManager::Instance()->BoxGenerateByID(id);
        return true;
    }
    if (IsRack(type)) {
        if (TutorialLink::InState(State_新货架)) TutorialLink::GoTo(Step_商店拓展);
        return RackManager::Instance()->GenerateNewRackByID(id, nullptr, false) != nullptr;
    }
    GameTool::LogError("货物物流：意外的商品类型【商品：" + ItemData::ReadInfo(id, E_ItemKeyWord::name) +
                       "】Type：【" + ItemData::ReadInfo(id, E_ItemKeyWord::type) + "】");
    return false;
}

bool GoodsDeliveryManager::SubmitNewGoodsArrive() {
    if (_goodsPackages.empty() || !CanDeliver()) return false;
    // The box or rack is made (and saved) before the package leaves the queue; a package that can never be
    // delivered (an unknown item or type) is dropped with the error logged, so that it does not block the
    // ones behind it.
    const bool delivered = Deliver(_goodsPackages.front().goodsID);
    // An exception from Deliver skips this step, so the package stays at the front and
    // QueueRoutine can try it again. A plain false still removes it.
    TakeGoods();
    Save();
    if (!delivered) return false;
    if (TutorialLink::InState(State_商品派送)) TutorialLink::GoTo(Step_结账五次);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayFXAudio(ArriveSound);
    return true;
}

Routine GoodsDeliveryManager::QueueRoutine() {
    for (;;) {
        if (_goodsPackages.empty()) {
            co_await WaitSeconds{EmptyQueueWait};
            continue;
        }
        // Overdue packages wait for the shop scene: until it is ready an arrival would have nowhere to go.
        if (NextGoodsArriveTimeBySeconds() == 0 && CanDeliver()) {
            // An exception leaving the coroutine body would end the loop, and later packages would
            // no longer arrive by themselves.
            try {
                SubmitNewGoodsArrive();
            } catch (const std::exception& e) {
                GameTool::LogError("货物队列:生成物品错误(" + std::string(e.what()));
            }
        }
        co_await WaitSeconds{CheckInterval};
    }
}

// --- hurrying ---

bool GoodsDeliveryManager::HurryByEnergy(int price) {
    if (_goodsPackages.empty()) return false;
    // Checked before the arrival, because nothing here takes a made box back. Energy equal to the
    // price is enough.
    if (DataManager::GetCurrentEnergy() < price) {
        ShowTip(NoEnergyTip);
        return false;
    }
    // Paid only for a package that did arrive.
    if (!SubmitNewGoodsArrive()) return false;
    DataManager::AddEnergy(-price, HurryEnergyReason, "");
    ShowTip(ArrivedTip);
    return true;
}

void GoodsDeliveryManager::HurryByVideo(std::function<void()> onArrived) {
    if (_goodsPackages.empty()) return;
    // The callback may run after the manager is destroyed, so it captures a handle and asks it
    // again instead of keeping a bare this.
    const Handle<GoodsDeliveryManager> self(this);
    GameTool::ShowRewordAD(HurryVideoScene, [self, onArrived = std::move(onArrived)] {
        GoodsDeliveryManager* manager = self.Get();
        // The queue may have run out while the video played.
        if (!manager || manager->IsEmpty()) return;
        if (!manager->SubmitNewGoodsArrive()) return;
        ShowTip(ArrivedTip);
        if (onArrived) onArrived();
    });
}

}  // namespace mm
