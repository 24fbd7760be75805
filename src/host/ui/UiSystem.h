#pragma once
// The widget service: keeps every canvas's rectangles and layout up to date (only what changed is
// recomputed), flattens each canvas into its draw order, and answers which widget lies under a screen point.
// The pointer events themselves are the EventSystem's.

#include <vector>

#include <glm/vec2.hpp>

#include "host/System.h"
#include "host/ui/Rect.h"

namespace mm {
class GameObject;
}

namespace mm::ui {

class Canvas;
class Graphic;
class RectTransform;

class UiSystem final : public System {
public:
    // Runs after Input (-100) and the EventSystem (-90).
    static constexpr int Order = -80;

    // One drawn widget of a canvas with what the tree above it says about it.
    struct Item {
        Graphic* graphic;
        RectTransform* rect;
        bool blocksRaycasts;
        bool clipped;
        Rect clip;  // screen pixels
    };
    // A canvas (or a nested canvas with its own sort order) in draw order.
    struct Batch {
        Canvas* canvas;
        int sortOrder;
        int sequence;  // registration order, breaks ties
        bool worldSpace;
        std::vector<Item> items;
        int built = 0;  // place in the refresh's build order, the last tie-break
    };
    struct Hit {
        GameObject* object = nullptr;
        Graphic* graphic = nullptr;
        Canvas* canvas = nullptr;
    };

    static UiSystem& Get();
    // The running engine's widget service, or nullptr when nothing has made one.
    static UiSystem* Find();

    // --- structure ---
    // Bumped whenever a widget component is added, removed, switched on or off.
    static unsigned structureVersion() { return structure_; }
    static void BumpStructure();
    // Bumped by every change to a widget setting (rectangles, colours, texts, groups).
    static unsigned long changeVersion();
    static void NoteChange();
    // A change of the draw order or of what pointer events can reach (sort orders, raycast blocking).
    static void NoteOrderChange();
    static unsigned long orderVersion();
    // Queues a widget whose rectangle or layout changed for the next layout pass.
    static void QueueLayout(RectTransform* rect);
    // True while a layout group or size fitter writes the rectangles it drives.
    static bool applyingLayout();
    // Bumped when every layout must be recomputed (the text measurer changed).
    static unsigned layoutEpoch();
    static void InvalidateAllLayouts();
    void RegisterCanvas(Canvas* canvas);
    void UnregisterCanvas(Canvas* canvas);

    // --- frame ---
    // Brings rectangles, layouts and draw lists up to date (cheap when nothing changed).
    void Refresh();
    // Cheap when nothing changed: a full Refresh after changes of structure, order or screen; otherwise only
    // the queued layouts.
    void RefreshIfChanged();
    // Overlay batches (lowest sort order first) followed by world-space batches, as of the last Refresh.
    const std::vector<Batch>& batches() const { return batches_; }
    // Number of Refresh passes so far.
    unsigned long refreshCount() const { return refreshCount_; }

    // --- hit testing (overlay canvases, topmost first) ---
    bool Raycast(glm::vec2 screen, Hit& out);
    void RaycastAll(glm::vec2 screen, std::vector<Hit>& out);

    // --- layout (used by LayoutRebuilder) ---
    // Brings the subtree under rect up to date now.
    void RebuildSubtree(RectTransform* rect);

    void LateUpdate() override { RefreshIfChanged(); }

private:
    struct Context {
        bool blocks;
        bool clipped;
        Rect clip;
        int batch;  // index into batches_, -1 for layout only
    };
    void Visit(RectTransform* rt, Context ctx);
    void RefreshLayout();
    void ClearQueue();
    void Layout(RectTransform* rt);
    bool HitItem(const Item& item, glm::vec2 screen) const;

    struct CanvasEntry {
        Canvas* canvas;
        int sequence;
    };
    static inline unsigned structure_ = 1;

    std::vector<CanvasEntry> canvases_;
    std::vector<Batch> batches_;
    std::vector<std::vector<Item>> spare_;
    int nextSequence_ = 0;
    unsigned long refreshCount_ = 0;
    unsigned structureSeen_ = 0;
    unsigned long changeSeen_ = 0;
    unsigned long orderSeen_ = 0;
    unsigned long hierarchySeen_ = ~0ul;
    glm::vec2 screenSeen_{0.0f};
    // Set when a layout change was found below a group already laid out in this pass.
    bool rerun_ = false;
};

}  // namespace mm::ui
