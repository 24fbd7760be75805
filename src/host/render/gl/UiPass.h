#pragma once
// Draws widgets: images (colour, sprite, nine-slice, rounded corners, horizontal / vertical / radial fill)
// and texts (rasterised once through the TextCache, tinted by the widget colour). Overlay canvases go on
// the resolved frame in screen pixels; world-space canvases are drawn into the 3D scene with its depth.
// Neighbouring quads with the same texture and clip share a draw call. World-space widgets are regrouped by
// texture (UiBatchOrder: price labels on many racks take a draw per texture), keeping the order of any two
// that overlap on screen, so the picture is the same with far fewer draw calls.

#include <array>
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
    void Flush(const glm::mat4& projection, RenderStats& stats);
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
};

}  // namespace mm::render
