#pragma once
// The delivery queue of bought goods and racks. Every bought box is one package; packages arrive one at a
// time, each ArriveSeconds after its time stamp, and on every arrival the package next in line is re-stamped
// and moved to the back. A goods package becomes a full box in the shop, a rack package a new unplaced rack
// at the rack spawn point. The queue is saved under "GOODS_DELIVERY_SQUEUE_DATA" after every change.
//
// Arrivals wait until the shop scene's managers exist (the shop and the rack registry), and a package leaves
// the saved queue only once its box or rack has been made, so a package is never lost to a restart.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/ComponentSingleton.h"
#include "framework/ILoadDataOnLoadingScene.h"
#include "host/Object.h"
#include "host/Routine.h"

namespace mm {

struct GoodsPackage {
    int goodsID = 0;
    int64_t timeStamp = 0;

    // "goodsID,timeStamp".
    std::string ToString() const;
    bool operator==(const GoodsPackage&) const = default;
};

class GoodsDeliveryManager final : public ComponentSingleton<GoodsDeliveryManager>,
                                   public ILoadDataOnLoadingScene {
public:
    static constexpr const char* SAVE_DATA_KEYWORD = "GOODS_DELIVERY_SQUEUE_DATA";
    static constexpr int ArriveSeconds = 30;
    // The queue routine's pauses: with nothing queued, and between checks.
    static constexpr float EmptyQueueWait = 3.0f;
    static constexpr float CheckInterval = 1.0f;
    static constexpr const char* ArriveSound = "购买订单到达";

    // --- the queue (the cart calls AddGoodsToSqueue once per bought box) ---
    // Appends a package of item id stamped now and saves.
    void AddGoodsToSqueue(int id);
    // Seconds until the front package arrives (not below 0); -1 when the queue is empty.
    int NextGoodsArriveTimeBySeconds() const;
    // The front package arrives now. False when nothing arrived: the queue is empty, the shop scene is not
    // ready, or the package could not be delivered (logged).
    bool SubmitNewGoodsArrive();
    bool IsEmpty() const { return _goodsPackages.empty(); }
    int Count() const { return static_cast<int>(_goodsPackages.size()); }
    // The queue, front first.
    const std::deque<GoodsPackage>& Packages() const { return _goodsPackages; }
    // The live manager, or nullptr (without the error Instance() logs when there is no singleton host).
    static GoodsDeliveryManager* Live() { return live_.Get(); }
    // True when packages wait (false without a manager).
    static bool HasPending() { return live_.Get() && !live_.Get()->IsEmpty(); }
    // True when the shop and the rack registry exist, so that an arrival can be made.
    static bool CanDeliver();

    // --- hurrying (the delivery widget's buttons) ---
    // Energy price of making the front package arrive now with r seconds left: r div 15 + 4.
    static int HurryPrice(int restSeconds) { return restSeconds / 15 + 4; }
    // Pays the price in energy and makes the front package arrive now. False (with the tip "tips.体力不足"
    // when energy is short) when nothing arrived.
    bool HurryByEnergy(int price);
    // Asks for a rewarded video ("add_speed"); when it has been watched, the front package arrives now if
    // there still is one. onArrived (may be empty) runs after an arrival.
    void HurryByVideo(std::function<void()> onArrived = {});

    // --- saved text ---
    // The saved text of a queue: the packages' text forms joined by ";".
    static std::string ToSavedText(const std::deque<GoodsPackage>& packages);
    // The queue read from saved text. Parts without "," are skipped; a part with "," that does not hold two
    // numbers is skipped with an error; the rest loads.
    static std::deque<GoodsPackage> ParseSavedText(std::string_view text);

    // --- loading ---
    Routine LoadDataAsync() override;
    std::string GetScriptsName() const override { return "GoodsDeliveryManager"; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Removes the front package, re-stamps the next one and moves it to the back. -1 when empty.
    int TakeGoods();
    void Save() const;
    Routine QueueRoutine();
    // Makes the box or rack of item id; false (logged) when it could not be made.
    static bool Deliver(int id);

    std::deque<GoodsPackage> _goodsPackages;
    bool routineStarted_ = false;
    static inline Handle<GoodsDeliveryManager> live_;
};

}  // namespace mm
