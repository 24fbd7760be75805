#pragma once
// The static state of the game's data classes, back to that of a program that has just started: what every
// test fixture that boots parts of the game resets before and after each test.

#include "data/DataController.h"
#include "data/DataManager.h"
#include "data/ItemData.h"
#include "data/OldDataController.h"
#include "data/UnlockData.h"
#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "framework/SceneController.h"
#include "host/StartupStatus.h"
#include "progression/TaskManager.h"

namespace mm::test {

inline void ResetGameState() {
    DataManager::ResetForTests();
    TaskManager::ResetForTests();
    UnlockData::Reset();
    DataController::Instance().Clear();
    ItemData::ForgetItemNameTable();
    OldDataController::allOldRack.reset();
    EventDispatcher::Cleanup();
    SceneController::Instance().sceneNameAsync.clear();
    SceneController::Instance().handlerAsync = nullptr;
    GameTool::needDebugLogShow = false;
    StartupStatus::ResetForTests();
}

}  // namespace mm::test
