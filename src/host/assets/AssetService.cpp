/*
 * Turns requests into queued tasks that Update runs until they report completion. A request method
 * creates the operation, queues a task that shares it and returns the handle at once; the task
 * later calls Succeed or Fail, which runs the caller's callbacks. Labels whose download finished
 * are remembered in present_, and both the size query and later downloads skip them. Scene loads
 * bypass this queue and go straight to the engine.
 */
#include "host/assets/AssetService.h"

#include <filesystem>
#include <unordered_set>

#include "host/DataPaths.h"
#include "host/Engine.h"
#include "host/Log.h"
#include "host/assets/ContentRegistry.h"
#include "host/audio/AudioSystem.h"

namespace mm {

AssetService& AssetService::Get() {
    Engine& engine = Engine::Get();
    // An existing service is returned before the audio system is touched, so that system is asked
    // for here only when the service is about to be created.
    if (AssetService* service = engine.FindSystem<AssetService>()) return *service;
    // Loading the catalogue loads sound clips through the audio system from inside this service's frame
    // step, where no system may be added: the audio system is made first.
    AudioSystem::Get();
    return engine.GetSystem<AssetService>();
}

// --- initialisation ---

AssetHandle<bool> AssetService::InitializeAsync() {
    auto op = std::make_shared<AssetOperation<bool>>();
    Queue([this, op] {
        std::error_code ec;
        const std::string folder = DataPaths::AssetFolder();
        if (!std::filesystem::is_directory(folder, ec)) {
            Log::Warning("assets: no asset folder " + folder);
            op->Fail("no asset folder " + folder);
            return true;
        }
        initialized_ = true;
        op->Succeed(true);
        return true;
    });
    return op;
}

// --- catalogues ---

AssetHandle<std::vector<std::string>> AssetService::CheckForCatalogUpdates() {
    auto op = std::make_shared<AssetOperation<std::vector<std::string>>>();
    Queue([op] {
        op->Succeed({});
        return true;
    });
    return op;
}

AssetHandle<std::vector<std::string>> AssetService::UpdateCatalogs(std::vector<std::string> catalogs) {
    auto op = std::make_shared<AssetOperation<std::vector<std::string>>>();
    // The lambda is mutable so that the names can be moved out of it; that happens once, because
    // the task answers true on its first run.
    Queue([op, catalogs = std::move(catalogs)]() mutable {
        op->Succeed(std::move(catalogs));
        return true;
    });
    return op;
}

// --- labelled content ---

bool AssetService::ListLabel(const std::string& label, std::vector<ContentDownload::File>& files,
                             std::string& error) const {
    if (label != PreloadLabel) {
        error = "unknown content label " + label;
        return false;
    }
    return ContentDownload::ListFolder(DataPaths::AssetFolder(), files, error);
}

AssetHandle<std::int64_t> AssetService::GetDownloadSizeAsync(std::vector<std::string> labels) {
    auto op = std::make_shared<AssetOperation<std::int64_t>>();
    Queue([this, op, labels = std::move(labels)] {
        std::unordered_set<std::string> counted;
        std::int64_t size = 0;
        for (const std::string& label : labels) {
            if (IsPresent(label)) continue;
            std::vector<ContentDownload::File> files;
            std::string error;
            if (!ListLabel(label, files, error)) {
                Log::Warning("assets: download size: " + error);
                op->Fail(error);
                return true;
            }
            // Naming "Preload" twice lists the same files twice; the set lets each path add its
            // size once, so a folder of 100 bytes gives 100 and not 200.
            for (const auto& f : files)
                if (counted.insert(f.path).second) size += static_cast<std::int64_t>(f.size);
        }
        op->Succeed(size);
        return true;
    });
    return op;
}

AssetHandle<bool> AssetService::DownloadDependenciesAsync(std::vector<std::string> labels) {
    auto op = std::make_shared<AssetOperation<bool>>();
    // The content is listed now and read from the next frame on.
    std::vector<ContentDownload::File> all;
    std::unordered_set<std::string> listed;
    std::string error;
    for (const std::string& label : labels) {
        if (IsPresent(label)) continue;
        std::vector<ContentDownload::File> files;
        if (!ListLabel(label, files, error)) break;
        for (auto& f : files)
            if (listed.insert(f.path).second) all.push_back(std::move(f));
    }
    // ListLabel fills error only when it fails, so an empty string here means that every label was
    // listed or already present. The failure is still queued, so the caller holds the handle
    // before it completes.
    if (!error.empty()) {
        Queue([op, error] {
            Log::Warning("assets: download: " + error);
            op->Fail(error);
            return true;
        });
        return op;
    }
    // The chunk size is fixed for this download here, whereas frameBudget_ is read again at each
    // step. With nothing left to fetch the list is empty and the first step answers Finished.
    auto download = std::make_shared<ContentDownload>(std::move(all), chunkBytes_);
    Queue([this, op, download, labels = std::move(labels)] {
        switch (download->Step(frameBudget_)) {
            case ContentDownload::Progress::Reading:
                op->SetPercent(download->Fraction());
                return false;
            case ContentDownload::Progress::Failed:
                Log::Warning("assets: download: " + download->error());
                op->Fail(download->error());
                return true;
            case ContentDownload::Progress::Finished:
                break;
        }
        // Labels become present only after the last file was read to its end; a failed download
        // adds none of them, so a new request starts from the first file again.
        present_.insert(labels.begin(), labels.end());
        op->Succeed(true);
        return true;
    });
    return op;
}

// --- assets ---

AssetHandle<std::shared_ptr<Asset>> AssetService::LoadAssetAsync(std::string key) {
    auto op = std::make_shared<AssetOperation<std::shared_ptr<Asset>>>();
    Queue([op, key = std::move(key)] {
        // A catalogue object wins over a prefab registered under the same key.
        std::shared_ptr<Asset> asset = ContentRegistry::MakeObject(key);
        if (!asset) asset = ContentRegistry::MakePrefab(key);
        if (!asset) {
            Log::Warning("assets: no asset under the key " + key);
            op->Fail("no asset under the key " + key);
            return true;
        }
        op->Succeed(std::move(asset));
        return true;
    });
    return op;
}

// --- scenes ---

SceneLoadHandle AssetService::LoadSceneAsync(const std::string& scene, LoadSceneMode mode,
                                             bool activateOnLoad, int priority) {
    if (mode != LoadSceneMode::Single) {
        Log::Error("assets: scenes load only as the single scene: " + scene);
        return {};
    }
    // The engine logs an unknown scene and answers nothing.
    return SceneLoadHandle(Engine::Get().LoadSceneAsync(scene, activateOnLoad, priority));
}

// --- frame ---

void AssetService::Queue(Task task) {
    pending_.push_back({Engine::Get().frameCount(), std::move(task)});
}

// A request made in frame 10 is kept untouched by an Update in frame 10, since the frame test
// comes before the task call, and first runs in frame 11. Unfinished tasks keep their order.
void AssetService::Update() {
    const long frame = Engine::Get().frameCount();
    std::vector<Pending> running;
    // The list is emptied before any task runs because a callback may make a new request, and
    // Queue would then grow the very vector being walked, invalidating its references.
    running.swap(pending_);
    std::vector<Pending> still;
    for (Pending& p : running) {
        // A request never completes in the frame it was made in.
        if (p.frame >= frame || !p.task()) still.push_back(std::move(p));
    }
    // Requests made during this pass (from completion callbacks) wait for the next frame.
    for (Pending& p : pending_)
        still.push_back(std::move(p));
    pending_ = std::move(still);
}

}  // namespace mm
