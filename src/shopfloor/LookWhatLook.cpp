#include "shopfloor/LookWhatLook.h"

#include <cmath>

#include "host/GameObject.h"
#include "host/Input.h"
#include "host/physics/LayerMask.h"
#include "host/physics/PhysicsSystem.h"
#include "host/physics/RigidBody.h"
#include "host/render/Camera.h"
#include "shopfloor/BaseItem.h"
#include "shopfloor/GoodsLabel.h"
#include "shopfloor/ISensedByplayer.h"
#include "shopfloor/PBehaviour.h"
#include "shopfloor/RackLayout.h"

namespace mm {
namespace {

// With a box in hand (a press then goes to the box, never to what is in sight) the shelf layer is what one
// aims at on a shelf: its price label on the front edge and the goods already on it stand for the layer, so
// the box stocks the shelf rather than being thrown. Answers the layer such a hit stands for, else nullptr.
RackLayout* LayerForFullHands(const RaycastHit& hit) {
    const GameObject* g = hit.gameObject;
    if (!g) return nullptr;
    RackLayout* layer = nullptr;
    if (const auto* label = g->GetComponentInParent<GoodsLabel>())
        layer = label->layer.Get();
    else
        layer = g->GetComponentInParent<RackLayout>();
    return layer && layer->isActiveAndEnabled() ? layer : nullptr;
}

}  // namespace

// The first item among the object's components that is on. The cross-cast of every component to the item
// interface is made once per object and set of components (the version never repeats, not even for a new
// object at a freed one's address); only the on/off state is read every time.
LookWhatLook::Sensed LookWhatLook::SensedOn(const GameObject* g) {
    const unsigned long version = g->componentsVersion();
    SensedOnObject* entry = nullptr;
    for (SensedOnObject& e : sensedCache_) {
        if (e.object == g && e.components == version) {
            entry = &e;
            break;
        }
    }
    if (!entry) {
        entry = &sensedCache_[sensedNext_];
        sensedNext_ = (sensedNext_ + 1) % sensedCache_.size();
        *entry = SensedOnObject{};
        entry->object = g;
        entry->components = version;
        for (const auto& c : g->components()) {
            auto* item = dynamic_cast<ISensedByplayer*>(c.get());
            if (!item) continue;
            if (entry->count == SensedOnObject::MaxItems) {
                entry->count = -1;
                break;
            }
            entry->owners[static_cast<std::size_t>(entry->count)] = c.get();
            entry->items[static_cast<std::size_t>(entry->count)] = item;
            ++entry->count;
        }
    }
    if (entry->count < 0) {
        for (const auto& c : g->components()) {
            if (!c->isActiveAndEnabled()) continue;
            if (auto* item = dynamic_cast<ISensedByplayer*>(c.get())) return {item, c.get()};
        }
        return {};
    }
    for (int i = 0; i < entry->count; ++i) {
        Component* owner = entry->owners[static_cast<std::size_t>(i)];
        if (owner->isActiveAndEnabled()) return {entry->items[static_cast<std::size_t>(i)], owner};
    }
    return {};
}

void LookWhatLook::Init(PBehaviour* brain) {
    myBrain.Reset(brain);
    hasInit = true;
}

ISensedByplayer* LookWhatLook::OnLook() const {
    return onLookOwner ? i_OnLook : nullptr;
}

GameObject* LookWhatLook::OnLookObject() const {
    const Component* owner = onLookOwner.Get();
    return owner ? owner->gameObject() : nullptr;
}

void LookWhatLook::Update() {
    if (hasInit) Gaze();
}

void LookWhatLook::OnDisable() {
    DropTarget();
}

void LookWhatLook::Gaze() {
    PBehaviour* brain = myBrain.Get();
    if (!brain) return;
    if (IsCounterState(brain->CurrentState())) {
        DropTarget();
        return;
    }
    const render::Camera* camera = render::Camera::main();
    if (!camera) {
        DropTarget();
        return;
    }

    // Through the centre pixel, each half rounded down to a whole pixel.
    const glm::vec2 screen = Input::screenSize();
    const glm::vec2 centre(std::floor(screen.x * 0.5f), std::floor(screen.y * 0.5f));
    const render::Ray view = camera->ScreenPointToRay(centre, screen);
    eyeRay = Ray{view.origin, view.direction};

    // Every layer but the player's own: its body surrounds the camera and would only take a hit's place.
    const std::uint32_t mask = LayerMask::Everything & ~LayerMask::Bit(gameObject()->layer());
    const int count = PhysicsSystem::Get().RaycastAll(eyeRay, lookWhat.data(), MaxHits, maxDetectionDistance,
                                                      mask, QueryTriggers::Collide);
    const bool fullHands = brain->CurrentState() == E_PlayerState::手拿容器;
    Sensed found;
    for (int i = 0; i < count && !found.item; ++i) {
        const RaycastHit& hit = lookWhat[static_cast<std::size_t>(i)];
        if (!hit.collider) continue;
        if (RackLayout* layer = fullHands ? LayerForFullHands(hit) : nullptr) {
            found = {layer, layer};
            break;
        }
        const GameObject* owner = hit.rigidbody ? hit.rigidbody->gameObject() : hit.gameObject;
        if (owner) found = SensedOn(owner);
    }
    if (!found.item) {
        DropTarget();
        return;
    }

    if (onLookOwner.Get() != found.owner) {
        DropTarget();
        onLookOwner.Reset(found.owner);
        i_OnLook = found.item;
    }
    found.item->OnLookMe(brain);
    BaseItem* handle = nullptr;
    found.item->TryGetHandleScript<BaseItem>(handle);
    onLookBaseItem.Reset(handle);
}

void LookWhatLook::DropTarget() {
    ISensedByplayer* old = OnLook();
    onLookOwner.Reset();
    i_OnLook = nullptr;
    onLookBaseItem.Reset();
    if (old) old->OnNotLookMe(myBrain.Get());
}

}  // namespace mm
