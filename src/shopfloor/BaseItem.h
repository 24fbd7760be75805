#pragma once
// A plain interactable item: a name, an icon and a count for the info panel, a kind (E_ItemType), a screen
// to open and callbacks to run when the player handles it, and its own 3D sound emitter. Every item kind of
// the shop floor derives from it and overrides only what differs.
//
//   auto* item = computer->AddComponent<BaseItem>();   // after the model and its collider exist
//   item->WahtType(E_ItemType::订货电脑);
//   item->openUi = E_UiId::Shop;
//   item->SetLocalizedName(ItemNameTable, "item.buyGoodsComputer");

#include <functional>
#include <string>
#include <vector>

#include "framework/E_UiId.h"
#include "host/Object.h"
#include "shopfloor/E_ItemType.h"
#include "shopfloor/ISensedByplayer.h"
#include "shopfloor/OutLineItem.h"

namespace mm {

class AudioSource;

class BaseItem : public OutLineItem, public ISensedByplayer {
public:
    using Callback = std::function<void()>;
    // Distances given as -1 leave the source's hearing distances as they are.
    static constexpr float KeepDistance = -1.0f;

    // --- fields ---
    // Shown in the info panel; the object's name until an item kind sets it.
    std::string myName;
    // Sprite key of the icon in the info panel; empty for most fixed items.
    std::string myLogo;
    E_ItemType myType = E_ItemType::Null;
    // Screen opened when the item is handled; NullUI opens none.
    E_UiId openUi = E_UiId::NullUI;
    // Count shown in the info panel (goods in a box); 0 for fixed items.
    int hasCount = 0;
    // Clip given to AudioInit.
    std::string onPlayClipName;
    // Run by the default OnHandleByPlayer, and by OnHandleByPlayerLongPress.
    std::vector<Callback> OnPlayerControl;
    std::vector<Callback> OnPlayerLongPressControl;

    E_ItemType WahtType() const { return myType; }
    void WahtType(E_ItemType type) { myType = type; }
    AudioSource* Audio() const { return au_Audio.Get(); }

    // --- creation ---
    // The creation-time set-up: an empty name becomes the object's name, then the outline is prepared.
    // Item kinds that set their type first call this afterwards.
    void Awake() override;
    // The outline set-up, then the gaze collider (EyelineColliderInit(false)).
    void HightInit(Transform* meshTransform) override;

    // --- virtual operations, in slot order ---
    // Puts a fully spatial source on the item with the given hearing distances and clip.
    virtual void AudioInit(const std::string& audioClipName, float _minDistance, float _maxDistance);
    // Plays onPlayClipName (distances unchanged).
    virtual void PlayAudio();
    // Plays a clip on the item's source; a sound that already plays is never restarted. Without a source
    // (AudioInit never ran) or a clip name it does nothing.
    virtual void PlayAudio(const std::string& newClipName, float _minDistance, float _maxDistance);
    // Default: opens openUi when set, then runs OnPlayerControl.
    void OnHandleByPlayer(PBehaviour* player) override;
    // Runs OnPlayerLongPressControl (the player controller never calls this).
    virtual void OnHandleByPlayerLongPress();
    // Default: nothing.
    void OnLongPressHandleByPlayer(PBehaviour* player) override;
    // Default: LightUp.
    void OnLookMe(PBehaviour* player) override;
    // Default: LightDown, and a log line.
    void OnNotLookMe(PBehaviour* player) override;
    // The language-change callback of items that read their name from a string table.
    virtual void SetName(const std::string& str);
    // The collider the gaze finds the item by: the one on the item's object, or a new box collider; its
    // trigger flag is set to isTrigger. Item kinds that bring their own colliders override it to do nothing.
    virtual void EyelineColliderInit(bool isTrigger);

    // --- names from the string tables ---
    // Sets the name from an entry of `table` now and again whenever the language changes (through SetName).
    void SetLocalizedName(std::string table, std::string key);

    void OnDestroy() override;

protected:
    Handle<AudioSource> au_Audio;

private:
    void RefreshLocalizedName();

    std::string nameTable_;
    std::string nameKey_;
    int localeListener_ = 0;
};

}  // namespace mm
