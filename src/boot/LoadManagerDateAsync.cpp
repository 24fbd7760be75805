/*
 * Runs the loading stages one after another in a single routine, timing each and publishing
 * progress. The process field stays at 0 through the four fixed stages and moves only as managers
 * finish.
 */
#include "boot/LoadManagerDateAsync.h"

#include <vector>

#include "data/DataController.h"
#include "data/UnlockData.h"
#include "framework/ILoadDataOnLoadingScene.h"
#include "framework/LocalizationManager.h"
#include "host/Engine.h"
#include "host/GameObject.h"
#include "platform/AnalyticsVocabulary.h"
#include "platform/KVItems.h"
#include "platform/TavroSdk.h"
#include "progression/TaskManager.h"

namespace mm {
namespace {

float SecondsSinceStart() {
    return static_cast<float>(Engine::Get().realtimeSinceStartup());
}

}  // namespace

// --- lifecycle ---

void LoadManagerDateAsync::Awake() {
    if (LoadManagerDateAsync* other = instance_.Get(); other && other != this) {
        GameObject::Destroy(this);
        return;
    }
    instance_.Reset(this);
    SetCurrent(this);
}

void LoadManagerDateAsync::OnDestroy() {
    // A rejected duplicate is destroyed too; without this check it would clear the live loader's
    // registration.
    if (instance_.Get() != this) return;
    instance_.Reset();
    SetCurrent(nullptr);
}

// --- loading ---

Routine LoadManagerDateAsync::OnManagerLoad() {
    // Starts the clock here, so the first report covers localisation alone and not the time since
    // launch.
    lastReportTime = SecondsSinceStart();

    if (LocalizationManager* localisation = LocalizationManager::Instance()) localisation->LoadData();
    Report(LocalizationStage);
    {
        Routine tables = DataController::Instance().LoadDataAsync();
        co_await std::move(tables);
    }
    Report(DataControllerStage);
    UnlockData::LoadData();
    Report(UnlockDataStage);
    TaskManager::Initialize();
    Report(TaskManagerStage);

    // The managers are looked up again before each step: one may have gone while another loaded. A step
    // that ends with an error (logged by the routine runner) counts as done, so that the game goes on.
    std::vector<Handle<Component>> managers;
    for (ILoadDataOnLoadingScene* manager : gameObject()->GetComponents<ILoadDataOnLoadingScene>())
        managers.emplace_back(dynamic_cast<Component*>(manager));
    // Fixed before the loop, so progress rises in equal steps: with five managers, the second to
    // finish gives 2 / 5 = 0.4.
    const int total = static_cast<int>(managers.size());
    int count = 0;
    for (const Handle<Component>& handle : managers) {
        auto* manager = dynamic_cast<ILoadDataOnLoadingScene*>(handle.Get());
        // A manager that has gone is skipped, with no report and no step added to count.
        if (!manager) continue;
        // Copied before the wait, so the report needs no manager that may have been destroyed
        // meanwhile.
        const std::string name = manager->GetScriptsName();
        {
            Routine load = manager->LoadDataAsync();
            co_await std::move(load);
        }
        ++count;
        process = static_cast<float>(count) / static_cast<float>(total);
        Report(name);
        // Gives up a frame, so that code polling Process() can see each step.
        co_await WaitFrame{};
    }

    GameObject::Destroy(this);
}

void LoadManagerDateAsync::Report(const std::string& part) {
    const float now = SecondsSinceStart();
    TavroSdk::Instance().Track(
        analytics::event::Load_check,
        KVItems{{analytics::key::part, part}, {analytics::key::load_time, now - lastReportTime}},
        EventLevel::Level_0);
    // The next stage is timed from here, so a later manager's load_time includes the frame waited
    // after the one before.
    lastReportTime = now;
}

}  // namespace mm
