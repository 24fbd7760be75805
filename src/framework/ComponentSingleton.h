#pragma once
// Manager components on the singleton host "ComponentSingletonObj". Instance() answers the cached manager;
// when none is cached it finds the host (cached per manager type once found) and takes its component of
// type T. Without a host it logs an error and answers nullptr, so that the next access tries again.

#include "framework/GameTool.h"
#include "host/Component.h"
#include "host/GameObject.h"

namespace mm {

inline constexpr const char* SingletonHostName = "ComponentSingletonObj";

template <class T>
class ComponentSingleton : public Component {
public:
    static T* Instance() {
        if (T* cached = cached_.Get()) return cached;
        GameObject* host = host_.Get();
        if (!host) {
            host = GameObject::Find(SingletonHostName);
            if (!host) {
                GameTool::LogError("场景里面找不到ComponentSingletonObj这个物体");
                return nullptr;
            }
            host_.Reset(host);
        }
        T* found = host->GetComponent<T>();
        cached_.Reset(found);
        return found;
    }

    // True once the manager's data loading has finished.
    bool IsAllInit() const { return isAllInit; }

protected:
    bool isAllInit = false;

private:
    static inline Handle<T> cached_;
    static inline Handle<GameObject> host_;
};

}  // namespace mm
