#pragma once
// The start-up gate, on the entry scene (it survives scene changes). It initialises the platform services
// and logs in, retrying every 3 seconds until both succeed, and has the asset manager initialise the asset
// service, fetch the "Preload" content and load the catalogue, showing the progress on the entry screen's
// status line and bar. The gate is open once the user is logged in and the catalogue is loaded.

#include <memory>
#include <string>

#include "framework/IAssetSourceListener.h"
#include "host/Component.h"
#include "host/Object.h"
#include "host/Routine.h"
#include "host/assets/Asset.h"
#include "host/assets/AssetOperation.h"

namespace mm {

namespace ui {
class Image;
class Text;
}  // namespace ui

class TavroInit final : public Component, public IAssetSourceListener {
public:
    // Seconds between two attempts at the platform initialisation.
    static constexpr float SdkRetrySeconds = 3.0f;
    // The content fetched before the catalogue is loaded.
    static constexpr const char* PreloadKey = "Preload";

    // --- status texts ---
    // Entries of the game's string table in the selected locale; the text after each is shown when the
    // table lacks the entry.
    static constexpr const char* FetchStartKey = "ui.开始.获取资源";
    static constexpr const char* FetchStartText = "开始获取资源";
    static constexpr const char* FetchingKey = "ui.开始.获取资源中";
    static constexpr const char* FetchingText = "获取资源中...";
    static constexpr const char* FetchSuccessKey = "ui.开始.获取资源成功";
    static constexpr const char* FetchSuccessText = "获取资源成功，正在加载资源中...";
    static constexpr const char* FetchFailedKey = "ui.开始.获取资源失败";
    static constexpr const char* FetchFailedText = "获取资源失败，请尝试重新进入游戏";
    // The status text of `key` in the selected locale, else `fallback`.
    static std::string StatusText(const char* key, const char* fallback);

    // The gate of this run, or nullptr.
    static TavroInit* Instance() { return instance_.Get(); }
    // The start-up gate: the user is logged in, and the asset service is initialised and the catalogue
    // loaded.
    static bool IsStartupGateOpen();

    // True once the platform services are initialised and the user is logged in.
    bool IsSdkInit = false;
    // The status line and the download bar (an image's fill fraction); both optional.
    Handle<ui::Text> txt_Value;
    Handle<ui::Image> progressSlider;

    // --- lifecycle ---
    // The first gate of a run starts the platform initialisation and the asset preparation; a second does
    // nothing.
    void Awake() override;
    void OnDestroy() override;

    // --- asset service reports ---
    void InitSuccess() override;
    void DownloadSuccess() override;
    void DownloadError() override;
    void Downloading(float percent) override;

    // The pending retry of the platform initialisation (not running when none is pending).
    const RoutineHandle& retryRoutine() const { return retryRoutine_; }

private:
    void InitSdk();
    void Login();
    void RetrySdk();
    Routine WaitAndRetrySdk();
    Routine PrepareAssets();
    bool HasBothWidgets() const;
    void SetStatusText(const char* key, const char* fallback) const;

    RoutineHandle retryRoutine_;
    AssetHandle<std::shared_ptr<Asset>> allAssetsLoad_;

    static inline Handle<TavroInit> instance_;
};

}  // namespace mm
