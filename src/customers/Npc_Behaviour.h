#pragma once
// The shared part of every street character: its identity and sex, its appearance and street walker, the
// switch between the street and the shop, and (for customers) the save record.

#include <string>

#include "host/Component.h"
#include "host/Object.h"

namespace mm {

class Animator;
class AnimationEvents;
class AudioSource;
class Npc_Dressed;
class Npc_InShop;
class Npc_Wandering;
class Npc_Woker;

class Npc_Behaviour final : public Component {
public:
    // --- identity ---
    // "Customer-" + Unix seconds (with a suffix when that id is taken), or the saved id.
    std::string npcID;
    // A property of the character template: true for the male one.
    bool man = true;
    bool isCustomer = false;
    // Set once the character has been the cashier worker (what that gave it stays: it is not used again).
    bool servedAsWoker = false;

    // --- parts (found on first use) ---
    bool Man() const { return man; }
    Npc_Wandering* WanderingCtrl();
    Npc_Dressed* Dressed();
    Npc_InShop* InShopCtrl() const { return inShopCtrl.Get(); }
    Animator* AniCtrl();

    // --- street and shop ---
    // Names the character after npcID, gives it the shop behaviour and switches it to the shop.
    void BeCustomer();
    // Switches to the street and walks home along "Line00" from where the character stands.
    void GoBackMyHome();
    // A new random appearance.
    void RenewDressed(bool isWoker);
    // Makes the character the cashier worker: no shop behaviour, the walker off, a random appearance in
    // the uniform, an Npc_Woker, turned to face the other way. The worker component, or nullptr.
    Npc_Woker* BeWoker();
    // The shop behaviour on exactly when _inShop; the walker on exactly when not.
    void SwichBehaviour(bool _inShop);

    // Undoes what a visit to the shop gave the character (its shop behaviour, what it carries, its name
    // and id, the animator's values), so that it can walk the street again as a new one would.
    void PrepareForReuse();

    // --- saving (customers) ---
    // Adds the customer to the saved index when it is not in it yet, and writes its record under npcID.
    void SaveData();
    // The record this customer would save now.
    std::string BuildSaveRecord() const;
    // Restores the customer from its record under npcID. False when the record was refused (then it is
    // deleted with its index entry and the character destroyed).
    bool LoadSaveCustomerData();
    void DeleteSaveData();

    Handle<Npc_Dressed> myDressed;
    Handle<Npc_Wandering> wanderingCtrl;
    Handle<Npc_InShop> inShopCtrl;
    Handle<AnimationEvents> myAniEvent;
    Handle<Animator> aniCtrl;
    Handle<AudioSource> as_Audio;

private:
    // The name the character was made with (a customer is named after its id).
    std::string builtName_;
};

}  // namespace mm
