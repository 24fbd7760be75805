#pragma once
// Copies a live object with its subtree, the way a row template is copied into a list: names, activity,
// layer, tag, the local pose, and every component whose type has a cloner. A copied component that refers
// to an object or component inside the copied subtree is pointed at its copy; references outside stay as
// they are. Components are woken (Awake, OnEnable) only once the whole copy is assembled, so a component's
// Awake sees its copied siblings and children.
//
//   GameObject* row = ObjectCloner::Instantiate(template, list);   // "Row(Clone)" under list
//
// Widgets (host/ui) have cloners; the game registers its own components' with Register<T>. Listeners added
// in code (a button's onClick) are not copied: a component binds its buttons itself when it wakes.

#include <cstddef>
#include <functional>
#include <typeindex>
#include <unordered_map>

#include "host/GameObject.h"
#include "host/Object.h"

namespace mm {

class ObjectCloner {
public:
    static constexpr const char* CloneSuffix = "(Clone)";

    // Original object or component -> its copy.
    class Map {
    public:
        // The copy of original; original itself when it lies outside the copied subtree (or is nullptr).
        template <class T>
        T* Remap(T* original) const {
            if (!original) return nullptr;
            auto it = copies_.find(static_cast<const Object*>(original));
            return it == copies_.end() ? original : dynamic_cast<T*>(it->second);
        }
        template <class T>
        Handle<T> Remap(const Handle<T>& original) const {
            return Handle<T>(Remap(original.Get()));
        }
        void Add(const Object* original, Object* copy) { copies_[original] = copy; }
        void Reserve(std::size_t count) { copies_.reserve(count); }

    private:
        std::unordered_map<const Object*, Object*> copies_;
    };

    // Copies the settings of `from` into the fresh component `to` (added to the copy, not yet awake).
    template <class T>
    using CopyFn = std::function<void(const T& from, T& to)>;
    // Points the copy's references into the copied subtree once every object of it exists.
    template <class T>
    using RemapFn = std::function<void(const T& from, T& to, const Map& map)>;

    // Registers (or replaces) the cloner of component type T.
    template <class T>
    static void Register(CopyFn<T> copy, RemapFn<T> remap = {}) {
        Entry entry;
        entry.add = [copy = std::move(copy)](const Component& from, GameObject& target) -> Component* {
            T* to = target.AddComponent<T>();
            if (copy) copy(static_cast<const T&>(from), *to);
            return to;
        };
        if (remap)
            entry.remap = [remap = std::move(remap)](const Component& from, Component& to, const Map& map) {
                remap(static_cast<const T&>(from), static_cast<T&>(to), map);
            };
        Registry()[std::type_index(typeid(T))] = std::move(entry);
    }
    template <class T>
    static bool IsRegistered() {
        return Registry().count(std::type_index(typeid(T))) != 0;
    }

    // Copies original (with its subtree) under parent (nullptr: a root of the active scene), named
    // original's name + "(Clone)". nullptr for a nullptr original. Components without a cloner are left
    // out, with one warning per type.
    static GameObject* Instantiate(const GameObject* original, GameObject* parent);

private:
    struct Entry {
        std::function<Component*(const Component&, GameObject&)> add;
        std::function<void(const Component&, Component&, const Map&)> remap;
    };
    static std::unordered_map<std::type_index, Entry>& Registry();
    static void RegisterWidgets();
};

}  // namespace mm
