#pragma once
// Draws widgets: images (colour, sprite, nine-slice, rounded corners, horizontal / vertical / radial fill)
// and texts (rasterised once through the TextCache, tinted by the widget colour). Overlay canvases go on
// the resolved frame in screen pixels; world-space canvases are drawn into the 3D scene with its depth.
// Neighbouring quads with the same texture and clip share a draw call. World-space widgets are regrouped by
// texture (UiBatchOrder: price labels on many racks take a draw per texture), keeping the order of any two
// that overlap on screen, so the picture is the same with far fewer draw calls.
//
// The overlay rarely changes from one frame to the next, so it is kept in a layer of its own: a texture of
// the frame's size holding it with premultiplied alpha, redrawn only inside the rectangles of the quads that
// changed (compared quad by quad with what the layer holds: corners, colours, texture and its contents,
// clip), and blended over the frame each frame as a few rectangles covering only the tiles it paints.
// Blending the premultiplied layer gives the picture of blending its widgets one by one, to the rounding of a
// colour step where widgets are translucent.

#include <array>
#include <cstdint>
#include <vector>

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "host/render/RenderStats.h"
#include "host/render/UiBatchOrder.h"
#include "host/render/gl/GlProgram.h"
#include "host/render/gl/GpuTextures.h"
#include "host/render/text/TextCache.h"
#include "host/ui/Drawable.h"

namespace mm::render {

class UiPass {
public:
    // Texture resolution of world-space texts: texels per world unit of font size (em).
    static constexpr float WorldTextTexelsPerUnit = 2000.0f;
    static constexpr int MinWorldTextPixels = 12;
    static constexpr int MaxWorldTextPixels = 128;

    UiPass() = default;
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    bool Init(bool gles);
    // Overlay drawables onto a target of the given pixel size.
    void DrawScreen(const std::vector<ui::Drawable>& drawables, glm::ivec2 target, TextCache& texts,
                    GpuTextures& textures, RenderStats& stats);
    // The same through the cached layer, blended onto the framebuffer bound when called.
    void DrawScreenLayered(const std::vector<ui::Drawable>& drawables, glm::ivec2 target, TextCache& texts,
                           GpuTextures& textures, RenderStats& stats);
    // Pixels of the frame the layer is blended over (the tiles its visible quads touch).
    long layerCoverPixels() const { return coverPixels_; }
    // Forgets the layer's contents: the next layered draw paints it whole.
    void InvalidateLayer() { layerValid_ = false; }
    // World-space drawables with the camera's view-projection (depth tested, not written).
    void DrawWorld(const std::vector<ui::Drawable>& drawables, const glm::mat4& viewProjection,
                   TextCache& texts, GpuTextures& textures, RenderStats& stats);

private:
    TextRequest textRequest_;
    struct Vertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec2 local;  // 0..1 across the widget's rectangle
        glm::vec4 color;
        glm::vec2 size;    // the rectangle's size, canvas units
        glm::vec4 params;  // corner radius, fill kind, fill amount, fill origin (+4 when clockwise)
        float mode;        // 0 colour x texture, 1 text coverage
        bool operator==(const Vertex&) const = default;
    };
    // The shader variants: plain (colour x texture), with rounded corners, with corners and fills (every
    // world-space widget, whose runs are regrouped by texture alone), and the first two without the texture
    // (plain-colour images).
    static constexpr int PlainShader = 0;
    static constexpr int RoundedShader = 1;
    static constexpr int FullShader = 2;
    static constexpr int SolidShader = 3;
    static constexpr int SolidRoundedShader = 4;
    static constexpr int ShaderCount = 5;
    struct Run {
        GLuint texture;
        bool clipped;
        ui::Rect clip;
        int first;
        int count;
        int shader;
    };

    void Build(const std::vector<ui::Drawable>& drawables, bool world, TextCache& texts,
               GpuTextures& textures, RenderStats& stats);
    void AddImage(const ui::Drawable& d, GpuTextures& textures);
    void AddText(const ui::Drawable& d, bool world, TextCache& texts, RenderStats& stats);
    void AddRichText(const ui::Drawable& d, bool world, int px, TextCache& texts, RenderStats& stats);
    // A quad over the local rectangle `part` with texture coordinates `uv` (u0, v0, u1, v1; v0 at the
    // bottom).
    // Leaves out the part under `hole_` (see UiCover).
    void AddQuad(const ui::Drawable& d, const ui::Rect& part, const glm::vec4& uv, GLuint texture, float mode,
                 const glm::vec4& params, const glm::vec2& snap = glm::vec2(0.0f));
    void EmitQuad(const ui::Drawable& d, const ui::Rect& part, const glm::vec4& uv, GLuint texture,
                  float mode, const glm::vec4& params, const glm::vec2& snap);
    // Overlay only: each widget's solid middle in screen pixels (zero size when it has none), and for the
    // widget being built the part of it a later widget paints over opaquely, in its own space.
    void FindCovers(const std::vector<ui::Drawable>& drawables);
    ui::Rect HoleFor(const std::vector<ui::Drawable>& drawables, std::size_t index) const;
    // Draws the runs built; with `bound` (x, y, w, h in pixels, w > 0), only inside it.
    void Flush(const glm::mat4& projection, RenderStats& stats, const glm::ivec4& bound = glm::ivec4(0));
    // The layer: its texture for the size, what changed since it was drawn, the rectangles it covers.
    bool EnsureLayer(glm::ivec2 size);
    void FindChanges(glm::ivec2 size);
    void CoverLayer(glm::ivec2 size);
    void CompositeLayer(glm::ivec2 size, RenderStats& stats);
    // Reorders the world-space quads built so far into texture groups (see above) and rebuilds the runs.
    void GroupByTexture(const glm::mat4& viewProjection);

    struct Shader {
        GlProgram program;
        GLint projection = -1;
        GLint texture = -1;
    };
    std::array<Shader, ShaderCount> shaders_;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
    // The quads of each world-space widget, for regrouping (see UiBatchOrder).
    std::vector<UiPiece> pieces_;
    std::vector<Vertex> regrouped_;
    std::vector<ui::Rect> covers_;
    ui::Rect hole_{};
    GLuint white_ = 0;  // the texture of plain-colour images

    // What the layer holds, quad by quad: the vertices and how each quad was drawn.
    struct QuadKey {
        GLuint texture = 0;
        std::uint32_t serial = 0;  // the texture's contents (GpuTextures::Serial)
        int shader = 0;
        bool clipped = false;
        ui::Rect clip{};
        bool operator==(const QuadKey&) const = default;
    };
    void KeysOfRuns(std::vector<QuadKey>& keys) const;
    static bool Shows(const std::vector<Vertex>& vertices, std::size_t quad);
    glm::ivec4 QuadBounds(const std::vector<Vertex>& vertices, const std::vector<QuadKey>& keys,
                          std::size_t quad, glm::ivec2 size) const;
    std::vector<Vertex> layerVertices_;
    std::vector<QuadKey> layerKeys_;
    std::vector<QuadKey> keys_;
    std::vector<glm::ivec4> dirty_;  // x0, y0, x1, y1 in pixels
    std::vector<std::uint8_t> tiles_;
    std::vector<std::size_t> open_;
    std::vector<glm::vec4> coverVertices_;  // position, texture coordinate
    bool layerValid_ = false;
    glm::ivec2 layerSize_{0};
    GLuint layerFbo_ = 0, layerTex_ = 0;
    GlProgram composite_;
    GLint compositeProjection_ = -1, compositeLayer_ = -1;
    GLuint compositeVao_ = 0, compositeVbo_ = 0;
    int coverCount_ = 0;
    long coverPixels_ = 0;
};

}  // namespace mm::render
