#pragma once
// Turns the touches of each frame into pointer events on the widgets (see PointerHandlers.h). Every finger
// is tracked on its own, so two buttons can be held at once. Runs in PreUpdate, right after Input.

#include <map>
#include <vector>

#include "host/GameObject.h"
#include "host/System.h"
#include "host/ui/PointerEventData.h"
#include "host/ui/PointerHandlers.h"

namespace mm::ui {

class EventSystem final : public System {
public:
    static constexpr int Order = -90;
    // Movement in pixels after which a press becomes a drag.
    static constexpr float DefaultDragThreshold = 10.0f;

    static EventSystem& Get();
    static EventSystem* Find();

    // --- settings ---
    float dragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(float pixels) { dragThreshold_ = pixels < 0.0f ? 0.0f : pixels; }
    // While off, touches reach no widget (they stay in Input for the game).
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);

    // --- queries ---
    // True while the finger is down over a raycast target.
    bool IsPointerOverGameObject(int fingerId) const;
    // True while the finger is down and its press began over a raycast target.
    bool PressBeganOverGameObject(int fingerId) const;
    // True when a raycast target lies under the screen point.
    bool IsScreenPointOverUi(glm::vec2 screen) const;
    // The state of a finger that is down, or nullptr.
    const PointerEventData* pointer(int fingerId) const;

    // --- sending ---
    // Calls fn on the handlers of the nearest object at or above target that has any (active, enabled);
    // answers that object, or nullptr.
    template <class H>
    static GameObject* ExecuteHierarchy(GameObject* target, PointerEventData& e,
                                        void (H::*fn)(PointerEventData&)) {
        GameObject* handler = GetEventHandler<H>(target);
        if (handler) Execute<H>(handler, e, fn);
        return handler;
    }
    // Calls fn on the handlers of exactly this object; answers whether it had any.
    template <class H>
    static bool Execute(GameObject* target, PointerEventData& e, void (H::*fn)(PointerEventData&)) {
        if (!target) return false;
        std::vector<Handle<Component>> found;
        for (const auto& c : target->components())
            if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) found.emplace_back(c.get());
        for (auto& h : found)
            if (Component* c = h.Get(); c && c->isActiveAndEnabled()) (dynamic_cast<H*>(c)->*fn)(e);
        return !found.empty();
    }
    // The nearest object at or above target with an active, enabled handler of kind H.
    template <class H>
    static GameObject* GetEventHandler(GameObject* target) {
        for (GameObject* g = target; g; g = g->parent())
            for (const auto& c : g->components())
                if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return g;
        return nullptr;
    }

    void PreUpdate() override;

private:
    void Press(PointerEventData& p);
    void Move(PointerEventData& p);
    void Release(PointerEventData& p);
    void UpdateHover(PointerEventData& p, GameObject* target);
    void ReleaseAll();

    std::map<int, PointerEventData> pointers_;
    float dragThreshold_ = DefaultDragThreshold;
    bool enabled_ = true;
};

}  // namespace mm::ui
