#pragma once
// The engine's asset loading service (Engine::Get().GetSystem<AssetService>()): initialisation, catalogue
// update checks, the download size and the download of labelled content, asynchronous loads of named
// assets and scene loads. Every request completes in a later frame.
//
// Our content is local: there are never catalogue updates, and the label "Preload" is every file under the
// asset folder (DataPaths::AssetFolder()). Downloading it reads every file in full, in chunks within a time
// budget per frame, with the fraction bytes read / bytes listed as progress; a file that cannot be read
// fails the download. A label read completely once is present for the rest of the run (size 0).

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/System.h"
#include "host/assets/Asset.h"
#include "host/assets/AssetOperation.h"
#include "host/assets/ContentDownload.h"
#include "host/assets/SceneLoadHandle.h"

namespace mm {

class AssetService final : public System {
public:
    static constexpr const char* PreloadLabel = "Preload";
    static constexpr std::size_t DefaultChunkBytes = 256 * 1024;
    // Reading time per frame for downloads (a chunk is read in every frame, however small the budget).
    static constexpr double DefaultFrameBudgetSeconds = 0.004;

    // The running engine's asset service, created on first use.
    static AssetService& Get();

    // --- initialisation ---
    // Succeeds when the asset folder exists.
    AssetHandle<bool> InitializeAsync();
    bool initialized() const { return initialized_; }

    // --- catalogues ---
    // The names of the catalogues that have updates: always none, the catalogue is part of the build.
    AssetHandle<std::vector<std::string>> CheckForCatalogUpdates();
    // Updates the named catalogues; answers the names updated.
    AssetHandle<std::vector<std::string>> UpdateCatalogs(std::vector<std::string> catalogs);

    // --- labelled content ---
    // Bytes still to fetch for the labels' content (0 when all of it is present); fails for an unknown
    // label or content that cannot be listed.
    AssetHandle<std::int64_t> GetDownloadSizeAsync(std::vector<std::string> labels);
    // Fetches the content of all the labels (their union); progress through PercentComplete().
    AssetHandle<bool> DownloadDependenciesAsync(std::vector<std::string> labels);
    // True once the label's content was fetched completely in this run.
    bool IsPresent(const std::string& label) const { return present_.count(label) > 0; }
    void SetChunkBytes(std::size_t bytes) { chunkBytes_ = bytes; }
    void SetFrameBudgetSeconds(double seconds) { frameBudget_ = seconds; }

    // --- assets ---
    // A named catalogue object (ContentRegistry::RegisterObject) or a registered prefab.
    AssetHandle<std::shared_ptr<Asset>> LoadAssetAsync(std::string key);

    // --- scenes ---
    // The engine's asynchronous scene load; with activateOnLoad false the loaded scene waits for
    // SceneLoadHandle::Activate. An invalid handle (logged) for an unknown scene or an additive load.
    SceneLoadHandle LoadSceneAsync(const std::string& scene, LoadSceneMode mode, bool activateOnLoad,
                                   int priority);

    // --- frame ---
    // Moves the pending requests on.
    void Update() override;

private:
    // A pending request; answers true once it has completed.
    using Task = std::function<bool()>;

    struct Pending {
        long frame;  // the frame of the request; the task runs from the next frame on
        Task task;
    };

    void Queue(Task task);
    // The files of a label; false with the reason in error for an unknown label or unlistable content.
    bool ListLabel(const std::string& label, std::vector<ContentDownload::File>& files,
                   std::string& error) const;

    std::vector<Pending> pending_;
    std::set<std::string> present_;
    std::size_t chunkBytes_ = DefaultChunkBytes;
    double frameBudget_ = DefaultFrameBudgetSeconds;
    bool initialized_ = false;
};

}  // namespace mm
