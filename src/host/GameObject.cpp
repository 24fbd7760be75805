/*
 * Keeps the tree of objects and the activity of the components on it. A parent's or a scene's list
 * owns an object, so reparenting it or keeping it across scenes moves a unique_ptr between lists,
 * and plain pointers to the object stay valid. An object is active when it and its ancestors are
 * switched on; a change runs down the tree and drives Awake, OnEnable and OnDisable, with the
 * engine told which components to walk. Destruction is handed to the engine.
 */
#include "host/GameObject.h"

#include <algorithm>

#include "host/Engine.h"
#include "host/Log.h"
#include "host/Scene.h"

namespace mm {
namespace {

// An inactive object hides its whole subtree; otherwise the object itself is tried before its
// children, depth first.
GameObject* FindActiveByName(GameObject* g, std::string_view name) {
    if (!g->activeInHierarchy()) return nullptr;
    if (g->name() == name) return g;
    for (int i = 0; i < g->childCount(); ++i)
        if (GameObject* found = FindActiveByName(g->child(i), name)) return found;
    return nullptr;
}

}  // namespace

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
    // Children go first so that no child outlives the transform it hangs from.
    children_.clear();
    components_.clear();
}

// --- creation and destruction ---

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
    GameObject* g = owned.get();
    // Added by hand instead of through Attach: it counts as awake from the start, and the
    // activation passes skip it.
    auto transform = std::make_unique<Transform>();
    transform->isTransform_ = true;
    transform->awoken_ = true;
    transform->gameObject_ = g;
    g->transform_ = transform.get();
    g->components_.push_back(std::move(transform));
    if (parent) {
        g->parent_ = parent;
        // Under an inactive parent the child starts inactive, and components attached to it wait
        // for their Awake until it is activated.
        g->activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(std::move(owned));
    } else {
        Scene& scene = Engine::Get().activeScene();
        g->scene_ = &scene;
        scene.roots_.push_back(std::move(owned));
    }
    return g;
}

void GameObject::Destroy(Object* target) {
    Destroy(target, 0.0f);
}

void GameObject::Destroy(Object* target, float delaySeconds) {
    if (!target) return;
    Engine::Get().QueueDestroy(target, delaySeconds);
}

void GameObject::DestroyImmediate(Object* target) {
    if (target) Engine::Get().DestroyImmediate(target);
}

GameObject* GameObject::Find(std::string_view name) {
    for (Scene* scene : Engine::Get().LoadedScenes()) {
        for (int i = 0; i < scene->rootCount(); ++i)
            if (GameObject* found = FindActiveByName(scene->root(i), name)) return found;
    }
    return nullptr;
}

void GameObject::DontDestroyOnLoad(GameObject* root) {
    if (!root) return;
    if (root->parent_) {
        Log::Warning("DontDestroyOnLoad only works for root objects: " + root->name_);
        return;
    }
    Engine& engine = Engine::Get();
    Scene* from = root->scene_;
    Scene& to = engine.persistentScene();
    if (!from || from == &to) return;
    auto it = std::find_if(from->roots_.begin(), from->roots_.end(),
                           [root](const auto& p) { return p.get() == root; });
    if (it == from->roots_.end()) return;
    std::unique_ptr<GameObject> owned = std::move(*it);
    from->roots_.erase(it);
    root->scene_ = &to;
    to.roots_.push_back(std::move(owned));
}

// --- identity ---

void GameObject::SetLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    ++layersVersion_;
}

void GameObject::SetLayerRecursively(int layer) {
    // The children are visited even when this layer already matches, since theirs may differ; the
    // version counter moves only for a real change.
    if (layer != layer_) {
        layer_ = layer;
        ++layersVersion_;
    }
    for (auto& c : children_)
        c->SetLayerRecursively(layer);
}

Scene* GameObject::scene() const {
    const GameObject* g = this;
    while (g->parent_)
        g = g->parent_;
    return g->scene_;
}

// --- activity ---

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Switching on a child of an inactive parent records the wish without callbacks; they come
    // when the parent is activated.
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (now) {
        ActivateComponents();
    } else {
        DeactivateComponents();
    }
    // Callbacks may add or remove children: walk by index and re-check.
    for (std::size_t i = 0; i < children_.size(); ++i) {
        // Passes the current field, not the local, because a callback may have changed it since.
        children_[i]->UpdateActiveInHierarchy(activeInHierarchy_);
    }
}

void GameObject::ActivateComponents() {
    Engine& engine = Engine::Get();
    // First of two passes: components get their Awake, disabled ones included, before the second
    // pass makes its first OnEnable call. Either pass stops when a callback deactivates the
    // object.
    for (std::size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
        Component* c = components_[i].get();
        if (c->isTransform_ || c->destroyed_) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
    }
    for (std::size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
        Component* c = components_[i].get();
        if (c->isTransform_ || c->destroyed_ || !c->enabled_ || c->enabledCalled_) continue;
        // Set before the callback, so that an OnEnable which switches the object off is matched by
        // an OnDisable.
        c->enabledCalled_ = true;
        engine.RegisterUpdate(c);
        if (!c->started_) engine.QueueStart(c);
        c->OnEnable();
    }
}

void GameObject::DeactivateComponents() {
    Engine& engine = Engine::Get();
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->isTransform_) continue;
        // Routines stop even for components that were not enabled. Timed calls stay, unlike in
        // Engine::DisableSubtree.
        engine.routines().StopOwner(c);
        if (!c->enabledCalled_) continue;
        c->enabledCalled_ = false;
        engine.UnregisterUpdate(c);
        c->OnDisable();
    }
}

// --- hierarchy ---

GameObject* GameObject::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)].get();
}

// An object counts as its own child, which is what lets SetParent refuse an object as its own
// parent.
bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (g == ancestor) return true;
    return false;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_) {
        if (!worldPositionStays) {
            // Same parent: only the local pose reset of the caller matters, nothing moves in the tree.
        }
        return;
    }
    if (parent && parent->IsChildOf(this)) {
        Log::Error("SetParent: cannot make an object a child of its own descendant: " + name_);
        return;
    }
    // Read before the move, while the old parents still define the world pose.
    const glm::vec3 worldPos = transform_->Position();
    const glm::quat worldRot = transform_->Rotation();
    const glm::vec3 worldScale = transform_->LossyScale();

    // Take the object out of its current owner.
    std::unique_ptr<GameObject> owned;
    auto take = [&](std::vector<std::unique_ptr<GameObject>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
        if (it == list.end()) return;
        owned = std::move(*it);
        list.erase(it);
    };
    // Asked before the links change: a child made a root stays in the scene it was in, which need
    // not be the active one.
    Scene* oldScene = scene();
    if (parent_) {
        take(parent_->children_);
    } else if (scene_) {
        take(scene_->roots_);
    }
    if (!owned) return;

    if (parent) {
        parent_ = parent;
        scene_ = nullptr;
        parent->children_.push_back(std::move(owned));
    } else {
        parent_ = nullptr;
        scene_ = oldScene ? oldScene : &Engine::Get().activeScene();
        scene_->roots_.push_back(std::move(owned));
    }

    if (worldPositionStays) {
        Transform* p = parent ? parent->transform_ : nullptr;
        const glm::quat parentRot = p ? p->Rotation() : glm::quat(1, 0, 0, 0);
        const glm::vec3 parentScale = p ? p->LossyScale() : glm::vec3(1.0f);
        transform_->localPosition_ = p ? p->InverseTransformPoint(worldPos) : worldPos;
        transform_->localRotation_ = glm::normalize(glm::inverse(parentRot) * worldRot);
        // World scale divided by the parent's per axis: 6 under a parent of 2 gives a local 3. An
        // axis where the parent is 0 keeps the world value to avoid dividing by zero.
        transform_->localScale_ = glm::vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                                            parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                                            parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z);
    }
    ++hierarchyVersion_;
    MarkTransformsDirty();
    // Comes last so that its callbacks find the tree and the pose finished.
    UpdateActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
}

int GameObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list || list->empty()) return;
    const int from = siblingIndex();
    // The target is the final position, counted after removal: in A, B, C, D, moving A to 2 leaves
    // B, C, D, and inserting at 2 gives B, C, A, D. An index out of range goes to the nearest end.
    const int to = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    if (from == to) return;
    std::unique_ptr<GameObject> owned = std::move((*list)[static_cast<std::size_t>(from)]);
    list->erase(list->begin() + from);
    list->insert(list->begin() + to, std::move(owned));
    ++hierarchyVersion_;
}

GameObject* GameObject::FindChild(std::string_view name) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

// --- components ---

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    components_.push_back(std::move(component));
    // Engine::DestroyNow takes this count down again when it removes the component.
    if (c->hearsTriggerStay_) ++stayHearers_;
    NoteComponentsChanged();
    if (!activeInHierarchy_) return;
    c->awoken_ = true;
    c->Awake();
    // Awake may have switched off the object or the component, or an activation inside it may have
    // enabled the component already; stopping here keeps OnEnable from running wrongly or twice.
    if (!activeInHierarchy_ || !c->enabled_ || c->destroyed_ || c->enabledCalled_) return;
    Engine& engine = Engine::Get();
    c->enabledCalled_ = true;
    engine.RegisterUpdate(c);
    engine.QueueStart(c);
    c->OnEnable();
}

void GameObject::MarkTransformsDirty() {
    transform_->MarkDirty();
}

}  // namespace mm
