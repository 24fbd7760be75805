#pragma once
// One widget to draw, as the canvas hands it to the renderer: its quad, colour and the widget itself for
// kind-specific settings (Image: sprite, fill, corner radius; Text: string, resolved size, alignment ...).
// Pointers are valid for the frame in which they were collected.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "host/ui/Rect.h"

namespace mm::ui {

class Canvas;
class Graphic;
class Image;
class Text;

struct Drawable {
    const Graphic* graphic = nullptr;
    const Image* image = nullptr;  // set for images
    const Text* text = nullptr;    // set for texts
    const Canvas* canvas = nullptr;
    // The widget's rectangle in its own space (origin at its pivot, canvas units).
    Rect localRect{};
    // Maps localRect space to screen pixels (overlay, origin lower-left, z 0) or to world space (world-space
    // canvases).
    glm::mat4 localToTarget{1.0f};
    // localRect's corners through localToTarget: lower-left, upper-left, upper-right, lower-right.
    glm::vec3 corners[4]{};
    // Colour x tint x effective alpha of the canvas groups above.
    glm::vec4 color{1.0f};
    // Screen pixels (overlay) or world units (world space) per canvas unit, for font sizes and radii.
    float unitScale = 1.0f;
    // Position in the canvas's draw order (0 first); later entries are drawn on top.
    int order = 0;
    int canvasSortOrder = 0;
    bool worldSpace = false;
    // When set, only the part inside clipRect (screen pixels, overlay) is drawn.
    bool clipped = false;
    Rect clipRect{};
};

}  // namespace mm::ui
