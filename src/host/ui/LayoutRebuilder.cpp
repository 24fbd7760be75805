/*
 * Forwards rebuild requests: immediate ones to the UiSystem, deferred ones as a dirty mark; null
 * is ignored.
 */
#include "host/ui/LayoutRebuilder.h"

#include "host/ui/RectTransform.h"
#include "host/ui/UiSystem.h"

namespace mm::ui {

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (!rect) return;
    UiSystem::Get().RebuildSubtree(rect);
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (rect) rect->MarkLayoutDirty();
}

}  // namespace mm::ui
