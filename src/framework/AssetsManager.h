#pragma once
// The game's access to the asset service (a component of the entry scene that survives scene changes).
// At start-up it initialises the service, checks for catalogue updates and fetches the labelled content
// ("Preload"), reporting to one listener (the start-up gate), then loads the catalogue "AllAssets". From
// then on every asset request is a lookup in that catalogue.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/AllAssets_SO.h"
#include "framework/IAssetSourceListener.h"
#include "host/Component.h"
#include "host/Object.h"
#include "host/Routine.h"
#include "host/assets/AssetCast.h"
#include "host/assets/AssetOperation.h"
#include "host/assets/SceneLoadHandle.h"

namespace mm {

class AssetsManager final : public Component {
public:
    // Priority of scene loads through the manager.
    static constexpr int SceneLoadPriority = 100;

    // The registered manager, or nullptr.
    static AssetsManager* Instance() { return instance_.Get(); }

    // The service has been initialised (set by the listener).
    bool IsAssetInit = false;
    // The catalogue object is loaded.
    bool IsAssetDownloadSuccess = false;

    // --- registration ---
    // A second manager destroys its own object; the first becomes Instance and survives scene changes.
    void Awake() override;
    void OnDestroy() override;

    // --- listener ---
    // Binds the four callbacks to listener (they are skipped once a listener object has been destroyed).
    void AddListener(IAssetSourceListener* listener);
    void ClearAllListener();

    // --- start-up ---
    // Starts the service's initialisation; InitSuccess follows when it completes, whatever its outcome.
    void Init();
    // Routine: checks for catalogue updates, then fetches the content of keys and of the updated
    // catalogues, reporting Downloading once per frame and then DownloadSuccess or DownloadError.
    Routine CheckAndDownload(std::vector<std::string> keys);
    // Loads "AllAssets"; once it is loaded, AllAssets() is filled and IsAssetDownloadSuccess set. The
    // request reports a failure to its holder (the flag stays false).
    AssetHandle<std::shared_ptr<Asset>> LoadAllAssets();
    bool isDownloading() const { return _isDownloading; }

    // --- lookups ---
    // The loaded catalogue, or nullptr before LoadAllAssets has completed.
    const AssetMap* AllAssets() const { return allAssets_ ? &allAssets_->assets : nullptr; }
    // The asset under path as a T (a sprite made from a texture when T is SpriteAsset), or nullptr.
    template <class T>
    std::shared_ptr<T> Load(const std::string& path) const {
        const AssetMap* assets = AllAssets();
        if (!assets) return nullptr;
        auto it = assets->find(path);
        if (it == assets->end()) return nullptr;
        return AssetCast<T>(it->second);
    }
    // Every asset whose key contains str, in catalogue order, as T; assets of other kinds are left out.
    template <class T>
    std::vector<std::shared_ptr<T>> LoadAll(const std::string& str) const {
        std::vector<std::shared_ptr<T>> found;
        const AssetMap* assets = AllAssets();
        if (!assets) return found;
        for (const auto& [key, asset] : *assets) {
            if (key.find(str) == std::string::npos) continue;
            if (std::shared_ptr<T> t = AssetCast<T>(asset)) found.push_back(std::move(t));
        }
        return found;
    }

    // --- scenes ---
    // The service's scene load with the given mode and activation flag, at SceneLoadPriority.
    SceneLoadHandle LoadSceneAsync(const std::string& scene, LoadSceneMode mode, bool active);

private:
    void DownloadSuccess();
    void DownloadError();

    bool _isDownloading = false;
    AssetHandle<bool> _downloadHandle;
    std::function<void()> _initSuccessAction;
    std::function<void()> _downloadSuccessAction;
    std::function<void()> _downloadFailureAction;
    std::function<void(float)> _downloadingAction;
    std::shared_ptr<AllAssets_SO> allAssets_;

    static inline Handle<AssetsManager> instance_;
};

}  // namespace mm
