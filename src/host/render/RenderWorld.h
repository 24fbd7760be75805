#pragma once
// What there is to draw: the enabled renderers, cameras, lights and outlines of the running engine, and
// its RenderSettings. Components register themselves while enabled; headless runs keep the same lists
// (nothing is drawn). The GL renderer reads it each frame.

#include <vector>

#include "host/System.h"
#include "host/render/RenderSettings.h"

namespace mm::render {

class Camera;
class Interior;
class Light;
class MeshRenderer;
class Outline;

class RenderWorld final : public System {
public:
    // The running engine's render world (created on first use).
    static RenderWorld& Get();

    // --- contents ---
    const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
    // Enabled cameras in the order they were enabled.
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Light*>& lights() const { return lights_; }
    const std::vector<Outline*>& outlines() const { return outlines_; }
    // Enabled closed rooms (see Interior).
    const std::vector<Interior*>& interiors() const { return interiors_; }
    // The camera on an object tagged "MainCamera", else the first enabled camera; nullptr when none.
    Camera* MainCamera() const;
    RenderSettings& settings() { return settings_; }

    // --- registration (by the components) ---
    void Add(MeshRenderer* r);
    void Remove(MeshRenderer* r);
    void Add(Camera* c) { AddUnique(cameras_, c); }
    void Remove(Camera* c) { RemoveValue(cameras_, c); }
    void Add(Light* l) { AddUnique(lights_, l); }
    void Remove(Light* l) { RemoveValue(lights_, l); }
    void Add(Outline* o) { AddUnique(outlines_, o); }
    void Remove(Outline* o) { RemoveValue(outlines_, o); }
    void Add(Interior* i) { AddUnique(interiors_, i); }
    void Remove(Interior* i) { RemoveValue(interiors_, i); }

private:
    template <class T>
    static void AddUnique(std::vector<T*>& list, T* item) {
        for (T* existing : list)
            if (existing == item) return;
        list.push_back(item);
    }
    template <class T>
    static void RemoveValue(std::vector<T*>& list, T* item) {
        std::erase(list, item);
    }

    std::vector<MeshRenderer*> renderers_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<Outline*> outlines_;
    std::vector<Interior*> interiors_;
    RenderSettings settings_;
};

}  // namespace mm::render
