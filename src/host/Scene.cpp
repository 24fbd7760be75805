/*
 * Creates and destroys scenes, and snapshots their roots as non-owning pointers.
 */
#include "host/Scene.h"

#include "host/GameObject.h"

namespace mm {

Scene::Scene(std::string name) : name_(std::move(name)) {}

// Defaulted here, where GameObject is complete, because destroying roots_ deletes the objects.
Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (const auto& r : roots_)
        out.push_back(r.get());
    return out;
}

}  // namespace mm
