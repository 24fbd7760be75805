#pragma once
// The open/closed sign at the door. Each of its two faces carries an item the player handles: the open face
// offers "Close the Shop", the closed face "Open the Shop". Turning it opens or closes the shop: opening
// starts the business day and counts one door opening for the tasks; the state is saved as
// "SHOP_OPEN_DOOR_STATE". The day's first opening and first closing are each reported once.
//
//   auto* mark = sign->AddComponent<ActiveMark>();
//   mark->Init(openFace, closedFace);            // after the faces' models and colliders exist
//   shop->activeMark = [mark](bool open) { mark->SetOpenState(open); };

#include <vector>

#include "host/Component.h"
#include "host/Object.h"

namespace mm {

class BaseItem;
class GameObject;

class ActiveMark final : public Component {
public:
    static constexpr const char* SwitchSound = "点击开店_关店";
    static constexpr float SoundMinDistance = 1.0f;
    static constexpr float SoundMaxDistance = 7.0f;
    static constexpr const char* OpenFaceNameKey = "item.ActiveMark.Close";
    static constexpr const char* CloseFaceNameKey = "item.ActiveMark.Open";
    static constexpr const char* NotOpenYetTip = "tips.现在还不是开店的时候";
    static constexpr const char* NotCloseYetTip = "tips.还没到关门的时候";

    // Tutorial steps the sign reacts to.
    static constexpr int Step_设置价格标签 = 8;
    static constexpr int Step_收银台 = 10;

    // --- fields ---
    bool firstTimeDoThis_Open = false;
    bool firstTimeDoThis_Close = false;
    Handle<GameObject> openMark;
    Handle<GameObject> closeMark;
    std::vector<Handle<BaseItem>> outlines;
    bool onOpen = false;

    // Sets up both faces and shows the closed one (the shop restores its saved state afterwards).
    void Init(GameObject* openFace, GameObject* closeFace);
    // Shows the face of a state.
    void SetOpenState(bool state);
    // Opens or closes the shop (either face handled).
    void SwitchActiveState();

private:
    void SetUpFace(GameObject* face, const char* nameKey);
    static void TrackGameAction(const char* action);
};

}  // namespace mm
