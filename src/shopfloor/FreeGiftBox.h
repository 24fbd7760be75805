#pragma once
// The free gift box: after a rewarded video ("get_free_box_item") it puts one box of a random product in the
// delivery queue. While idle it shows its display models one after another, five seconds each, playing each
// one's animation; looking at it outlines every mesh of the box in blue and plays the shown model's
// animation once per look.
//
// A press while a video for it runs does nothing. When no video is shown or the video is closed before its
// end, the box is usable again at once.

#include <string>
#include <vector>

#include "host/Object.h"
#include "host/Routine.h"
#include "shopfloor/BaseItem.h"

namespace mm {

class Animation;
class GameObject;
namespace render {
class Outline;
}  // namespace render
namespace ui {
class Text;
}  // namespace ui

class FreeGiftBox final : public BaseItem {
public:
    static constexpr const char* VideoScene = "get_free_box_item";
    static constexpr const char* GotItemTip = "tips.获取物品";
    static constexpr const char* NameKey = "item.freeGiftBox";
    static constexpr const char* LabelKey = "item.freeGiftBox.label";
    static constexpr const char* LabelName = "label.txt";
    static constexpr float ShowSeconds = 5.0f;
    // The clip a display model's Animation plays when the model is shown.
    static constexpr const char* ShowClipName = "Gift.Show";

    // --- fields ---
    bool onGiven = false;
    int onShowIndex = -1;
    bool aniHasPlay = false;
    // Display models, each may have an Animation with the clip ShowClipName; set before Start.
    std::vector<Handle<GameObject>> allNeedShowModle;
    std::vector<Handle<render::Outline>> outLines;
    Handle<Animation> onShowAni;
    Handle<ui::Text> labelName;

    // A product item id drawn uniformly from the item table (goods types 0-3 only); -1 without any product.
    static int DrawRandomProduct();

    void Awake() override;
    void Start() override;
    // Puts a blue outline (off) on every mesh among the box's descendants.
    void HightInit(Transform* meshTransform) override;
    void LightUp() override;
    void LightDown() override;
    void SetName(const std::string& str) override;
    void OnHandleByPlayer(PBehaviour* player) override;
    void OnHandleByPlayerLongPress() override;

private:
    void AskForGift();
    void OnVideoWatched();
    Routine Showcase();
};

}  // namespace mm
