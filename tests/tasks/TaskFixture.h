/*
 * Prepares a task system whose definitions a test writes itself, and records what the tasks
 * announce. SetUp points the asset folder at a scratch folder and starts listening; a test then
 * writes definition files and any saved progress, calls Start to load them, and drives the tasks.
 * Files have to be written before Start, which reads them. Completion notices and status changes
 * collect in two lists in the order they arrive.
 */
#pragma once
// Task tests: the account fixture with task definitions of the test's own in a scratch asset folder.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "account/AccountFixture.h"
#include "progression/TaskManager.h"

namespace mm::test {

class TaskFixture : public AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        assets = dataDir / "assets";
        fs::create_directories(assets / TaskManager::MissionDataFolder);
        DataPaths::SetAssetFolder(assets.string());
        EventDispatcher::AddListener(E_MessageType::HasTaskComplete, this,
                                     [this](TaskType type) { completions.push_back(type); });
        statusId = TaskManager::TaskStatusChanged.Subscribe([this](int id) { statusChanges.push_back(id); });
    }

    // Writes one definition file under MissionData.
    void WriteTasks(const std::string& file, const std::string& json) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // Start reads it.
        std::ofstream(assets / TaskManager::MissionDataFolder / file, std::ios::binary) << json;
    }
    static std::string Daily(int id, const char* trigger, int goal,
                             const char* rewards = R"([{"type":"Cash","amount":10}])") {
        return "{\"taskId\":" + std::to_string(id) + R"(,"taskType":"Daily","description":"mission.daily.)" +
               trigger + R"(","eventListenerType":")" + trigger + R"(","requiredCount":)" +
               std::to_string(goal) + R"(,"rewards":)" + rewards + "}";
    }
    static std::string Achievement(int id, const char* trigger, int functId,
                                   const char* rewards = R"([{"type":"Cash","amount":100}])") {
        // No requiredCount is written: an achievement's goal comes from functId and its level.
        return "{\"taskId\":" + std::to_string(id) +
               R"(,"taskType":"InfiniteAchievement","description":"mission.achievement.)" + trigger +
               R"(","eventListenerType":")" + trigger + R"(","functId":)" + std::to_string(functId) +
               R"(,"rewards":)" + rewards + "}";
    }

    // The host (the clock's first-start check) and the task system, as the start-up does them.
    void Start() {
        CreateHost();
        TaskManager::Initialize();
    }
    TaskData& Task(int id) {
        TaskData* task = TaskManager::GetTaskById(id);
        EXPECT_NE(task, nullptr) << id;
        // A missing id fails the test but yields this shared blank, so the caller's reference
        // stays valid.
        static TaskData none;
        return task ? *task : none;
    }

    fs::path assets;
    std::vector<TaskType> completions;
    std::vector<int> statusChanges;
    int statusId = 0;
};

}  // namespace mm::test
