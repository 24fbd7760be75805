#pragma once
// A scene: an ordered list of root objects. The engine keeps the active scene and the scene of the objects
// that survive scene changes.

#include <memory>
#include <string>
#include <vector>

namespace mm {

class GameObject;

class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }
    GameObject* root(int index) const { return roots_[index].get(); }
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class GameObject;
    friend class Engine;

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace mm
