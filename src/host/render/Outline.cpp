/*
 * Clamps an outline's width to 0..MaxWidth and keeps it registered with the RenderWorld from
 * OnEnable until OnDisable.
 */
#include "host/render/Outline.h"

#include <algorithm>

#include "host/render/RenderWorld.h"

namespace mm::render {

void Outline::SetWidth(float pixels) {
    width_ = std::clamp(pixels, 0.0f, MaxWidth);
}

void Outline::OnEnable() {
    RenderWorld::Get().Add(this);
}
void Outline::OnDisable() {
    RenderWorld::Get().Remove(this);
}

}  // namespace mm::render
