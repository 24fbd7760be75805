/*
 * Brings the game's assets up through one manager that survives scene changes. Init starts the
 * asset service, CheckAndDownload updates catalogues and fetches what is missing, and
 * LoadAllAssets stores the catalogue object. Progress and outcomes of the first two reach a single
 * listener through four stored actions. Requests finish later, so their callbacks hold a Handle to
 * the manager and do nothing once it is gone. The download callback and the progress loop share
 * _isDownloading, and clearing it ends the loop.
 */
#include "framework/AssetsManager.h"

#include <algorithm>
#include <sstream>

#include "framework/GameTool.h"
#include "host/Engine.h"
#include "host/GameObject.h"
#include "host/StartupStatus.h"
#include "host/assets/AssetService.h"

namespace mm {

// --- registration ---

void AssetsManager::Awake() {
    // A second manager destroys its own object and leaves before registering, so the first one
    // stays the instance.
    if (AssetsManager* other = instance_.Get(); other && other != this) {
        GameObject::Destroy(gameObject());
        return;
    }
    instance_.Reset(this);
    AllAssets_SO::Register();
    GameObject::DontDestroyOnLoad(gameObject());
}

void AssetsManager::OnDestroy() {
    ClearAllListener();
    // A duplicate being destroyed also comes through here; the check keeps it from unregistering
    // the real instance.
    if (instance_.Get() == this) instance_.Reset();
}

// --- listener ---

void AssetsManager::AddListener(IAssetSourceListener* listener) {
    if (!listener) {
        ClearAllListener();
        return;
    }
    // A listener that is a scene object may be destroyed before the service answers.
    std::weak_ptr<char> life;
    // An empty weak_ptr counts as expired, so this flag tells a listener that is no Object from a
    // destroyed one. Such an untracked listener must stay valid until it is replaced or cleared.
    bool watched = false;
    if (auto* object = dynamic_cast<Object*>(listener)) {
        life = object->lifeToken();
        watched = true;
    }
    auto alive = [life, watched] { return !watched || !life.expired(); };
    _initSuccessAction = [listener, alive] {
        if (alive()) listener->InitSuccess();
    };
    _downloadSuccessAction = [listener, alive] {
        if (alive()) listener->DownloadSuccess();
    };
    _downloadFailureAction = [listener, alive] {
        if (alive()) listener->DownloadError();
    };
    _downloadingAction = [listener, alive](float percent) {
        if (alive()) listener->Downloading(percent);
    };
}

void AssetsManager::ClearAllListener() {
    _initSuccessAction = nullptr;
    _downloadSuccessAction = nullptr;
    _downloadFailureAction = nullptr;
    _downloadingAction = nullptr;
}

// --- start-up ---

void AssetsManager::Init() {
    // Resetting the flag and the handle also ends a progress loop still running from an earlier
    // CheckAndDownload.
    _isDownloading = false;
    _downloadHandle.reset();
    IsAssetInit = false;
    IsAssetDownloadSuccess = false;
    const Handle<AssetsManager> self(this);
    AssetService::Get().InitializeAsync()->OnCompleted([self](const AssetOperation<bool>&) {
        AssetsManager* manager = self.Get();
        if (manager && manager->_initSuccessAction) manager->_initSuccessAction();
    });
}

// The keys are taken by value because the coroutine still reads them after suspending, when the
// caller's vector may be gone. A failed catalogue check or update is only logged, and the given
// keys are still processed; a failed size request or download reaches the listener as an error.
Routine AssetsManager::CheckAndDownload(std::vector<std::string> keys) {
    // The routine may run on another component; it ends quietly if this manager goes away meanwhile.
    const Handle<AssetsManager> self(this);
    AssetService& service = AssetService::Get();
    std::vector<std::string> downloadKeys;
    auto addKey = [&downloadKeys](const std::string& key) {
        // Keeps the first occurrence, so a key that is also the name of an updated catalogue is
        // requested once.
        if (std::find(downloadKeys.begin(), downloadKeys.end(), key) == downloadKeys.end())
            downloadKeys.push_back(key);
    };

    // The waits look at the requests through plain pointers (the handles keep them alive): g++ 12 destroys
    // a closure made inside a co_await expression twice, which a closure holding a shared_ptr does not
    // survive.
    AssetHandle<std::vector<std::string>> check = service.CheckForCatalogUpdates();
    co_await WaitUntil{[op = check.get()] { return op->IsDone(); }};
    // The manager may have been destroyed during the wait, so this test follows each request
    // before any member is used.
    if (!self) co_return;
    if (!check->Succeeded()) {
        GameTool::LogError("检测更新失败");
    } else if (!check->result().empty()) {
        AssetHandle<std::vector<std::string>> update = service.UpdateCatalogs(check->result());
        co_await WaitUntil{[op = update.get()] { return op->IsDone(); }};
        if (!self) co_return;
        if (update->Succeeded()) {
            for (const std::string& name : check->result())
                addKey(name);
        } else {
            GameTool::LogError("更新资源目录失败");
        }
        update.reset();
    }

    for (const std::string& key : keys)
        addKey(key);
    for (const std::string& key : downloadKeys)
        GameTool::Log("预加载:" + key);
    check.reset();

    AssetHandle<std::int64_t> size = service.GetDownloadSizeAsync(downloadKeys);
    co_await WaitUntil{[op = size.get()] { return op->IsDone(); }};
    if (!self) co_return;
    if (!size->Succeeded()) {
        DownloadError();
        co_return;
    }
    // Nothing to fetch counts as success; the listener then gets DownloadSuccess without any
    // progress call.
    if (size->result() <= 0) {
        DownloadSuccess();
        co_return;
    }

    _downloadHandle = service.DownloadDependenciesAsync(downloadKeys);
    // Set before the callback is attached. Were it set afterwards, a callback running at once
    // would have its false overwritten and the loop below would not stop.
    _isDownloading = true;
    _downloadHandle->OnCompleted([self](const AssetOperation<bool>& done) {
        AssetsManager* manager = self.Get();
        if (!manager) return;
        if (done.Succeeded()) {
            manager->DownloadSuccess();
        } else {
            manager->DownloadError();
        }
    });
    // self is tested first because the other two conditions read members of this manager. The loop
    // only reports progress once a frame; the callback above reports the outcome.
    while (self && _isDownloading && _downloadHandle) {
        if (_downloadingAction) _downloadingAction(_downloadHandle->PercentComplete());
        co_await WaitFrame{};
    }
}

void AssetsManager::DownloadSuccess() {
    GameTool::Log("下载成功");
    // Cleared before the listener is told, so the listener already sees the download as finished.
    _isDownloading = false;
    if (_downloadSuccessAction) _downloadSuccessAction();
}

void AssetsManager::DownloadError() {
    GameTool::LogError("下载失败");
    _isDownloading = false;
    if (_downloadFailureAction) _downloadFailureAction();
}

// The returned handle lets the caller wait for the load, while the callback stores the result in
// the manager. Both failures go to StartupStatus, not to the listener.
AssetHandle<std::shared_ptr<Asset>> AssetsManager::LoadAllAssets() {
    const double started = Engine::Get().realtimeSinceStartup();
    AssetHandle<std::shared_ptr<Asset>> load = AssetService::Get().LoadAssetAsync(AllAssets_SO::AssetName);
    const Handle<AssetsManager> self(this);
    load->OnCompleted([self, started](const AssetOperation<std::shared_ptr<Asset>>& done) {
        AssetsManager* manager = self.Get();
        if (!manager) return;
        if (!done.Succeeded()) {
            StartupStatus::Fail("the asset catalogue " + std::string(AllAssets_SO::AssetName) +
                                " cannot be loaded");
            return;
        }
        // The service returns a plain Asset, so the cast confirms the type before allAssets_ is
        // replaced.
        auto catalogue = std::dynamic_pointer_cast<AllAssets_SO>(done.result());
        if (!catalogue) {
            GameTool::LogError("AllAssets不是资源目录");
            StartupStatus::Fail("the asset catalogue " + std::string(AllAssets_SO::AssetName) +
                                " is no catalogue");
            return;
        }
        manager->allAssets_ = std::move(catalogue);
        std::ostringstream line;
        line << "加载AllAssets花费时间:" << Engine::Get().realtimeSinceStartup() - started
             << ", AllAssets.Count" << manager->allAssets_->assets.size();
        GameTool::Log(line.str());
        // The flag is raised here, after the catalogue is stored, and not in DownloadSuccess; Init
        // lowers it again.
        if (AssetsManager* instance = Instance()) instance->IsAssetDownloadSuccess = true;
    });
    return load;
}

// --- scenes ---

SceneLoadHandle AssetsManager::LoadSceneAsync(const std::string& scene, LoadSceneMode mode, bool active) {
    return AssetService::Get().LoadSceneAsync(scene, mode, active, SceneLoadPriority);
}

}  // namespace mm
