#pragma once
// What the last frame cost the renderer.

namespace mm::render {

struct RenderStats {
    int drawCalls = 0;
    int instances = 0;  // renderers drawn
    int culled = 0;     // renderers outside the view
    int triangles = 0;
    int outlines = 0;
    int uiQuads = 0;
    int textRasterizations = 0;    // texts rasterised this frame
    int uiLayerPixels = 0;         // pixels of the overlay's layer redrawn this frame
    float renderScale = 1.0f;      // the 3D scene's size as a fraction of the screen's
    double cpuMilliseconds = 0.0;  // time spent in Render() on the CPU (GL calls included)
};

}  // namespace mm::render
