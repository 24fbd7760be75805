#include "host/assets/PrefabAsset.h"

#include "host/GameObject.h"
#include "host/Log.h"

namespace mm {

PrefabAsset::PrefabAsset(std::string key, Builder builder)
    : Asset(std::move(key)), builder_(std::move(builder)) {}

GameObject* PrefabAsset::Instantiate(GameObject* parent) const {
    GameObject* root = builder_ ? builder_(parent) : nullptr;
    if (!root) {
        Log::Error("assets: the prefab " + key() + " built nothing");
        return nullptr;
    }
    // A builder that ignored the parent still hands over a tree that belongs under it.
    if (root->parent() != parent) root->SetParent(parent, false);
    root->SetName(root->name() + CloneSuffix);
    return root;
}

}  // namespace mm
