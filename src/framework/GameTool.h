#pragma once
// Static helpers used everywhere: preference access, the diagnostic log, child lookup by name, Unix time,
// memory release and string splitting.

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/GameObject.h"
#include "host/Transform.h"

namespace mm {

class GameTool {
public:
    // --- preference store ---
    static bool HasKey(std::string_view key);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save();
    // Joins every Save() made while it lives into one flush when the outermost batch ends, so that several
    // owners' changes reach the disc together or not at all (nested batches join the outer one).
    class SaveBatch {
    public:
        SaveBatch();
        ~SaveBatch();
        SaveBatch(const SaveBatch&) = delete;
        SaveBatch& operator=(const SaveBatch&) = delete;
    };
    // Replace data by the stored value when the key exists and report whether it existed; nothing is written.
    static bool CheckIntKey(std::string_view key, int& data);
    static bool CheckFloatKey(std::string_view key, float& data);
    static bool CheckStringKey(std::string_view key, std::string& data);
    // Booleans are stored as "True" / "False". When the key is absent or holds no boolean text, data is the
    // default, the default is written as text, the store is flushed and the answer is false.
    static bool CheckBoolKey(std::string_view key, bool& data, bool defaultValue);
    // "True" / "False", the texts booleans are stored as.
    static const char* BoolText(bool value) { return value ? "True" : "False"; }
    // Parses a stored boolean text (case and surrounding spaces do not matter).
    static bool TryParseBool(std::string_view text, bool& value);

    // --- diagnostic log ---
    // Log, LogWarning and LogError(exception) write only while this is on (switched on at start-up).
    static inline bool needDebugLogShow = false;
    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(const std::exception& e);
    // Always written.
    static void LogError(std::string_view text);
    static void LogDivider(int n = 50);

    // --- child lookup ---
    // Direct children first, then each child's subtree in child order, depth first; inactive included.
    static Transform* FindTheChild(const GameObject* parent, std::string_view name);
    static Transform* FindTheChild(const Transform* parent, std::string_view name);
    template <class T>
    static T* FindTheChildComponent(const GameObject* parent, std::string_view name) {
        Transform* t = FindTheChild(parent, name);
        return t ? t->gameObject()->GetComponent<T>() : nullptr;
    }
    // Like FindTheChildComponent, without the log line when the child is missing.
    template <class T>
    static T* TryFindTheChildComponent(const GameObject* parent, std::string_view name) {
        Transform* t = FindQuiet(parent, name);
        return t ? t->gameObject()->GetComponent<T>() : nullptr;
    }
    // Replaces the found child's T components by a new one.
    template <class T>
    static T* AddTheChildComponent(const GameObject* parent, std::string_view name) {
        Transform* t = FindTheChild(parent, name);
        if (!t) return nullptr;
        for (T* old : t->gameObject()->GetComponents<T>())
            GameObject::DestroyImmediate(old);
        return t->gameObject()->AddComponent<T>();
    }
    // Re-parents child under parent and resets its local position, rotation and scale.
    static void AddChildToParent(GameObject* parent, GameObject* child);
    static GameObject* CreateChildToParent(GameObject* parent, std::string name);

    // --- time ---
    // Whole seconds since 1970-01-01 00:00:00 UTC, from the engine's wall clock.
    static int64_t GetCurrentUnixTimestamp();
    static std::string GetCurrentUnixTimestampString();

    // --- misc ---
    // Asks the engine to release unreferenced memory and assets (the caches that registered themselves).
    static void ClearMemory();
    static int AddClearMemoryListener(std::function<void()> listener);
    // Splits at every c, keeping empty parts ("a,,b" -> "a", "", "b"; "" -> one empty part).
    static std::vector<std::string> SplitString(std::string_view text, char c);

    // --- rewarded video (GameToolAd.cpp) ---
    // When no video is ready, raises ShowTips "tips.视频加载中" and stops. Otherwise shows one; once it has
    // been watched: onComplete, one OnWatchRewardAD task trigger and the analytics event "vu_rewardAd" with
    // "scene" = sceneName. Nothing happens when it is not watched to the end.
    static void ShowRewordAD(const std::string& sceneName, std::function<void()> onComplete);
    // Counts one OnWatchRewardAD task trigger; the task system installs it (the framework does not reach up).
    static inline std::function<void()> onWatchRewardAD;
    // --- end of rewarded video ---

private:
    static Transform* FindQuiet(const GameObject* parent, std::string_view name);
};

}  // namespace mm
