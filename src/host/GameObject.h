#pragma once
// A named object in a scene: owns its Transform, its components and its children. Created with
// GameObject::Create, destroyed with GameObject::Destroy (deferred to the end of the frame).

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "host/Component.h"
#include "host/Object.h"
#include "host/Transform.h"

namespace mm {

class Scene;

class GameObject final : public Object {
public:
    ~GameObject() override;

    // --- creation and destruction ---
    // Creates an active object under parent (world pose identity), or as a root of the active scene.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    // Deferred: the object (with its subtree) or component is destroyed at the end of the frame.
    static void Destroy(Object* target);
    static void Destroy(Object* target, float delaySeconds);
    // Destroys at once (OnDisable, OnDestroy, freed). Not for objects whose code is running right now.
    static void DestroyImmediate(Object* target);
    // Finds an active object by name in the loaded scenes (depth-first, roots in order).
    static GameObject* Find(std::string_view name);
    // Keeps a root object (and its subtree) alive across scene changes.
    static void DontDestroyOnLoad(GameObject* root);

    // --- identity ---
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int layer() const { return layer_; }
    void SetLayer(int layer);
    void SetLayerRecursively(int layer);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    Scene* scene() const;

    // --- activity ---
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // --- hierarchy ---
    Transform* transform() const { return transform_; }
    GameObject* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* child(int index) const;
    // Re-parents (nullptr makes it a root of its scene); worldPositionStays keeps the world pose.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    int siblingIndex() const;
    void SetSiblingIndex(int index);
    // Direct child by name, inactive included.
    GameObject* FindChild(std::string_view name) const;
    bool IsChildOf(const GameObject* ancestor) const;
    // Bumped whenever any object changes its parent or its place among its siblings (widgets re-read their
    // draw order from it).
    static unsigned long hierarchyVersion() { return hierarchyVersion_; }
    // Bumped whenever any object's layer changes (physics re-reads layers only then).
    static unsigned long layersVersion() { return layersVersion_; }

    // --- components ---
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        static_cast<Component*>(raw)->frameCalls_ = FrameCallsOf<T>();
        static_cast<Component*>(raw)->hearsTriggerStay_ = HearsTriggerStay<T>();
        Attach(std::move(owned));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = As<T>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = As<T>(c.get()); t && !c->destroyed_) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetOrAddComponent() {
        if (T* t = GetComponent<T>()) return t;
        return AddComponent<T>();
    }
    // Depth-first, this object first; inactive objects only with includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& ch : children_)
            if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // The same into a list the caller keeps (cleared first), so a per-frame caller reuses its room.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        CollectInChildren<T>(out, includeInactive);
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        out.clear();
        for (const auto& c : components_)
            if (auto* t = As<T>(c.get()); t && !c->destroyed_) out.push_back(t);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent_)
            if (T* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Changes whenever a component is added to this object, removed from it or switched on or off. The
    // values never repeat, not even across objects, so a cache keyed by an object and this stamp stays right
    // when a new object takes a freed one's address.
    unsigned long componentsVersion() const { return componentsVersion_; }
    // Bumped whenever a component is added to, removed from or switched on or off on any object.
    static unsigned long componentsStamp() { return componentsStamps_; }
    // Whether a component on it overrides OnTriggerStay (physics gathers the stays of a step only for the
    // sides that hear them).
    bool hearsTriggerStays() const { return stayHearers_ > 0; }

private:
    friend class Engine;
    friend class Scene;
    friend class Transform;
    friend class Component;

    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> component);
    void UpdateActiveInHierarchy(bool parentActive);
    void ActivateComponents();
    void DeactivateComponents();
    void MarkTransformsDirty();
    void NoteComponentsChanged() { componentsVersion_ = ++componentsStamps_; }
    // c as a T, or nullptr. A final T is matched by its exact type, which spares the cast its walk over the
    // class tree of every component that is not one.
    template <class T>
    static T* As(Component* c) {
        if constexpr (std::is_final_v<T>) {
            return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        } else {
            return dynamic_cast<T*>(c);
        }
    }
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (auto* t = As<T>(c.get()); t && !c->destroyed_) out.push_back(t);
        for (const auto& ch : children_)
            ch->CollectInChildren<T>(out, includeInactive);
    }

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    Transform* transform_ = nullptr;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
    unsigned long componentsVersion_ = ++componentsStamps_;
    int stayHearers_ = 0;  // components on the list that override OnTriggerStay
    static inline unsigned long hierarchyVersion_ = 0;
    static inline unsigned long layersVersion_ = 0;
    static inline unsigned long componentsStamps_ = 0;
};

}  // namespace mm
