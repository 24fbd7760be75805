#pragma once
// The boxes' part in scene loading: its load step looks for the scene object "Box.Spawn.Point" (once a
// second until it exists) and keeps it. It has no other duty in the game.

#include <string>
#include <vector>

#include "framework/ComponentSingleton.h"
#include "framework/ILoadDataOnLoadingScene.h"
#include "host/Object.h"

namespace mm {

class MyBox;

class BoxManager final : public ComponentSingleton<BoxManager>, public ILoadDataOnLoadingScene {
public:
    static constexpr const char* SpawnPointName = "Box.Spawn.Point";
    static constexpr float SearchInterval = 1.0f;

    bool isInit = false;
    Handle<Transform> spawnPoint;
    std::vector<Handle<MyBox>> allBox;

    Routine LoadDataAsync() override;
    std::string GetScriptsName() const override { return "BoxManager"; }

private:
    Routine FindSpawnPoint();
};

}  // namespace mm
