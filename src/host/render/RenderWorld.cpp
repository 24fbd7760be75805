/*
 * Finds the engine's render world and its main camera, and keeps the renderer list so that a
 * renderer joins or leaves in constant time by remembering its own index.
 */
#include "host/render/RenderWorld.h"

#include "host/Engine.h"
#include "host/GameObject.h"
#include "host/render/Camera.h"
#include "host/render/MeshRenderer.h"

namespace mm::render {

RenderWorld& RenderWorld::Get() {
    return Engine::Get().GetSystem<RenderWorld>();
}

RenderSettings& RenderSettings::Current() {
    return RenderWorld::Get().settings();
}

Camera* RenderWorld::MainCamera() const {
    for (Camera* c : cameras_)
        if (c->gameObject()->tag() == Camera::MainCameraTag) return c;
    return cameras_.empty() ? nullptr : cameras_.front();
}

void RenderWorld::Add(MeshRenderer* r) {
    if (r->slot_ >= 0) return;
    r->slot_ = static_cast<int>(renderers_.size());
    renderers_.push_back(r);
}

void RenderWorld::Remove(MeshRenderer* r) {
    if (r->slot_ < 0) return;
    const auto slot = static_cast<std::size_t>(r->slot_);
    // The last renderer fills the gap, so the list's order changes. With one renderer left, r and
    // last are the same, which is why slot_ becomes -1 at the end.
    MeshRenderer* last = renderers_.back();
    renderers_[slot] = last;
    last->slot_ = static_cast<int>(slot);
    renderers_.pop_back();
    r->slot_ = -1;
}

}  // namespace mm::render
