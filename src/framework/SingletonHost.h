#pragma once
// The singleton host "ComponentSingletonObj", found by name once and then kept while it stays active under
// that name: asking every frame whether the game's managers exist costs a handle check, not a walk over
// every object of the scene.

#include "framework/ComponentSingleton.h"
#include "host/GameObject.h"

namespace mm {

inline GameObject* FindSingletonHost() {
    static Handle<GameObject> kept;
    if (GameObject* host = kept.Get(); host && host->activeInHierarchy() && host->name() == SingletonHostName)
        return host;
    GameObject* found = GameObject::Find(SingletonHostName);
    kept.Reset(found);
    return found;
}

}  // namespace mm
