/*
 * Gives a random product for a watched video and parades display models while idle. Both kinds of
 * press lead to AskForGift, which sets onGiven and starts the video; a full watch goes on to
 * OnVideoWatched, which draws and queues the product, while an early close only clears the flag.
 * onGiven thus blocks further presses and also holds the showcase before its next model. The
 * showcase and the look methods share onShowAni and aniHasPlay. The display models must be listed
 * before Start, which runs the showcase only for a non-empty list.
 */
#include "shopfloor/FreeGiftBox.h"

#include "data/E_GoodsType.h"
#include "data/ItemData.h"
#include "framework/E_MessageType.h"
#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "framework/LocalizationManager.h"
#include "host/GameObject.h"
#include "host/Random.h"
#include "host/Transform.h"
#include "host/anim/Animation.h"
#include "host/render/MeshRenderer.h"
#include "host/render/Outline.h"
#include "host/ui/Text.h"
#include "platform/AnalyticsVocabulary.h"
#include "platform/KVItems.h"
#include "platform/TavroSdk.h"
#include "shopfloor/GoodsDeliveryManager.h"

namespace mm {
namespace {

constexpr glm::vec4 OutlineBlue{0.0f, 0.0f, 1.0f, 1.0f};
constexpr float OutlineWidth = 2.0f;

// A payload type mismatch ends as a log line, so the caller's later steps, such as clearing
// onGiven, still run.
void ShowTip(const char* key) {
    try {
        EventDispatcher::TriggerEvent(E_MessageType::ShowTips, std::string(key));
    } catch (const EventTypeMismatch& e) {
        GameTool::LogError(std::string_view(e.what()));
    }
}

void CollectMeshes(GameObject* g, std::vector<GameObject*>& out) {
    // Hidden helper meshes (a model's measuring bounds) get no outline.
    if (const render::MeshRenderer* mesh = g->GetComponent<render::MeshRenderer>(); mesh && mesh->enabled())
        out.push_back(g);
    Transform* t = g->transform();
    for (int i = 0; i < t->ChildCount(); ++i)
        CollectMeshes(t->GetChild(i)->gameObject(), out);
}

}  // namespace

int FreeGiftBox::DrawRandomProduct() {
    const int count = ItemData::ItemCount();
    bool anyProduct = false;
    // This pass only establishes that some product exists; without it the drawing loop below would
    // never end on a table that has none.
    for (int id = 0; id < count && !anyProduct; ++id) {
        E_GoodsType type = E_GoodsType::Null;
        anyProduct = ItemData::ReadType(id, type) && IsGoods(type);
    }
    if (!anyProduct) return -1;
    // Redrawing until a product comes up keeps the odds equal: with products at ids 2, 5 and 7,
    // each has one chance in three, whatever lies between them.
    for (;;) {
        const int id = Random::Range(0, count);
        E_GoodsType type = E_GoodsType::Null;
        if (ItemData::ReadType(id, type) && IsGoods(type)) return id;
    }
}

// --- creation ---

void FreeGiftBox::Awake() {
    WahtType(E_ItemType::礼物箱子);
    defaultOutLineColor = OutlineBlue;
    SetLocalizedName(ItemNameTable, NameKey);
    labelName.Reset(GameTool::TryFindTheChildComponent<ui::Text>(gameObject(), LabelName));
    if (ui::Text* label = labelName.Get()) label->SetText(ItemData::ReadLocalizationString(LabelKey));
    BaseItem::Awake();
}

void FreeGiftBox::HightInit(Transform* /*meshTransform*/) {
    // LightUp calls this too when no outlines exist yet, so the flag keeps the list from being
    // built twice.
    if (lightHasInit) return;
    lightHasInit = true;
    outLines.clear();
    std::vector<GameObject*> meshes;
    CollectMeshes(gameObject(), meshes);
    for (GameObject* mesh : meshes) {
        auto* outline = mesh->GetOrAddComponent<render::Outline>();
        outline->SetColor(OutlineBlue);
        outline->SetWidth(OutlineWidth);
        // CollectMeshes has already walked the descendants, so each outline covers its own mesh
        // alone.
        outline->SetIncludeChildren(false);
        outline->SetOn(false);
        outLines.emplace_back(outline);
    }
}

void FreeGiftBox::Start() {
    if (!allNeedShowModle.empty()) StartRoutine(Showcase());
}

// --- showcase and look ---

Routine FreeGiftBox::Showcase() {
    onShowIndex = -1;
    for (;;) {
        // The model on show stays visible while a gift is being handled.
        while (onGiven)
            co_await WaitFrame{};
        for (const Handle<GameObject>& model : allNeedShowModle)
            if (GameObject* g = model.Get()) g->SetActive(false);
        // A new model has not yet been played for a look, so LightUp may play its clip again.
        aniHasPlay = false;
        // Starts from -1, so the first model is index 0; with three models, index 2 is followed by
        // (2 + 1) % 3 = 0. The list must not be empty here, which Start ensures.
        onShowIndex = (onShowIndex + 1) % static_cast<int>(allNeedShowModle.size());
        if (GameObject* shown = allNeedShowModle[static_cast<std::size_t>(onShowIndex)].Get()) {
            shown->SetActive(true);
            Animation* animation = shown->GetComponent<Animation>();
            onShowAni.Reset(animation);
            if (animation && animation->HasClip(ShowClipName)) animation->Play(ShowClipName);
        }
        co_await WaitSeconds{ShowSeconds};
        co_await WaitFrame{};
    }
}

void FreeGiftBox::LightUp() {
    if (!lightHasInit) HightInit(nullptr);
    Animation* animation = onShowAni.Get();
    // aniHasPlay stops repeated calls during one look from restarting the clip; LightDown clears
    // it for the next look.
    if (!allNeedShowModle.empty() && !aniHasPlay && animation && animation->HasClip(ShowClipName)) {
        animation->Play(ShowClipName);
        aniHasPlay = true;
    }
    for (const Handle<render::Outline>& h : outLines)
        if (render::Outline* outline = h.Get()) outline->SetOn(true);
}

void FreeGiftBox::LightDown() {
    aniHasPlay = false;
    for (const Handle<render::Outline>& h : outLines)
        if (render::Outline* outline = h.Get()) outline->SetOn(false);
}

void FreeGiftBox::SetName(const std::string& str) {
    // The label keeps its own localized text whatever name is passed; only myName takes the new
    // one.
    if (ui::Text* label = labelName.Get()) label->SetText(ItemData::ReadLocalizationString(LabelKey));
    myName = str;
}

// --- the gift ---

void FreeGiftBox::OnHandleByPlayer(PBehaviour* /*player*/) {
    AskForGift();
}

void FreeGiftBox::OnHandleByPlayerLongPress() {
    AskForGift();
}

void FreeGiftBox::AskForGift() {
    if (onGiven) return;
    TavroSdk& sdk = TavroSdk::Instance();
    // Without a video nothing is asked for and the box stays usable.
    if (!sdk.GetVideoFlag()) {
        ShowTip("tips.视频加载中");
        return;
    }
    // Set before the video is requested, so that a callback running within the call can still
    // clear it.
    onGiven = true;
    // The box may be destroyed while the video runs, so the callbacks hold a handle and look the
    // box up again.
    const Handle<FreeGiftBox> self(this);
    sdk.ShowVideo(
        VideoScene,
        [self] {
            // The report and the reward hook run for each fully watched video, even when the box
            // itself is gone.
            TavroSdk::Instance().Track(analytics::event::vu_rewardAd,
                                       KVItems{{analytics::key::scene, std::string(VideoScene)}},
                                       EventLevel::Level_0);
            if (GameTool::onWatchRewardAD) GameTool::onWatchRewardAD();
            if (FreeGiftBox* box = self.Get()) box->OnVideoWatched();
        },
        [self] {
            // Closed before its end: no gift, and the box can be used again.
            if (FreeGiftBox* box = self.Get()) box->onGiven = false;
        });
}

void FreeGiftBox::OnVideoWatched() {
    const int id = DrawRandomProduct();
    if (id >= 0) {
        ShowTip(GotItemTip);
        if (GoodsDeliveryManager* delivery = GoodsDeliveryManager::Live()) delivery->AddGoodsToSqueue(id);
    }
    // Cleared even when no product was drawn, or the box would refuse all later presses.
    onGiven = false;
}

}  // namespace mm
