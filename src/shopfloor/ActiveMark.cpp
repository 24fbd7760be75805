/*
 * Turns the door sign and, with it, the shop. Both faces carry an item whose press callback leads
 * to SwitchActiveState, which passes the tutorial and clock gates, flips the visible face, raises
 * SwitchActive and saves the state. SetOpenState changes just onOpen and the faces, so restoring a
 * state through it raises no event, starts no day and saves nothing.
 */
#include "shopfloor/ActiveMark.h"

#include <string>

#include "data/E_TaskTriggerId.h"
#include "data/TimeMangaer.h"
#include "framework/AudioManager.h"
#include "framework/E_MessageType.h"
#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "framework/LocalizationManager.h"
#include "host/GameObject.h"
#include "platform/AnalyticsVocabulary.h"
#include "platform/KVItems.h"
#include "platform/TavroSdk.h"
#include "progression/TaskManager.h"
#include "shopfloor/BaseItem.h"
#include "shopfloor/E_ItemType.h"
#include "shopfloor/ShopManager.h"
#include "shopfloor/TutorialLink.h"

namespace mm {
namespace {

// A type mismatch in the dispatch is logged here, so it does not break off the press that asked
// for the tip.
void ShowTip(const char* key) {
    try {
        EventDispatcher::TriggerEvent(E_MessageType::ShowTips, std::string(key));
    } catch (const EventTypeMismatch& e) {
        GameTool::LogError(std::string_view(e.what()));
    }
}

}  // namespace

void ActiveMark::Init(GameObject* openFace, GameObject* closeFace) {
    // Without a clock both flags are false and neither turn is reported.
    const TimeMangaer* clock = TimeMangaer::Instance();
    const bool firstToday = clock && clock->FirstTimeEnterGameToday();
    firstTimeDoThis_Open = firstToday;
    firstTimeDoThis_Close = firstToday;
    openMark.Reset(openFace);
    closeMark.Reset(closeFace);
    outlines.clear();
    SetUpFace(openFace, OpenFaceNameKey);
    SetUpFace(closeFace, CloseFaceNameKey);
    if (openFace) openFace->SetActive(false);
    if (closeFace) closeFace->SetActive(true);
}

void ActiveMark::SetUpFace(GameObject* face, const char* nameKey) {
    if (!face) return;
    auto* item = face->AddComponent<BaseItem>();
    item->WahtType(E_ItemType::运营标志);
    item->SetLocalizedName(ItemNameTable, nameKey);
    item->AudioInit(SwitchSound, SoundMinDistance, SoundMaxDistance);
    // The callback resolves a handle at each press instead of keeping a raw pointer; if the sign
    // can no longer be reached, the press does nothing.
    const Handle<ActiveMark> self(this);
    item->OnPlayerControl.emplace_back([self] {
        if (ActiveMark* mark = self.Get()) mark->SwitchActiveState();
    });
    outlines.emplace_back(item);
}

void ActiveMark::SetOpenState(bool state) {
    onOpen = state;
    if (GameObject* open = openMark.Get()) open->SetActive(state);
    if (GameObject* close = closeMark.Get()) close->SetActive(!state);
}

void ActiveMark::TrackGameAction(const char* action) {
    const TimeMangaer* clock = TimeMangaer::Instance();
    TavroSdk::Instance().Track(analytics::event::Game,
                               KVItems{{analytics::key::game_action, std::string(action)},
                                       {analytics::key::game_day, clock ? clock->GameDay() : 0},
                                       {analytics::key::life_day, clock ? clock->PlayDays() : 0}},
                               EventLevel::Level_0);
}

void ActiveMark::SwitchActiveState() {
    if (TutorialLink::Running()) {
        const int step = TutorialLink::Step();
        // Steps up to 8 refuse the turn, and so does step 10. Step 9 passes both tests and reaches
        // the GoTo below, which moves the tutorial on to step 10.
        if (step <= Step_设置价格标签) {
            ShowTip(NotOpenYetTip);
            return;
        }
        if (step == Step_收银台) {
            ShowTip(NotCloseYetTip);
            return;
        }
    }
    // The current state is read from the open face itself, not from onOpen; without an open face
    // the shop counts as closed.
    const GameObject* open = openMark.Get();
    const bool isOpen = open && open->activeSelf();
    TimeMangaer* clock = TimeMangaer::Instance();
    // A day that has ended is not opened again (nor counted) until the next day begins.
    if (!isOpen && clock && !clock->CanOpenShop()) {
        ShowTip(TimeMangaer::NotOpeningTimeTip);
        return;
    }
    // Placed after the refusals, so a refused press neither advances the tutorial nor plays the
    // sound.
    if (TutorialLink::Running()) TutorialLink::GoTo(Step_收银台);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayFXAudio(SwitchSound);

    if (isOpen) {
        if (firstTimeDoThis_Close) {
            TrackGameAction(analytics::value::close);
            firstTimeDoThis_Close = false;
        }
        // The faces and onOpen already hold the new state when the event is raised; the opening
        // branch keeps the same order.
        SetOpenState(false);
        EventDispatcher::TriggerEvent(E_MessageType::SwitchActive, false);
    } else {
        if (firstTimeDoThis_Open) {
            TrackGameAction(analytics::value::open);
            firstTimeDoThis_Open = false;
        }
        SetOpenState(true);
        EventDispatcher::TriggerEvent(E_MessageType::SwitchActive, true);
        if (clock) clock->DayStart();
        TaskManager::UpdateTasksByTriggerID(E_TaskTriggerId::OpenTheDoor, 1);
    }
    // Reached after an actual turn, as each refusal returns earlier.
    GameTool::SetString(ShopManager::SAVE_STATE_DATA_KEY_NAME, GameTool::BoolText(onOpen));
}

}  // namespace mm
