/*
 * Implements the shared helpers on top of the preference store, the log, the object tree and the
 * clock. Most preference calls go straight through to PrefStore, but Save passes through a batch
 * counter that can postpone the flush until the outermost SaveBatch ends. Child lookups share one
 * recursive search, and the memory listeners live in one process-wide table. That table, the batch
 * counter and its pending flag are the state kept here between calls.
 */
#include "framework/GameTool.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <map>

#include "host/Engine.h"
#include "host/Log.h"
#include "host/PrefStore.h"
#include "host/TextTrim.h"

namespace mm {
namespace {

// Built on first use, so a listener may register during static initialisation of another unit. The
// map is ordered by id, which makes ClearMemory call listeners in the order they registered.
std::map<int, std::function<void()>>& ClearListeners() {
    static std::map<int, std::function<void()>> listeners;
    return listeners;
}

// Finishes a whole level before descending. With children A and X, where A also holds an X, the
// direct X wins although A comes first. The parent itself is never matched, and it must not be
// null; the public lookups check that.
Transform* SearchLevelThenSubtrees(const GameObject* parent, std::string_view name) {
    for (int i = 0; i < parent->childCount(); ++i) {
        GameObject* c = parent->child(i);
        if (c->name() == name) return c->transform();
    }
    for (int i = 0; i < parent->childCount(); ++i) {
        if (Transform* t = SearchLevelThenSubtrees(parent->child(i), name)) return t;
    }
    return nullptr;
}

}  // namespace

// --- preference store ---

bool GameTool::HasKey(std::string_view key) {
    return PrefStore::Get().HasKey(key);
}
int GameTool::GetInt(std::string_view key, int defaultValue) {
    return PrefStore::Get().GetInt(key, defaultValue);
}
float GameTool::GetFloat(std::string_view key, float defaultValue) {
    return PrefStore::Get().GetFloat(key, defaultValue);
}
std::string GameTool::GetString(std::string_view key, std::string_view defaultValue) {
    return PrefStore::Get().GetString(key, defaultValue);
}
void GameTool::SetInt(std::string_view key, int value) {
    PrefStore::Get().SetInt(key, value);
}
void GameTool::SetFloat(std::string_view key, float value) {
    PrefStore::Get().SetFloat(key, value);
}
void GameTool::SetString(std::string_view key, std::string_view value) {
    PrefStore::Get().SetString(key, value);
}
void GameTool::DeleteKey(std::string_view key) {
    PrefStore::Get().DeleteKey(key);
}
void GameTool::DeleteAll() {
    PrefStore::Get().DeleteAll();
}
namespace {
int saveBatchDepth = 0;
bool saveWaiting = false;
}  // namespace

// Inside a batch this only notes the request, so values set before it are not flushed by this call
// until the outermost batch closes.
void GameTool::Save() {
    if (saveBatchDepth > 0) {
        saveWaiting = true;
        return;
    }
    PrefStore::Get().Flush();
}

GameTool::SaveBatch::SaveBatch() {
    ++saveBatchDepth;
}

GameTool::SaveBatch::~SaveBatch() {
    // With two nested batches the depth goes 2, 1, 0: the inner end returns at 1 and the outer one
    // flushes once, however many saves were asked for. Without a Save inside, nothing is flushed.
    if (--saveBatchDepth > 0 || !saveWaiting) return;
    saveWaiting = false;
    PrefStore::Get().Flush();
}

// A missing key leaves data untouched, so callers can preload it with their default.
bool GameTool::CheckIntKey(std::string_view key, int& data) {
    if (!HasKey(key)) return false;
    data = GetInt(key, data);
    return true;
}

bool GameTool::CheckFloatKey(std::string_view key, float& data) {
    if (!HasKey(key)) return false;
    data = GetFloat(key, data);
    return true;
}

bool GameTool::CheckStringKey(std::string_view key, std::string& data) {
    if (!HasKey(key)) return false;
    data = GetString(key, data);
    return true;
}

bool GameTool::TryParseBool(std::string_view text, bool& value) {
    std::string t(TrimAsciiSpace(text));
    if (t.empty()) return false;
    // The parameter is unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold for non-ASCII bytes.
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char ch) { return std::tolower(ch); });
    if (t == "true") {
        value = true;
        return true;
    }
    if (t == "false") {
        value = false;
        return true;
    }
    return false;
}

bool GameTool::CheckBoolKey(std::string_view key, bool& data, bool defaultValue) {
    if (key.empty()) {
        LogWarning("Invalid key provided for CheckBoolKey.");
        data = defaultValue;
        return false;
    }
    // A key stored as another kind, such as an int, is not converted: it falls through and is
    // overwritten with the default's text. The next call then finds readable text and returns
    // true.
    if (PrefStore::Get().KindOf(key) == PrefKind::String) {
        bool parsed = false;
        if (TryParseBool(GetString(key), parsed)) {
            data = parsed;
            return true;
        }
    }
    data = defaultValue;
    SetString(key, BoolText(defaultValue));
    Save();
    return false;
}

// --- diagnostic log ---

void GameTool::Log(std::string_view text) {
    if (needDebugLogShow) mm::Log::Info(text);
}

void GameTool::LogWarning(std::string_view text) {
    if (needDebugLogShow) mm::Log::Warning(text);
}

void GameTool::LogError(const std::exception& e) {
    if (needDebugLogShow) mm::Log::Error(e.what());
}

void GameTool::LogError(std::string_view text) {
    mm::Log::Error(text);
}

void GameTool::LogDivider(int n) {
    // A negative count is raised to 0 first; cast directly to size_t it would become a huge
    // length.
    Log(std::string(static_cast<std::size_t>(std::max(0, n)), '-'));
}

// --- child lookup ---

Transform* GameTool::FindQuiet(const GameObject* parent, std::string_view name) {
    if (!parent) return nullptr;
    return SearchLevelThenSubtrees(parent, name);
}

Transform* GameTool::FindTheChild(const GameObject* parent, std::string_view name) {
    if (!parent) return nullptr;
    if (Transform* t = SearchLevelThenSubtrees(parent, name)) return t;
    Log("在" + parent->name() + "下未找到目标" + std::string(name));
    return nullptr;
}

Transform* GameTool::FindTheChild(const Transform* parent, std::string_view name) {
    return parent ? FindTheChild(parent->gameObject(), name) : nullptr;
}

void GameTool::AddChildToParent(GameObject* parent, GameObject* child) {
    if (!child) return;
    child->SetParent(parent, false);
    // Reset after re-parenting, so the zero position, identity rotation and unit scale are
    // relative to the new parent.
    child->transform()->SetLocalPositionAndRotation(glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    child->transform()->SetLocalScale(glm::vec3(1.0f));
}

GameObject* GameTool::CreateChildToParent(GameObject* parent, std::string name) {
    return GameObject::Create(std::move(name), parent);
}

// --- time ---

int64_t GameTool::GetCurrentUnixTimestamp() {
    // Falls back to the system clock while no engine exists, so timestamps can also be taken
    // outside its lifetime.
    if (Engine::Exists()) return Engine::Get().clock().UnixSeconds();
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::string GameTool::GetCurrentUnixTimestampString() {
    return std::to_string(GetCurrentUnixTimestamp());
}

// --- misc ---

void GameTool::ClearMemory() {
    for (auto& [id, fn] : ClearListeners())
        fn();
}

// Ids start at 1 and are not reused. The listener must not be empty, since calling an empty
// std::function throws, and whatever it captures must stay valid for later ClearMemory calls.
int GameTool::AddClearMemoryListener(std::function<void()> listener) {
    static int next = 1;
    ClearListeners().emplace(next, std::move(listener));
    return next++;
}

std::vector<std::string> GameTool::SplitString(std::string_view text, char c) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(c, start);
        if (at == std::string_view::npos) {
            // Also handles a trailing separator: for "a," the second pass starts at 2, the text's
            // length, where substr is still legal and yields the final empty part.
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

}  // namespace mm
