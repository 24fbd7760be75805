/*
 * Fills the registries with the game's screens, models and scenes in one pass, and starts the game
 * by asking the engine to load the entry scene, which has to be registered by then.
 */
#include "content/GameScenes.h"

#include "content/AchiMissionScreen.h"
#include "content/BoxModels.h"
#include "content/BoxRewardScreen.h"
#include "content/CheckoutModels.h"
#include "content/ComputerPages.h"
#include "content/CounterScreen.h"
#include "content/DailySettleScreen.h"
#include "content/DebugConsoleScreen.h"
#include "content/EntryScene.h"
#include "content/HireWorkerScreen.h"
#include "content/HudScreen.h"
#include "content/LevelUpScreen.h"
#include "content/LoadingScene.h"
#include "content/MainCanvas.h"
#include "content/MinorScreens.h"
#include "content/NoticeScreens.h"
#include "content/ProductModels.h"
#include "content/RackModels.h"
#include "content/ScreenControlScreen.h"
#include "content/SetValueScreen.h"
#include "content/SettingScreen.h"
#include "content/ShopBuilding.h"
#include "content/ShopScene.h"
#include "content/ShopScreen.h"
#include "content/TutorialArrow.h"
#include "content/TutorialScreen.h"
#include "host/Engine.h"

namespace mm::content {

// Everything goes in before the first scene is loaded, so a new screen or model gets its line
// here. Those calls take no argument; the scenes come last, with the engine they belong to.
void GameScenes::Register(Engine& engine) {
    MainCanvas::Register();
    HudScreen::Register();
    LevelUpScreen::Register();
    DailySettleScreen::Register();
    AchiMissionScreen::Register();
    BoxRewardScreen::Register();
    ScreenControlScreen::Register();
    ShopBuilding::Register();
    ProductModels::Register();
    BoxModels::Register();
    RackModels::Register();
    SetValueScreen::Register();
    NoticeScreens::Register();
    SettingScreen::Register();
    DebugConsoleScreen::Register();
    MinorScreens::Register();
    ShopScreen::Register();
    ComputerPages::Register();
    CheckoutModels::Register();
    CounterScreen::Register();
    HireWorkerScreen::Register();
    TutorialScreen::Register();
    TutorialArrow::Register();
    EntryScene::Register(engine);
    LoadingScene::Register(engine);
    ShopScene::Register(engine);
}

// Needs Register to have run on the same engine, since the entry scene is asked for by name.
// Returns what LoadScene returns.
bool GameScenes::Boot(Engine& engine) {
    return engine.LoadScene(EntryScene::Name);
}

}  // namespace mm::content
