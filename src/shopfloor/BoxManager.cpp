#include "shopfloor/BoxManager.h"

#include "framework/RoutineController.h"
#include "host/GameObject.h"
#include "shopfloor/MyBox.h"

namespace mm {

Routine BoxManager::LoadDataAsync() {
    allBox.clear();
    // The search outlives the load step: the spawn point only exists once the shop scene is active.
    StartRoutine(FindSpawnPoint());
    co_await WaitFrame{};
}

Routine BoxManager::FindSpawnPoint() {
    GameObject* point = GameObject::Find(SpawnPointName);
    while (!point) {
        co_await WaitSeconds{SearchInterval};
        point = GameObject::Find(SpawnPointName);
    }
    spawnPoint.Reset(point->transform());
    isInit = true;
}

}  // namespace mm
