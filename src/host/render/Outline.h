#pragma once
// Draws a coloured silhouette of a given width (screen pixels) around the meshes of its object and, with
// includeChildren, of its descendants: the highlight of the item in sight. Switched on and off with the
// component's enabled state (SetOn). The ring is drawn over the scene, around the whole silhouette, and
// never over the outlined object itself.

#include <glm/vec4.hpp>

#include "host/Component.h"

namespace mm::render {

class Outline final : public Component {
public:
    static constexpr float MaxWidth = 16.0f;

    const glm::vec4& color() const { return color_; }
    void SetColor(const glm::vec4& c) { color_ = c; }
    // Width in screen pixels, 0..MaxWidth.
    float width() const { return width_; }
    void SetWidth(float pixels);
    bool isOn() const { return enabled(); }
    void SetOn(bool on) { SetEnabled(on); }
    // Outline the renderers below this object too (a model made of several parts).
    bool includeChildren() const { return includeChildren_; }
    void SetIncludeChildren(bool on) { includeChildren_ = on; }

    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec4 color_{0.0f, 1.0f, 0.0f, 1.0f};
    float width_ = 2.0f;
    bool includeChildren_ = true;
};

}  // namespace mm::render
