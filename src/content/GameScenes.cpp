#include "content/GameScenes.h"

#include "content/DailySettleScreen.h"
#include "content/BoxModels.h"
#include "content/CheckoutModels.h"
#include "content/CounterScreen.h"
#include "content/EntryScene.h"
#include "content/HudScreen.h"
#include "content/LevelUpScreen.h"
#include "content/LoadingScene.h"
#include "content/MainCanvas.h"
#include "content/ProductModels.h"
#include "content/RackModels.h"
#include "content/SetValueScreen.h"
#include "content/ScreenControlScreen.h"
#include "content/ShopBuilding.h"
#include "content/ShopScene.h"
#include "host/Engine.h"

namespace mm::content {

void GameScenes::Register(Engine& engine) {
    MainCanvas::Register();
    HudScreen::Register();
    LevelUpScreen::Register();
    DailySettleScreen::Register();
    ScreenControlScreen::Register();
    ShopBuilding::Register();
    ProductModels::Register();
    BoxModels::Register();
    RackModels::Register();
    SetValueScreen::Register();
    CheckoutModels::Register();
    CounterScreen::Register();
    EntryScene::Register(engine);
    LoadingScene::Register(engine);
    ShopScene::Register(engine);
}

bool GameScenes::Boot(Engine& engine) {
    return engine.LoadScene(EntryScene::Name);
}

}  // namespace mm::content
