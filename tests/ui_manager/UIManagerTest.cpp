/*
 * Drives the screen manager through registration, showing, hiding and returning, and checks the
 * result in its lists, the log, the events and the tracked reports. A test first adds screens,
 * then Boot builds the canvas, steps the registration routine to its end and clears the log; tests
 * of registration itself run those steps by hand to keep the log. ShownUIs holds what is visible,
 * while QueGroupBeforeUI holds the groups of screens that a show has hidden, the newest last.
 * ReturnBeforeUI brings that newest group back.
 */
#include <gtest/gtest.h>

#include "ui_manager/ScreenFixture.h"

namespace mm {
namespace {

using test::Groups;
using test::Ids;
using test::ScreenFixture;

// changes fills only after FollowStateChanges is called, so a test can make its opening shows
// first and record just the ones it is about.
class UIManagerTest : public ScreenFixture {
protected:
    // Records every OnUIStateChange as (shown, id).
    void FollowStateChanges() {
        EventDispatcher::AddListener(E_MessageType::OnUIStateChange, this, [this](bool shown, BaseUI* ui) {
            changes.emplace_back(shown, ui->UiID());
        });
    }
    std::vector<std::pair<bool, E_UiId>> changes;
};

// --- registration ---

TEST_F(UIManagerTest, RegistrationTakesOneScreenPerFrameAndLogsEach) {
    AddScreen("UI_Hud", test::HudSpec);
    AddScreen("UI_Shop", test::ShopSpec);
    AddScreen("UI_DailySettle", test::DailyCounterSpec);
    // Boot is not used here, because it would run registration to its end in one go and clear the
    // lines checked below.
    canvas = CreateCanvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_FALSE(canvas->activeSelf());
    manager->InitUIManager(canvas);
    lines.clear();

    // StartRoutine runs the routine up to its first wait at once, so the canvas is on and the
    // first screen registered before any Step.
    manager->StartRoutine(manager->LoadDataAsync());
    EXPECT_TRUE(canvas->activeSelf());
    // Normal panels are built (and collected) first: "NormalUIRoot" is the earlier sibling.
    EXPECT_EQ(manager->RegisteredUIs(), (Ids{E_UiId::Shop}));
    Step();
    // The list does not follow registration order: HUD came second but stands before Shop.
    EXPECT_EQ(manager->RegisteredUIs(), (Ids{E_UiId::HUD, E_UiId::Shop}));
    EXPECT_FALSE(manager->IsAllInit());
    Step();
    EXPECT_EQ(manager->RegisteredUIs(), (Ids{E_UiId::HUD, E_UiId::Shop, E_UiId::DailyCounter}));
    EXPECT_FALSE(manager->IsAllInit());
    // The last screen is in after two steps, yet one more frame passes before IsAllInit turns
    // true.
    Step();
    EXPECT_TRUE(manager->IsAllInit());

    std::vector<std::string> loading;
    for (const auto& [level, text] : lines)
        if (text.starts_with("UIManager：On Loading")) loading.push_back(text);
    EXPECT_EQ(loading,
              (std::vector<std::string>{
                  "UIManager：On Loading ======> Obj:【UI_Shop】ID:【Shop】位置：【普通窗口】",
                  "UIManager：On Loading ======> Obj:【UI_Hud】ID:【HUD】位置：【置顶】",
                  "UIManager：On Loading ======> Obj:【UI_DailySettle】ID:【DailyCounter】位置：【置顶】",
              }));
    EXPECT_TRUE(Logged("UI管理窗体加载初始化【加载场景异步执行】"));
    EXPECT_TRUE(Logged("UI控制：全部窗体加载完成，共3个窗体被读取"));
    EXPECT_TRUE(manager->ShownUIs().empty());
    EXPECT_TRUE(manager->QueGroupBeforeUI().empty());
    for (const E_UiId id : {E_UiId::HUD, E_UiId::Shop, E_UiId::DailyCounter}) {
        const test::TestScreen* screen = Screen(id);
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(screen->IsInit());
        EXPECT_EQ(screen->listenersAdded, 1);
        EXPECT_FALSE(screen->gameObject()->activeSelf());
        EXPECT_EQ(screen->hides, 0) << "registration deactivates, it does not hide";
    }
}

TEST_F(UIManagerTest, ScreensEndUnderTheirRootFillingIt) {
    AddScreen("UI_Hud", test::HudSpec);
    // Built under the wrong root: registration moves it.
    AddScreen("UI_Shop", test::ShopSpec, E_UIRootType::置顶);
    canvas = CreateCanvas();
    // Layout data that registration overrides.
    for (const char* name : {"UI_Hud", "UI_Shop"}) {
        // Any of these left in place would spoil the comparison with the canvas rectangle:
        // sizeDelta changes the size, anchoredPosition the place, and the scale of 2 doubles the
        // screen.
        auto* rect = GameTool::FindTheChild(canvas, name)->gameObject()->GetComponent<ui::RectTransform>();
        rect->SetSizeDelta({-300.0f, 120.0f});
        rect->SetAnchoredPosition({40.0f, -25.0f});
        rect->transform()->SetLocalScale(glm::vec3(2.0f));
    }
    manager->InitUIManager(canvas);
    manager->StartRoutine(manager->LoadDataAsync());
    Step(3);
    ASSERT_TRUE(manager->IsAllInit());

    const auto rootOf = [&](E_UiId id) { return manager->GetUI(id)->transform()->Parent(); };
    EXPECT_EQ(rootOf(E_UiId::HUD), manager->KeepAboveUIRoot());
    EXPECT_EQ(rootOf(E_UiId::Shop), manager->NormalUIRoot());

    const ui::Rect whole = canvas->GetComponent<ui::RectTransform>()->CanvasRect();
    // Guards against a match between two empty rectangles.
    EXPECT_GT(whole.width, 0.0f);
    for (const E_UiId id : {E_UiId::HUD, E_UiId::Shop}) {
        BaseUI* ui = manager->GetUI(id);
        // Switched on directly, since registration leaves screens inactive and ShowUI would bring
        // the show modes into play.
        ui->gameObject()->SetActive(true);
        const ui::Rect r = ui->gameObject()->GetComponent<ui::RectTransform>()->CanvasRect();
        EXPECT_FLOAT_EQ(r.x, whole.x) << UiIdName(id);
        EXPECT_FLOAT_EQ(r.y, whole.y) << UiIdName(id);
        EXPECT_FLOAT_EQ(r.width, whole.width) << UiIdName(id);
        EXPECT_FLOAT_EQ(r.height, whole.height) << UiIdName(id);
        EXPECT_EQ(ui->transform()->localScale(), glm::vec3(1.0f));
    }
}

TEST_F(UIManagerTest, ADuplicateIdLogsAnErrorAndTheLaterScreenWins) {
    AddScreen("UI_Shop.A", test::ShopSpec);
    AddScreen("UI_Shop.B", test::ShopSpec);
    Boot();
    // The error itself is checked in the next test, because Boot clears the log.
    EXPECT_EQ(manager->GetUI(E_UiId::Shop)->gameObject()->name(), "UI_Shop.B");
    manager->ShowUI(E_UiId::Shop);
    EXPECT_TRUE(manager->GetUI(E_UiId::Shop)->gameObject()->activeSelf());
    EXPECT_FALSE(GameTool::FindTheChild(canvas, "UI_Shop.A")->gameObject()->activeSelf());
}

TEST_F(UIManagerTest, ADuplicateIdIsReportedDuringRegistration) {
    AddScreen("UI_Shop.A", test::ShopSpec);
    AddScreen("UI_Shop.B", test::ShopSpec);
    canvas = CreateCanvas();
    manager->InitUIManager(canvas);
    manager->StartRoutine(manager->LoadDataAsync());
    Step(2);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"UIManager: Error, need add ui already be loaded"}));
    // Two screens were read but they share one id, so the count is 1.
    EXPECT_TRUE(Logged("UI控制：全部窗体加载完成，共1个窗体被读取"));
}

TEST_F(UIManagerTest, ACanvasWithoutRootsLogsBothErrors) {
    GameObject* bare = GameObject::Create("Bare.Canvas");
    GameObject::Create("Something", bare);
    manager->InitUIManager(bare);
    // The kept-on-top root is looked for first, and the lack of both roots does not stop the init
    // line from being logged.
    EXPECT_EQ(Errors(), (std::vector<std::string>{"未在所有子节点中找到KeepAboveUIRoot",
                                                  "未在所有子节点中找到NormalUIRoot"}));
    EXPECT_TRUE(Logged("UIManager: Init"));
}

// --- show modes and the group stack ---

TEST_F(UIManagerTest, ShopOverScreenControlHidesOnlyThePanelAndReturnBringsItBack) {
    AddGameScreens();
    Boot();
    manager->ShowUI(E_UiId::HUD);
    // ScreenControl hides other panels, but only the HUD is shown and it sits under the
    // kept-on-top root, so no group is pushed.
    manager->ShowUI(E_UiId::ScreenControl);
    EXPECT_TRUE(manager->QueGroupBeforeUI().empty()) << "nothing was hidden";
    FollowStateChanges();

    manager->ShowUI(E_UiId::Shop);
    EXPECT_EQ(manager->ShownUIs(), (Ids{E_UiId::HUD, E_UiId::Shop}));
    EXPECT_EQ(manager->QueGroupBeforeUI(), (Groups{{E_UiId::ScreenControl}}));
    EXPECT_EQ(changes,
              (std::vector<std::pair<bool, E_UiId>>{{false, E_UiId::ScreenControl}, {true, E_UiId::Shop}}));
    EXPECT_FALSE(Screen(E_UiId::ScreenControl)->gameObject()->activeSelf());
    EXPECT_EQ(Screen(E_UiId::ScreenControl)->saves, 1);
    EXPECT_TRUE(Logged("显示UI：Shop"));

    // The return hides Shop without pushing it; if it did push, repeated returns would swing
    // between the two panels and never reach the end of the stack.
    manager->ReturnBeforeUI();
    EXPECT_EQ(manager->ShownUIs(), (Ids{E_UiId::HUD, E_UiId::ScreenControl}));
    EXPECT_TRUE(manager->QueGroupBeforeUI().empty()) << "a return remembers nothing";
    EXPECT_TRUE(Screen(E_UiId::ScreenControl)->gameObject()->activeSelf());
    EXPECT_FALSE(Screen(E_UiId::Shop)->gameObject()->activeSelf());
}

TEST_F(UIManagerTest, CounterOverShopHidesShopAndRemembersIt) {
    AddGameScreens();
    Boot();
    manager->ShowUI(E_UiId::HUD);
    manager->ShowUI(E_UiId::Shop);
    manager->ShowUI(E_UiId::Counter);
    EXPECT_EQ(manager->ShownUIs(), (Ids{E_UiId::HUD, E_UiId::Counter}));
    // Shop's own show pushed nothing, as only the HUD was there, so the one group comes from
    // Counter.
    EXPECT_EQ(manager->QueGroupBeforeUI(), (Groups{{E_UiId::Shop}}));
}

TEST_F(UIManagerTest, AKeptOnTopScreenHidesNothingAndPushesNothing) {
    AddGameScreens();
    Boot();
    manager->ShowUI(E_UiId::HUD);
    manager->ShowUI(E_UiId::Shop);
    // LevelUp keeps the default mode "hide the others", which only normal panels act on.
    ASSERT_EQ(Screen(E_UiId::LevelUp)->GetUIType().showMode, E_ShowUIMode::隐藏其它);
    manager->ShowUI(E_UiId::LevelUp);
    EXPECT_EQ(manager->ShownUIs(), (Ids{E_UiId::HUD, E_UiId::Shop, E_UiId::LevelUp}));
    EXPECT_TRUE(manager->QueGroupBeforeUI().empty());
}

TEST_F(UIManagerTest, HideAllModeHidesTheKeptOnTopScreensToo) {
    AddScreen("UI_Hud", test::HudSpec);
    AddScreen("UI_ScreenControl", test::ScreenControlSpec);
    AddGenericScreen("UI_StorgUnlock", E_UiId::StorgUnlock,
                     UIType{E_ShowUIMode::隐藏全部, E_UIRootType::普通窗口});
    Boot();
    manager->ShowUI(E_UiId::HUD);
    manager->ShowUI(E_UiId::ScreenControl);
    manager->ShowUI(E_UiId::StorgUnlock);
    EXPECT_EQ(manager->ShownUIs(), (Ids{E_UiId::StorgUnlock}));
    // Both screens hidden by one show form one group, so a single return brings both back.
    EXPECT_EQ(manager->QueGroupBeforeUI(), (Groups{{E_UiId::HUD, E_UiId::ScreenControl}}));
    manager->ReturnBeforeUI();
    EXPECT_EQ(manager->ShownUIs(), (Ids{E_UiId::HUD, E_UiId::ScreenControl}));
}

TEST_F(UIManagerTest, SixPushesKeepFiveGroupsAndTheReturnsEndInTheFallback) {
    AddGameScreens();
    Boot();
    manager->ShowUI(E_UiId::HUD);
    manager->ShowUI(E_UiId::ScreenControl);
    // Each show hides the panel shown before it.
    const Ids panels{E_UiId::Shop,          E_UiId::Counter,
                     E_UiId::StorgUnlock,   E_UiId::CounterUpGradeUnlock,
                     E_UiId::ScreenControl, E_UiId::Shop};
    // Shop pushes {ScreenControl}, Counter {Shop}, StorgUnlock {Counter}, CounterUpGradeUnlock
    // {StorgUnlock} and ScreenControl {CounterUpGradeUnlock}. The stack is then full at five, so
    // the last show of Shop still hides ScreenControl, but its group is refused and the older ones
    // stay.
    for (const E_UiId id : panels)
        manager->ShowUI(id);
    EXPECT_EQ(manager->QueGroupBeforeUI(), (Groups{{E_UiId::ScreenControl},
                                                   {E_UiId::Shop},
                                                   {E_UiId::Counter},
                                                   {E_UiId::StorgUnlock},
                                                   {E_UiId::CounterUpGradeUnlock}}))
        << "the sixth group, {ScreenControl}, is lost";

    // Returns take groups from the back. The first leaves Shop for CounterUpGradeUnlock, not
    // ScreenControl, because that was the lost group.
    const Ids expectedPanel{E_UiId::CounterUpGradeUnlock, E_UiId::StorgUnlock, E_UiId::Counter, E_UiId::Shop,
                            E_UiId::ScreenControl};
    for (const E_UiId panel : expectedPanel) {
        lines.clear();
        manager->ReturnBeforeUI();
        EXPECT_EQ(manager->ShownUIs(), (Ids{E_UiId::HUD, panel}));
        EXPECT_FALSE(Logged("无可返回的UI,默认显示HUD界面"));
    }
    EXPECT_TRUE(manager->QueGroupBeforeUI().empty());
    // The fifth return already left these same two screens shown, so only the warning tells that
    // the fallback ran.
    manager->ReturnBeforeUI();
    EXPECT_EQ(manager->ShownUIs(), (Ids{E_UiId::HUD, E_UiId::ScreenControl}));
    EXPECT_TRUE(Logged(LogLevel::Warning, "无可返回的UI,默认显示HUD界面"));
}

TEST_F(UIManagerTest, ReturnOnAnEmptyStackShowsHudAndScreenControlWithTheWarning) {
    AddGameScreens();
    Boot();
    // Nothing has been shown yet, so both screens come from the fallback itself.
    manager->ReturnBeforeUI();
    EXPECT_EQ(manager->ShownUIs(), (Ids{E_UiId::HUD, E_UiId::ScreenControl}));
    EXPECT_TRUE(manager->QueGroupBeforeUI().empty());
    EXPECT_TRUE(Logged(LogLevel::Warning, "无可返回的UI,默认显示HUD界面"));
}

// --- single shows and hides ---

TEST_F(UIManagerTest, HidingAScreenThatIsNotShownOnlyLogs) {
    AddGameScreens();
    Boot();
    FollowStateChanges();
    manager->HideSingleUI(E_UiId::Shop);
    EXPECT_EQ(Screen(E_UiId::Shop)->hides, 0);
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(Logged("隐藏单个UI：Shop"));
    // Shop does report its shows and hides, so an empty list means that the ignored hide sent
    // nothing.
    EXPECT_TRUE(sdk->TrackedNamed("UI").empty());

    manager->ShowUI(E_UiId::Shop);
    manager->HideSingleUI(E_UiId::Shop);
    EXPECT_EQ(Screen(E_UiId::Shop)->hides, 1);
    EXPECT_TRUE(manager->ShownUIs().empty());
    EXPECT_TRUE(manager->QueGroupBeforeUI().empty()) << "a single hide remembers nothing";
}

TEST_F(UIManagerTest, ShowingAShownScreenDoesNothing) {
    AddGameScreens();
    Boot();
    manager->ShowUI(E_UiId::Shop);
    // Drops the lines of the first show, so that any line found afterwards comes from the second.
    lines.clear();
    manager->ShowUI(E_UiId::Shop);
    EXPECT_EQ(Screen(E_UiId::Shop)->shows, 1);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(sdk->TrackedNamed("UI").size(), 1u);
}

TEST_F(UIManagerTest, HideThisHidesThroughTheManagerAndStopsTheScreensRoutines) {
    AddGameScreens();
    Boot();
    manager->ShowUI(E_UiId::Counter);
    test::TestScreen* counter = Screen(E_UiId::Counter);
    // A wait of 100 seconds with no frame stepped cannot end by itself, so if the routine is over,
    // the hide stopped it.
    const auto wait = [&]() -> Routine { co_await WaitSeconds{100.0f}; };
    const RoutineHandle running = counter->StartRoutine(wait());
    ASSERT_TRUE(running.IsRunning());
    // IsShown and the log line below prove that the call went through the manager rather than just
    // switching the object off.
    counter->HideThis();
    EXPECT_FALSE(manager->IsShown(E_UiId::Counter));
    EXPECT_FALSE(running.IsRunning());
    EXPECT_EQ(counter->saves, 1);
    EXPECT_TRUE(Logged("隐藏单个UI：Counter"));
}

TEST_F(UIManagerTest, ShowingAnIdWithoutAScreenLogsAndChangesNothing) {
    AddGameScreens();
    Boot();
    manager->ShowUI(E_UiId::HUD);
    manager->ShowUI(E_UiId::Shop);
    manager->ShowUI(E_UiId::Share);
    // Share has no registered screen and SetUp cleared dicPath, so the path in the message is
    // empty. The show gives up before hiding anything: Shop stays and no group is pushed.
    EXPECT_EQ(Errors(),
              (std::vector<std::string>{"在路径下面加载不到窗体,请查看该路径下面是否有窗体Share的预制体"}));
    EXPECT_EQ(manager->ShownUIs(), (Ids{E_UiId::HUD, E_UiId::Shop}));
    EXPECT_TRUE(manager->QueGroupBeforeUI().empty());
}

TEST_F(UIManagerTest, AScreenOutsideTheCanvasIsLoadedFromItsPathAtItsFirstShow) {
    const std::string path = ResPath::UIPrefabs + "Test.Share";
    ContentRegistry::RegisterPrefab(path, [](GameObject* parent) {
        GameObject* screen = GameObject::Create("UI_Share", parent);
        screen->AddComponent<ui::RectTransform>()->SetSizeDelta({400.0f, 300.0f});
        screen->AddComponent<test::TestScreen>(
            test::ScreenSpec{E_UiId::Share, E_ShowUIMode::不处理, E_UIRootType::置顶, false});
        return screen;
    });
    GameDefine::dicPath[E_UiId::Share] = path;
    // This id has a path but no prefab behind it, for the failing show at the end.
    GameDefine::dicPath[E_UiId::Sidebar] = ResPath::UIPrefabs + "Missing";
    AddGameScreens();
    Boot();
    // The catalogue loaded by Boot already holds the prefab, so the show below still finds it.
    // Removing the entry here keeps it from outliving the test.
    ContentRegistry::UnregisterPrefab(path);

    manager->ShowUI(E_UiId::Share);
    test::TestScreen* share = Screen(E_UiId::Share);
    ASSERT_NE(share, nullptr);
    EXPECT_TRUE(manager->IsShown(E_UiId::Share));
    EXPECT_TRUE(share->IsInit());
    EXPECT_EQ(share->transform()->Parent(), manager->KeepAboveUIRoot());
    // The 400 x 300 sizeDelta set by the builder was reset so that the screen fills its root.
    EXPECT_EQ(share->gameObject()->GetComponent<ui::RectTransform>()->sizeDelta(), glm::vec2(0.0f));
    manager->HideSingleUI(E_UiId::Share);
    manager->ShowUI(E_UiId::Share);
    EXPECT_EQ(Screen(E_UiId::Share), share) << "created once";

    manager->ShowUI(E_UiId::Sidebar);
    ASSERT_FALSE(Errors().empty());
    EXPECT_EQ(Errors().back(),
              "在路径ItemPrefabs/UI/Missing下面加载不到窗体,请查看该路径下面是否有窗体Sidebar的预制体");
    EXPECT_FALSE(manager->IsShown(E_UiId::Sidebar));
}

// --- reports ---

TEST_F(UIManagerTest, ReportingScreensSendUIEventsWithTheDay) {
    AddGameScreens();
    Boot();
    manager->ShowUI(E_UiId::HUD);
    EXPECT_TRUE(sdk->TrackedNamed("UI").empty()) << "the HUD is not reported";

    manager->ShowUI(E_UiId::DailyCounter);
    auto events = sdk->TrackedNamed("UI");
    ASSERT_EQ(events.size(), 1u);
    // game_day and life_day come from SavedGameTime and SavedPlayDays, which SetUp stores before
    // it adds TimeMangaer.
    EXPECT_EQ(events[0].items.ToJsonString(),
              R"({"scene":"DailyCounter","ui_action":"show","game_day":3,"life_day":6})");

    manager->HideSingleUI(E_UiId::DailyCounter);
    events = sdk->TrackedNamed("UI");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].items.ToJsonString(),
              R"({"scene":"DailyCounter","ui_action":"hide","game_day":3,"life_day":6})");

    manager->HideSingleUI(E_UiId::HUD);
    // The HUD was shown, so this was a real hide, yet the count stays at 2 because its report flag
    // is off.
    EXPECT_EQ(sdk->TrackedNamed("UI").size(), 2u);
}

}  // namespace
}  // namespace mm
