#pragma once
// An object asset built in code: a builder that creates a fresh object tree each time it runs. Models made
// of primitives and screens built under src/content/ are registered as prefabs (ContentRegistry) and reach
// the game through the asset catalogue.

#include <functional>
#include <string>

#include "host/assets/Asset.h"

namespace mm {

class GameObject;

class PrefabAsset final : public Asset {
public:
    static constexpr const char* TypeName = "PrefabAsset";
    // What an instance's root name gets appended, as for every copy made from an asset.
    static constexpr const char* CloneSuffix = "(Clone)";

    // Creates the object tree under parent (nullptr: a root of the active scene) and answers its root.
    using Builder = std::function<GameObject*(GameObject* parent)>;

    PrefabAsset(std::string key, Builder builder);

    // A new instance under parent (nullptr: at the top level of the active scene), its root named after the
    // builder's root followed by "(Clone)". nullptr, logged, when the builder made nothing.
    GameObject* Instantiate(GameObject* parent = nullptr) const;
    const Builder& builder() const { return builder_; }

private:
    Builder builder_;
};

}  // namespace mm
