#include "content/FitToWidth.h"

#include <algorithm>
#include <cmath>

#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/ui/RectTransform.h"

namespace mm::content {

void FitToWidth::LateUpdate() {
    const GameObject* parent = gameObject()->parent();
    const auto* own = gameObject()->GetComponent<ui::RectTransform>();
    const auto* room = parent ? parent->GetComponent<ui::RectTransform>() : nullptr;
    if (!own || !room) return;
    const float width = own->rect().width;
    const float available = room->rect().width - 2.0f * margin;
    if (width <= 0.0f || available <= 0.0f) return;
    const float scale = std::min(1.0f, available / width);
    // Only a real change touches the transform (and so the layout of everything below it).
    if (std::abs(transform()->localScale().x - scale) > 1e-4f)
        transform()->SetLocalScale(glm::vec3(scale, scale, 1.0f));
}

}  // namespace mm::content
