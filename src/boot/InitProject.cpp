/*
 * Takes the game from the entry scene's first object to a full set of managers. Start reaches Boot
 * at once or through a localisation callback, and Boot hands over to a routine that waits for the
 * gate. That routine instantiates the canvas before it makes the host, so a failed canvas ends the
 * boot with a logged error and no managers.
 */
#include "boot/InitProject.h"

#include <string>

#include "boot/LoadManagerDateAsync.h"
#include "customers/SettlementManager.h"
#include "data/ItemData.h"
#include "data/OldDataController.h"
#include "data/TimeMangaer.h"
#include "framework/AssetsManager.h"
#include "framework/AudioManager.h"
#include "framework/ComponentSingleton.h"
#include "framework/GameTool.h"
#include "framework/LocalizationManager.h"
#include "framework/ResPath.h"
#include "framework/ResourcesManager.h"
#include "framework/RoutineController.h"
#include "framework/TavroInit.h"
#include "framework/UIManager.h"
#include "host/Engine.h"
#include "host/assets/PrefabAsset.h"
#include "host/l10n/LocalizationSystem.h"
#include "platform/RemoteController.h"
#include "progression/TutorialManager.h"
#include "shopfloor/BoxManager.h"
#include "shopfloor/GoodsDeliveryManager.h"

namespace mm {

// --- lifecycle ---

void InitProject::Awake() {
    if (GameObject* start = startObj.Get()) start->SetActive(true);
    GameTool::needDebugLogShow = true;
}

void InitProject::Start() {
    l10n::LocalizationSystem& localisation = l10n::LocalizationSystem::Get();
    if (!localisation.AvailableLocales().empty()) {
        Boot();
        return;
    }
    // The callback may run after this component is gone, so it holds a handle and does nothing
    // once that reads null.
    const Handle<InitProject> self(this);
    localisation.WhenInitialized([self] {
        if (InitProject* boot = self.Get()) boot->Boot();
    });
}

// --- boot ---

void InitProject::Boot() {
    // Old data is handled before the routine starts, so no manager of the host has been created
    // yet.
    OldDataController::StartHandleOldData();
    Engine::Get().SetTargetFrameRate(TargetFrameRate);
    StartRoutine(CreateManagersWhenGateOpens());
}

Routine InitProject::CreateManagersWhenGateOpens() {
    co_await WaitUntil{[] { return TavroInit::IsStartupGateOpen(); }};

    const std::string canvasPath = ResPath::UIPrefabs + MainCanvasName;
    const std::shared_ptr<PrefabAsset> canvasAsset = AssetsManager::Instance()->Load<PrefabAsset>(canvasPath);
    if (!canvasAsset) {
        GameTool::LogError("非法：未指定全局Canvas（" + gameObject()->name() + "）");
        co_return;
    }
    GameObject* canvas = canvasAsset->Instantiate(nullptr);
    if (!canvas) {
        GameTool::LogError("非法：未指定全局Canvas（" + gameObject()->name() + "）");
        co_return;
    }
    _MainCanvas.Reset(canvas);

    GameObject* host = GameObject::Create(SingletonHostName);
    // The host, and the canvas further down, are kept across scene loads; otherwise managers and
    // screens would go with the entry scene.
    GameObject::DontDestroyOnLoad(host);
    AttachManagers(host);

    // These lookups follow AttachManagers, which is what creates both managers; a null instance
    // only skips its own initialisation.
    if (AudioManager* audio = AudioManager::Instance()) audio->InitAudioManager();
    // An active canvas is only warned about; the boot carries on.
    if (canvas->activeSelf()) GameTool::LogWarning("Canvas状态是打开的，这会增加启动消耗");
    if (UIManager* screens = UIManager::Instance()) screens->InitUIManager(canvas);

    ItemData::InitItem();
    GameObject::DontDestroyOnLoad(canvas);
}

void InitProject::AttachManagers(GameObject* host) {
    // The order is the contract: creation side effects happen in it, and the managers with data for the
    // loading scene are loaded in it. The managers of features not yet in the game keep their places.
    host->AddComponent<RoutineController>();    // 1
    host->AddComponent<LocalizationManager>();  // 2
    host->AddComponent<TutorialManager>();      // 3
    host->AddComponent<TimeMangaer>();           // 4
    host->AddComponent<ResourcesManager>();      // 5
    host->AddComponent<AudioManager>();          // 6  loading step 1
    // The loader has to sit on this same host, because it searches its own object for managers to
    // load. It searches when OnManagerLoad runs, so those attached after it are found too.
    host->AddComponent<LoadManagerDateAsync>();  // 7
    host->AddComponent<BoxManager>();            // 8  loading step 2
    host->AddComponent<SettlementManager>();     // 9
    host->AddComponent<GoodsDeliveryManager>();  // 10 loading step 3
    host->AddComponent<UIManager>();             // 11 loading step 4
    host->AddComponent<RemoteController>();      // 12 loading step 5
}

}  // namespace mm
