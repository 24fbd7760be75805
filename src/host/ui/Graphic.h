#pragma once
// Base of the drawable widgets (Image, Text): a colour, a tint set by selectables (buttons, toggles), and
// whether pointer events can hit it. A Graphic needs a RectTransform on its object (added when missing).

#include <glm/vec4.hpp>

#include "host/Component.h"

namespace mm::ui {

class RectTransform;

enum class GraphicKind { Image, Text };

class Graphic : public Component {
public:
    ~Graphic() override;

    GraphicKind kind() const { return kind_; }

    // --- colour ---
    const glm::vec4& color() const { return color_; }
    void SetColor(const glm::vec4& c);
    float alpha() const { return color_.a; }
    void SetAlpha(float a);
    // Multiplied into the colour when drawn (a selectable's pressed / disabled look).
    const glm::vec4& tint() const { return tint_; }
    void SetTint(const glm::vec4& t);
    // Colour x tint x the alpha of the canvas groups above (what is drawn).
    glm::vec4 EffectiveColor() const;

    // --- pointer ---
    // Pointer events hit this widget only when set (and no canvas group above blocks it).
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    RectTransform* rectTransform() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    explicit Graphic(GraphicKind kind) : kind_(kind) {}

private:
    GraphicKind kind_;
    glm::vec4 color_{1.0f};
    glm::vec4 tint_{1.0f};
    bool raycastTarget_ = true;
    mutable RectTransform* rect_ = nullptr;
};

}  // namespace mm::ui
