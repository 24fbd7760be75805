#pragma once
// The player's eyes: every frame a ray from the main camera through the centre pixel of the screen finds
// the nearest interactable item (up to 5 hits are looked at; hits on anything else neither count nor hide
// what lies behind them, so a wall does not hide an item). The item in sight gets OnLookMe every frame and
// OnNotLookMe once when the gaze leaves it, before the next item's first OnLookMe. At the counter (收银,
// 结算) the gaze is dropped. With a box in hand a shelf's price label and the goods on a shelf count as the
// shelf layer.

#include <array>

#include "host/Component.h"
#include "host/Object.h"
#include "host/physics/Ray.h"
#include "host/physics/RaycastHit.h"

namespace mm {

class BaseItem;
class GameObject;
class ISensedByplayer;
class PBehaviour;

class LookWhatLook final : public Component {
public:
    static constexpr int MaxHits = 5;

    // --- fields ---
    // Length of the gaze ray.
    float maxDetectionDistance = 200.0f;

    // --- set-up ---
    // Ties the eyes to the player (at the player's creation); the gaze runs from then on.
    void Init(PBehaviour* brain);
    bool HasInit() const { return hasInit; }

    // --- what is in sight ---
    // The gaze target, or nullptr.
    ISensedByplayer* OnLook() const;
    // The object of the gaze target's component, or nullptr.
    GameObject* OnLookObject() const;
    // The gaze target's handle object (what the info panel shows), or nullptr.
    BaseItem* OnLookBaseItem() const { return onLookBaseItem.Get(); }
    // The last gaze ray.
    const Ray& EyeRay() const { return eyeRay; }

    // One gaze: cast, choose the target, tell the old and new targets. Runs every frame by itself.
    void Gaze();
    // Tells the target it left the sight and forgets it and its handle object.
    void DropTarget();

    void Update() override;
    void OnDisable() override;

private:
    // What can be sensed on the objects the gaze hits, found once per object and its set of components:
    // the components that are items, in their order (whether each is on is read at every gaze).
    struct SensedOnObject {
        static constexpr int MaxItems = 4;
        const GameObject* object = nullptr;
        unsigned long components = 0;  // the object's componentsVersion when the list was made
        int count = 0;                 // items found; -1: more than MaxItems (not kept)
        std::array<Component*, MaxItems> owners{};
        std::array<ISensedByplayer*, MaxItems> items{};
    };
    struct Sensed {
        ISensedByplayer* item = nullptr;
        Component* owner = nullptr;
    };
    Sensed SensedOn(const GameObject* g);
    std::array<SensedOnObject, 8> sensedCache_{};
    std::size_t sensedNext_ = 0;  // the entry the next new object takes

    Handle<PBehaviour> myBrain;
    bool hasInit = false;
    Ray eyeRay;
    std::array<RaycastHit, MaxHits> lookWhat{};
    // The gaze target: the component behind i_OnLook, watched so that a destroyed item reads as gone.
    Handle<Component> onLookOwner;
    ISensedByplayer* i_OnLook = nullptr;
    Handle<BaseItem> onLookBaseItem;
};

}  // namespace mm
