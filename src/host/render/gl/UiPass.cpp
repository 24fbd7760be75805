/*
 * Turns lists of UI drawables into textured quads and draws them with as few draw calls as their
 * order, textures and clips allow. Build converts each image or text into six vertices per quad
 * and collects neighbouring quads into runs, which Flush uploads and draws. Screen widgets go
 * straight to the bound framebuffer or through a layer texture kept between frames, where just the
 * rectangles that changed are redrawn before the layer is blended over the frame. World labels
 * take the same path, but are regrouped by texture and tested against the scene's depth. The
 * vertex and run lists are shared by these steps and rebuilt on each draw, so Build has to come
 * first.
 */
#include "host/render/gl/UiPass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "host/render/UiCover.h"
#include "host/render/text/FontLibrary.h"
#include "host/ui/Image.h"
#include "host/ui/RichText.h"
#include "host/ui/Text.h"

namespace mm::render {
namespace {

// Screen pixels left around a widget's solid middle before it counts as covering what lies below.
constexpr float CoverMargin = 1.0f;

// The locations 0 to 6 must agree with the attribute set-up in UiPass::Init. The position has
// three components because world labels pass through this shader too; aLocal runs from 0 to 1 over
// the widget's whole rectangle and drives the corners and fills, while aUv addresses the texture.
constexpr const char* UiVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec2 aSize;
layout(location = 5) in vec4 aParams;
layout(location = 6) in float aMode;
uniform mat4 uProjection;
// The colour, size, corner and fill parameters and the mode are the same at every corner of a quad: flat,
// they are not interpolated per pixel (on a software rasteriser each interpolated value costs per pixel).
out vec2 vUv;
out vec2 vLocal;
flat out vec4 vColor;
flat out vec2 vSize;
flat out vec4 vParams;
flat out float vMode;
void main() {
    vUv = aUv;
    vLocal = aLocal;
    vColor = aColor;
    vSize = aSize;
    vParams = aParams;
    vMode = aMode;
    gl_Position = uProjection * vec4(aPosition, 1.0);
}
)";

// ROUNDED, FILLED and TEXTURED are defined in front of this text by Init. vParams holds the corner
// radius, the fill kind, the filled share, and the origin with 4 added for clockwise. In mode 1
// the texture's red channel is coverage that scales alpha; in mode 0 the texel multiplies the
// colour. A radial fill measures its angle from the origin's direction: with origin 0 (down),
// clockwise and a share of 0.25, the quarter from the bottom to the left side stays. Fragments
// left with no alpha are discarded.
constexpr const char* UiFragmentShader = R"(
in vec2 vUv;
in vec2 vLocal;
flat in vec4 vColor;
flat in vec2 vSize;
flat in vec4 vParams;
flat in float vMode;
uniform sampler2D uTexture;
layout(location = 0) out vec4 oColor;

float RoundedBox(vec2 p, vec2 halfSize, float r) {
    vec2 q = abs(p) - halfSize + vec2(r);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

void main() {
    vec4 c = vColor;
#if TEXTURED
    vec4 t = texture(uTexture, vUv);
    if (vMode > 0.5) c.a *= t.r;
    else c *= t;
#endif

#if ROUNDED
    // Rounded corners, antialiased over one screen pixel whatever the scale.
    float radius = min(vParams.x, 0.5 * min(vSize.x, vSize.y));
    float d = RoundedBox((vLocal - 0.5) * vSize, 0.5 * vSize, radius);
    float aa = max(fwidth(d), 1e-5);
    if (radius > 0.0) c.a *= clamp(0.5 - d / aa, 0.0, 1.0);
#endif

#if FILLED
    int kind = int(vParams.y + 0.5);
    if (kind > 0) {
        float amount = vParams.z;
        int origin = int(vParams.w + 0.5) - (vParams.w >= 3.5 ? 4 : 0);
        bool clockwise = vParams.w >= 3.5;
        if (kind == 1) {
            float u = origin == 0 ? vLocal.x : 1.0 - vLocal.x;
            if (u > amount) discard;
        } else if (kind == 2) {
            float v = origin == 0 ? vLocal.y : 1.0 - vLocal.y;
            if (v > amount) discard;
        } else {
            vec2 p = vLocal - 0.5;
            vec2 o = origin == 0 ? vec2(0.0, -1.0) : origin == 1 ? vec2(1.0, 0.0) : origin == 2 ? vec2(0.0, 1.0)
                                                                                            : vec2(-1.0, 0.0);
            float turn = o.x * p.y - o.y * p.x;
            float angle = atan(clockwise ? -turn : turn, dot(o, p));
            if (angle < 0.0) angle += 6.2831853;
            if (angle > amount * 6.2831853) discard;
        }
    }
#endif
    if (c.a <= 0.0) discard;
    oColor = c;
}
)";

// The layer over the frame: a plain texture read at the pixel's own texel (the rectangles' corners lie on
// pixel edges), blended premultiplied (ONE, ONE_MINUS_SRC_ALPHA).
constexpr const char* CompositeVertexShader = R"(
layout(location = 0) in vec4 aCorner;
uniform mat4 uProjection;
out vec2 vUv;
void main() {
    vUv = aCorner.zw;
    gl_Position = uProjection * vec4(aCorner.xy, 0.0, 1.0);
}
)";
constexpr const char* CompositeFragmentShader = R"(
uniform sampler2D uLayer;
in vec2 vUv;
layout(location = 0) out vec4 oColor;
void main() {
    oColor = texture(uLayer, vUv);
}
)";
// Pixels of a side of the tiles the layer is blended over in: those any of its quads touches.
constexpr int LayerTile = 8;
// More changed rectangles than this in a frame are redrawn as the one rectangle around them all.
constexpr std::size_t MaxDirtyRects = 8;

// Rectangles are (x0, y0, x1, y1). The comparisons include equality, so two that merely share an
// edge count as touching: (0, 0, 8, 8) and (8, 0, 16, 8) do.
bool Touch(const glm::ivec4& a, const glm::ivec4& b) {
    return a.x <= b.z && b.x <= a.z && a.y <= b.w && b.y <= a.w;
}

// The smallest rectangle around both. It may take in pixels that neither held, which costs some
// redrawing but does no harm, as a changed rectangle is cleared and then redrawn with everything
// that falls inside it.
glm::ivec4 Union(const glm::ivec4& a, const glm::ivec4& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.z, b.z), std::max(a.w, b.w)};
}

// The numbers are those the fragment shader compares its fill kind with, so both must change
// together. 0 means the image is drawn whole, and EmitQuad relies on it to choose a shader without
// the fill code.
float FillKind(const ui::Image& img) {
    if (img.type() != ui::ImageType::Filled) return 0.0f;
    switch (img.fillMethod()) {
        case ui::FillMethod::Horizontal:
            return 1.0f;
        case ui::FillMethod::Vertical:
            return 2.0f;
        case ui::FillMethod::Radial360:
            return 3.0f;
    }
    return 0.0f;
}

// 0 is left, 1 centre and 2 right. The value is used here to place the quad and is also handed on
// in the text request; anchors not named fall to the left.
int HorizontalAlign(ui::TextAnchor a) {
    switch (a) {
        case ui::TextAnchor::UpperCenter:
        case ui::TextAnchor::MiddleCenter:
        case ui::TextAnchor::LowerCenter:
            return 1;
        case ui::TextAnchor::UpperRight:
        case ui::TextAnchor::MiddleRight:
        case ui::TextAnchor::LowerRight:
            return 2;
        default:
            return 0;
    }
}

// 0 hangs the text from the top of its rectangle, 1 centres it and 2 rests it on the bottom. Both
// text paths test for 1 and 2 and keep the top otherwise.
int VerticalAlign(ui::TextAnchor a) {
    switch (a) {
        case ui::TextAnchor::MiddleLeft:
        case ui::TextAnchor::MiddleCenter:
        case ui::TextAnchor::MiddleRight:
            return 1;
        case ui::TextAnchor::LowerLeft:
        case ui::TextAnchor::LowerCenter:
        case ui::TextAnchor::LowerRight:
            return 2;
        default:
            return 0;
    }
}

}  // namespace

// Deleting GL objects needs the context they were made in to be current, so the pass must be
// destroyed before that context goes away.
UiPass::~UiPass() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (compositeVbo_) glDeleteBuffers(1, &compositeVbo_);
    if (compositeVao_) glDeleteVertexArrays(1, &compositeVao_);
    if (layerFbo_) glDeleteFramebuffers(1, &layerFbo_);
    if (layerTex_) glDeleteTextures(1, &layerTex_);
}

// Needs a current GL context. A shader that fails to build ends the set-up at once with false,
// leaving the vertex arrays after it unmade, so the pass must not be drawn with in that case.
bool UiPass::Init(bool gles) {
    // Plain quads (texts, square images) skip the corner and fill work, and plain-colour ones (drawn with
    // the white texture) the texture read: on a software rasteriser every fragment pays for every line of
    // the shader, taken or not.
    constexpr const char* Defines[ShaderCount] = {
        "#define ROUNDED 0\n#define FILLED 0\n#define TEXTURED 1\n",
        "#define ROUNDED 1\n#define FILLED 0\n#define TEXTURED 1\n",
        "#define ROUNDED 1\n#define FILLED 1\n#define TEXTURED 1\n",
        "#define ROUNDED 0\n#define FILLED 0\n#define TEXTURED 0\n",
        "#define ROUNDED 1\n#define FILLED 0\n#define TEXTURED 0\n"};
    // The position in Defines is the index EmitQuad stores in a run and Flush looks up in
    // shaders_. Moving an entry without moving the matching shader constant would draw quads with
    // the wrong variant.
    for (int i = 0; i < ShaderCount; ++i) {
        Shader& shader = shaders_[static_cast<std::size_t>(i)];
        const std::string fragment = std::string(Defines[i]) + UiFragmentShader;
        if (!shader.program.Build("ui", UiVertexShader, fragment, gles)) return false;
        shader.projection = shader.program.Uniform("uProjection");
        shader.texture = shader.program.Uniform("uTexture");
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    // The vertex array remembers which buffer was bound when each attribute pointer was set. vbo_
    // therefore has to be bound before the attr calls, and Flush can later refill the same buffer
    // without describing the layout again.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex));
    auto attr = [](GLuint loc, GLint n, std::size_t offset) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    };
    attr(0, 3, offsetof(Vertex, position));
    attr(1, 2, offsetof(Vertex, uv));
    attr(2, 2, offsetof(Vertex, local));
    attr(3, 4, offsetof(Vertex, color));
    attr(4, 2, offsetof(Vertex, size));
    attr(5, 4, offsetof(Vertex, params));
    attr(6, 1, offsetof(Vertex, mode));
    glBindVertexArray(0);

    if (!composite_.Build("ui layer", CompositeVertexShader, CompositeFragmentShader, gles)) return false;
    compositeProjection_ = composite_.Uniform("uProjection");
    compositeLayer_ = composite_.Uniform("uLayer");
    glGenVertexArrays(1, &compositeVao_);
    glGenBuffers(1, &compositeVbo_);
    glBindVertexArray(compositeVao_);
    glBindBuffer(GL_ARRAY_BUFFER, compositeVbo_);
    glEnableVertexAttribArray(0);
    // One vec4 per corner: x and y are the position in pixels, z and w the texture coordinate.
    // CoverLayer writes its corners in this order.
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(glm::vec4), nullptr);
    glBindVertexArray(0);
    return true;
}

// Adds one part of a widget, leaving out the area in hole_ that a later widget hides anyway. Build
// sets hole_ for the widget being added. Parts without area are dropped here, which also keeps the
// divisions below from dividing by zero; nine-slice images count on that when a slice shrinks to
// nothing.
void UiPass::AddQuad(const ui::Drawable& d, const ui::Rect& part, const glm::vec4& uv, GLuint texture,
                     float mode, const glm::vec4& params, const glm::vec2& snap) {
    if (part.width <= 0.0f || part.height <= 0.0f) return;
    std::array<ui::Rect, 4> pieces;
    const int n = CutOut(part, hole_, pieces);
    for (int i = 0; i < n; ++i) {
        const ui::Rect& p = pieces[static_cast<std::size_t>(i)];
        // The texture runs across the piece as it ran across the whole part.
        const float u0 = (p.xMin() - part.xMin()) / part.width, u1 = (p.xMax() - part.xMin()) / part.width;
        const float v0 = (p.yMin() - part.yMin()) / part.height, v1 = (p.yMax() - part.yMin()) / part.height;
        // Takes the same share of the texture range as the piece takes of the part. For a part
        // from 10 to 50 and a piece from 20 to 30, u0 is 0.25 and u1 is 0.5; with a texture range
        // of 0.2 to 0.6 the piece then reads 0.3 to 0.4.
        const glm::vec4 pieceUv(uv.x + (uv.z - uv.x) * u0, uv.y + (uv.w - uv.y) * v0,
                                uv.x + (uv.z - uv.x) * u1, uv.y + (uv.w - uv.y) * v1);
        // An uncut part passes its texture coordinates on untouched, so they pick up no rounding
        // from the arithmetic above.
        EmitQuad(d, p, n == 1 && p == part ? uv : pieceUv, texture, mode, params, snap);
    }
}

// Appends the six vertices of one quad and either extends the last run or starts a new one. The
// snap is added after the transform, so it is measured in target units and not in the widget's
// own.
void UiPass::EmitQuad(const ui::Drawable& d, const ui::Rect& part, const glm::vec4& uv, GLuint texture,
                      float mode, const glm::vec4& params, const glm::vec2& snap) {
    const ui::Rect& full = d.localRect;
    // Local coordinates are taken against the widget's full rectangle, not the part being drawn.
    // The nine slices of an image, or the pieces around a hole, therefore share one set of rounded
    // corners and one fill. The tiny minimum avoids a division by zero.
    const glm::vec2 fullSize(std::max(full.width, 1e-6f), std::max(full.height, 1e-6f));
    auto vertex = [&](float x, float y, float u, float vFromBottom) {
        glm::vec3 p = glm::vec3(d.localToTarget * glm::vec4(x, y, 0.0f, 1.0f));
        p.x += snap.x;
        p.y += snap.y;
        // Bitmaps are stored top row first, so the texture's t runs downwards.
        return Vertex{p,
                      {u, 1.0f - vFromBottom},
                      (glm::vec2(x, y) - full.min()) / fullSize,
                      d.color,
                      full.size(),
                      params,
                      mode};
    };
    const Vertex ll = vertex(part.xMin(), part.yMin(), uv.x, uv.y);
    const Vertex ul = vertex(part.xMin(), part.yMax(), uv.x, uv.w);
    const Vertex ur = vertex(part.xMax(), part.yMax(), uv.z, uv.w);
    const Vertex lr = vertex(part.xMax(), part.yMin(), uv.z, uv.y);
    // The white texture multiplies by exactly 1: a plain-colour image needs no texture read.
    const bool solid = texture == white_ && mode == 0.0f;
    // World quads and fills get the full shader whatever their texture. Otherwise a radius above 0
    // chooses a rounded variant, and a solid quad the one without a texture read: a white image of
    // radius 8 on screen gets SolidRoundedShader, a text PlainShader.
    const int shader = d.worldSpace || params.y > 0.5f ? FullShader
                       : params.x > 0.0f               ? (solid ? SolidRoundedShader : RoundedShader)
                                                       : (solid ? SolidShader : PlainShader);
    // Quads are joined only with the run just before them. Looking further back for a matching run
    // would save draw calls but change which widget is painted over which. The clip rectangle is
    // compared just when clipping is on, as it has no effect otherwise.
    const bool sameRun = !runs_.empty() && runs_.back().texture == texture && runs_.back().shader == shader &&
                         runs_.back().clipped == d.clipped && (!d.clipped || runs_.back().clip == d.clipRect);
    if (!sameRun)
        runs_.push_back({texture, d.clipped, d.clipRect, static_cast<int>(vertices_.size()), 0, shader});
    // Two triangles that share the lower left and upper right corners. The fixed six vertices per
    // quad matter elsewhere: KeysOfRuns, Shows, QuadBounds and FindChanges find quad q at vertex q
    // * 6.
    vertices_.insert(vertices_.end(), {ll, ul, ur, ll, ur, lr});
    runs_.back().count += 6;
}

// Draws an image as one quad, or as nine when it is sliced and its texture entry has a border. The
// entry stays null when the lookup supplies none; the image is then stretched over the whole
// rectangle.
void UiPass::AddImage(const ui::Drawable& d, GpuTextures& textures) {
    const ui::Image& img = *d.image;
    const TextureEntry* entry = nullptr;
    const GLuint tex = textures.Get(img.sprite(), &entry);
    // A filled image at nothing shows no pixel: its quad would only be shaded and thrown away.
    if (img.type() == ui::ImageType::Filled && img.fillAmount() <= 0.0f) return;
    // Packs two settings into one float. The origin keeps its lowest two bits, 0 to 3, and
    // clockwise adds 4: origin 2 clockwise gives 6, from which the shader takes 4 away again to
    // get 2.
    const float origin = static_cast<float>(img.fillOrigin() & 3) + (img.fillClockwise() ? 4.0f : 0.0f);
    const glm::vec4 params(img.cornerRadius(), FillKind(img), std::clamp(img.fillAmount(), 0.0f, 1.0f),
                           origin);
    ui::Rect r = d.localRect;
    const bool sliced = img.type() == ui::ImageType::Sliced && entry && entry->border != glm::vec4(0.0f);
    if (entry && img.preserveAspect() && !sliced && r.width > 0.0f && r.height > 0.0f) {
        const float aspect =
            static_cast<float>(entry->bitmap.width) / static_cast<float>(entry->bitmap.height);
        // Shrinks the side that is too long and centres the result. A square sprite in a rectangle
        // of 200 by 100 has aspect 1 against 2, so the width becomes 100 and x moves by 50.
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            const float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    if (!sliced) {
        AddQuad(d, r, glm::vec4(0, 0, 1, 1), tex, 0.0f, params);
        return;
    }
    // Nine-slice: corners keep their size (shrunk together when the rectangle is smaller than them).
    const glm::vec4 b = entry->border;  // left, bottom, right, top (sprite pixels = canvas units)
    // One factor serves both axes, so the corners keep their shape. Borders of 20 and 20 in a
    // width of 30 give 0.75: each corner is 15 wide and the middle column has no width left, so
    // AddQuad drops it. The tiny minimum covers an axis without borders, whose quotient then
    // becomes huge and loses to 1.
    const float fit =
        std::min({1.0f, r.width / std::max(b.x + b.z, 1e-6f), r.height / std::max(b.y + b.w, 1e-6f)});
    const float tw = static_cast<float>(entry->bitmap.width), th = static_cast<float>(entry->bitmap.height);
    const float xs[4] = {r.xMin(), r.xMin() + b.x * fit, r.xMax() - b.z * fit, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + b.y * fit, r.yMax() - b.w * fit, r.yMax()};
    // The texture cuts use the unshrunk border, so a corner drawn smaller still shows its whole
    // part of the sprite. Both ys and vs count from the bottom; EmitQuad turns v round for bitmaps
    // stored from the top.
    const float us[4] = {0.0f, b.x / tw, 1.0f - b.z / tw, 1.0f};
    const float vs[4] = {0.0f, b.y / th, 1.0f - b.w / th, 1.0f};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            AddQuad(d, ui::Rect{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                    glm::vec4(us[i], vs[j], us[i + 1], vs[j + 1]), tex, 0.0f, params);
}

// Gets the text as one rasterised image and places it as a single quad. The glyphs are rasterised
// for the size they will have on the target, then scaled back to canvas units, so layout stays in
// the widget's own coordinates.
void UiPass::AddText(const ui::Drawable& d, bool world, TextCache& texts, RenderStats& stats) {
    const ui::Text& t = *d.text;
    const float fontSize = t.resolvedFontSize();
    if (fontSize <= 0.0f || d.unitScale <= 0.0f) return;
    const ui::Rect& r = d.localRect;
    const float em = fontSize * d.unitScale;  // screen pixels, or world units
    const int px = world ? std::clamp(static_cast<int>(std::lround(em * WorldTextTexelsPerUnit)),
                                      MinWorldTextPixels, MaxWorldTextPixels)
                         : std::clamp(static_cast<int>(std::lround(em)), FontLibrary::MinPixelSize,
                                      FontLibrary::MaxPixelSize);
    const float lineHeight = fontSize * ui::Text::LineHeightPerEm * t.lineSpacing();
    // Rich text whose markup leaves nothing to strip takes the ordinary path below, and so keeps
    // wrapping and several lines.
    if (t.richText() && t.plainText() != t.text()) {
        AddRichText(d, world, px, texts, stats);
        return;
    }
    // Kept between texts and frames: the string keeps its room, so drawing a text again allocates nothing.
    TextRequest& request = textRequest_;
    request.text.assign(t.text());
    request.maxLines = 0;
    request.pixelSize = px;
    request.style = t.fontStyle();
    // The wrap width is given in ems, which makes it independent of the pixel size chosen above: a
    // rectangle 240 wide with a font size of 24 wraps at 10 ems. 0 stands for no wrapping.
    // Dividing is possible because sizes of 0 and below have already returned.
    request.wrapEms = t.wrap() ? r.width / fontSize : 0.0f;
    request.lineSpacing = t.lineSpacing();
    request.horizontalAlign = HorizontalAlign(t.alignment());
    // Counts the whole lines that fit. The 0.01 keeps rounding from losing one: a height of 60
    // with lines of 20 must give 3 even if the quotient comes out as 2.9999. At least one line is
    // kept, however low the rectangle is.
    if (t.verticalOverflow() == ui::VerticalWrap::Truncate && lineHeight > 0.0f)
        request.maxLines = std::max(1, static_cast<int>(std::floor(r.height / lineHeight + 0.01f)));
    // The counter's growth over this one lookup is what the text added to the frame's statistics;
    // a lookup that rasterises nothing adds 0.
    const long before = texts.rasterizations();
    const TextImage* image = texts.Get(request);
    stats.textRasterizations += static_cast<int>(texts.rasterizations() - before);
    if (!image) return;

    // Undoes the scale of the rasterised size. With font size 20 and a unit scale of 1.5 the text
    // is rasterised at 30 pixels, so a texel is 20 / 30 of a canvas unit, which the transform's
    // 1.5 turns back into one pixel.
    const float k = fontSize / static_cast<float>(px);  // canvas units per texel
    const float w = static_cast<float>(image->width) * k;
    const float h = static_cast<float>(image->height) * k;
    const float pad = image->padding * k;
    // The height of the lines alone, without the image's padding. Vertical alignment goes by it,
    // so the padding does not push the text off centre.
    const float content = static_cast<float>(image->lineCount) * image->lineHeight * k;
    float x = r.xMin();
    if (request.horizontalAlign == 1) x = r.center().x - w * 0.5f;
    if (request.horizontalAlign == 2) x = r.xMax() - w;
    float top = r.yMax();
    const int valign = VerticalAlign(t.alignment());
    if (valign == 1) top = r.center().y + content * 0.5f;
    if (valign == 2) top = r.yMin() + content;
    // The quad's top edge lies one padding above the first line, so that line itself starts at
    // top. From there the quad reaches down by the image's height, padding included.
    const ui::Rect quad{x, top + pad - h, w, h};
    glm::vec2 snap(0.0f);
    if (!world) {
        // Texels land on whole pixels when the text is not rotated or scaled away from 1:1.
        const glm::vec3 corner = glm::vec3(d.localToTarget * glm::vec4(quad.xMin(), quad.yMax(), 0.0f, 1.0f));
        // Rounds the upper left corner, where the bitmap's first row begins: a corner at x 100.3
        // is moved by -0.3. World text is left alone, since its units are not pixels and rounding
        // would shift the label visibly.
        snap = glm::vec2(std::round(corner.x) - corner.x, std::round(corner.y) - corner.y);
    }
    AddQuad(d, quad, glm::vec4(0, 0, 1, 1), GpuTextures::ForText(*image), 1.0f, glm::vec4(0.0f), snap);
}

// Works in two passes, because centring or right alignment needs the width of the whole line
// before the first run can be placed. Neither wrapping nor the overflow setting is applied here.
void UiPass::AddRichText(const ui::Drawable& d, bool world, int px, TextCache& texts, RenderStats& stats) {
    // Marked-up texts are drawn on one line: each run rasterised on its own, side by side, in its colour.
    const ui::Text& t = *d.text;
    const float fontSize = t.resolvedFontSize();
    const std::vector<ui::RichTextRun> runs = ui::RichText::Parse(t.text(), t.fontStyle());
    struct Placed {
        const TextImage* image;
        glm::vec4 color;
    };
    std::vector<Placed> placed;
    const float k = fontSize / static_cast<float>(px);  // canvas units per texel
    float width = 0.0f;
    for (const ui::RichTextRun& run : runs) {
        TextRequest request;
        request.text = run.text;
        request.pixelSize = px;
        request.style = run.style;
        request.lineSpacing = t.lineSpacing();
        request.maxLines = 1;
        const long before = texts.rasterizations();
        const TextImage* image = texts.Get(request);
        stats.textRasterizations += static_cast<int>(texts.rasterizations() - before);
        // A run without an image is left out and takes no width, so the runs after it close up.
        if (!image) continue;
        // The run's own colour multiplies the widget's, alpha included, so fading the widget fades
        // coloured runs as well. Runs without a colour multiply by 1.
        const glm::vec4 tint = run.color.value_or(glm::vec4(1.0f));
        placed.push_back({image, d.color * tint});
        width += static_cast<float>(image->width) * k;
    }
    if (placed.empty()) return;
    const ui::Rect& r = d.localRect;
    const int halign = HorizontalAlign(t.alignment());
    float x = r.xMin();
    if (halign == 1) x = r.center().x - width * 0.5f;
    if (halign == 2) x = r.xMax() - width;
    // The first run's height, padding and line height place the whole line, so the runs share one
    // top edge.
    const TextImage& first = *placed.front().image;
    const float h = static_cast<float>(first.height) * k;
    const float pad = first.padding * k;
    const float content = first.lineHeight * k;
    float top = r.yMax();
    const int valign = VerticalAlign(t.alignment());
    if (valign == 1) top = r.center().y + content * 0.5f;
    if (valign == 2) top = r.yMin() + content;
    for (const Placed& p : placed) {
        const float w = static_cast<float>(p.image->width) * k;
        const ui::Rect quad{x, top + pad - h, w, h};
        glm::vec2 snap(0.0f);
        if (!world) {
            const glm::vec3 corner =
                glm::vec3(d.localToTarget * glm::vec4(quad.xMin(), quad.yMax(), 0.0f, 1.0f));
            // Each run is snapped on its own, but x advances by the unrounded width. The rounding
            // therefore does not add up along the line: a run is never moved by more than half a
            // pixel.
            snap = glm::vec2(std::round(corner.x) - corner.x, std::round(corner.y) - corner.y);
        }
        // The quad's colour is read from the drawable, so a copy carries the run's colour while
        // the transform, clip and rectangle stay the widget's.
        ui::Drawable run = d;
        run.color = p.color;
        AddQuad(run, quad, glm::vec4(0, 0, 1, 1), GpuTextures::ForText(*p.image), 1.0f, glm::vec4(0.0f),
                snap);
        x += w;
    }
}

// Plain colour at full alpha, not rotated: such a widget replaces every pixel of its solid middle.
void UiPass::FindCovers(const std::vector<ui::Drawable>& drawables) {
    // One entry is kept per drawable, an empty one where the widget hides nothing, because HoleFor
    // looks covers up by the drawable's index.
    covers_.clear();
    for (const ui::Drawable& d : drawables) {
        ui::Rect core{};
        const glm::mat4& m = d.localToTarget;
        // With rotation or shear excluded and both scales positive, a local rectangle stays an
        // upright rectangle on screen, and its corners keep their order. That lets the mapping
        // below use one scale and one offset per axis.
        const bool upright = m[0][1] == 0.0f && m[1][0] == 0.0f && m[0][0] > 0.0f && m[1][1] > 0.0f;
        if (d.image && upright && d.color.a >= 1.0f && d.image->sprite().empty() &&
            d.image->type() != ui::ImageType::Filled) {
            const ui::Rect local = SolidCore(d.localRect, d.image->cornerRadius(), 0.0f);
            core = ui::Rect{m[3][0] + local.x * m[0][0], m[3][1] + local.y * m[1][1], local.width * m[0][0],
                            local.height * m[1][1]};
            // A pixel of margin for the antialiased rim and rounding.
            core = ui::Rect{core.x + CoverMargin, core.y + CoverMargin, core.width - 2.0f * CoverMargin,
                            core.height - 2.0f * CoverMargin};
            // A clipped widget hides only what shows inside its clip. Without this, a widget below
            // would lose pixels that nothing paints over.
            if (d.clipped) core = Overlap(core, d.clipRect);
            if (core.width <= 0.0f || core.height <= 0.0f) core = ui::Rect{};
        }
        covers_.push_back(core);
    }
}

// Returns the part of an image that need not be drawn, in the image's own units, or an empty
// rectangle. covers_ must come from FindCovers for the same list. Texts are not cut, and neither
// are images that are turned or mirrored, as the mapping back would not hold for them.
ui::Rect UiPass::HoleFor(const std::vector<ui::Drawable>& drawables, std::size_t index) const {
    const ui::Drawable& d = drawables[index];
    const glm::mat4& m = d.localToTarget;
    if (!d.image || m[0][1] != 0.0f || m[1][0] != 0.0f || !(m[0][0] > 0.0f) || !(m[1][1] > 0.0f)) return {};
    const ui::Rect& r = d.localRect;
    const ui::Rect onScreen{m[3][0] + r.x * m[0][0], m[3][1] + r.y * m[1][1], r.width * m[0][0],
                            r.height * m[1][1]};
    // The later widget that hides the most of this one.
    ui::Rect best{};
    // Starts after the widget itself, as only what is drawn later can hide it. One hole is taken,
    // the largest by area, and covers are not combined; whatever else is hidden is simply painted
    // over.
    for (std::size_t j = index + 1; j < covers_.size(); ++j) {
        const ui::Rect o = Overlap(onScreen, covers_[j]);
        if (o.width * o.height > best.width * best.height) best = o;
    }
    if (best.width <= 0.0f || best.height <= 0.0f) return {};
    // The mapping to the screen turned round: with scale 2 and offset 100, the pixels 140 to 180
    // become 20 to 40 in local units.
    return ui::Rect{(best.x - m[3][0]) / m[0][0], (best.y - m[3][1]) / m[1][1], best.width / m[0][0],
                    best.height / m[1][1]};
}

// Fills vertices_ and runs_ in drawing order, and for world labels also one piece per widget for
// GroupByTexture. white_ has to be set before the first quad, since EmitQuad compares with it.
// Covers are found for screen widgets alone: they rest on positions in pixels and on later widgets
// lying on top.
void UiPass::Build(const std::vector<ui::Drawable>& drawables, bool world, TextCache& texts,
                   GpuTextures& textures, RenderStats& stats) {
    vertices_.clear();
    runs_.clear();
    pieces_.clear();
    white_ = textures.White();
    if (!world) FindCovers(drawables);
    for (std::size_t i = 0; i < drawables.size(); ++i) {
        const ui::Drawable& d = drawables[i];
        const int first = static_cast<int>(vertices_.size());
        hole_ = world ? ui::Rect{} : HoleFor(drawables, i);
        if (d.image)
            AddImage(d, textures);
        else if (d.text)
            AddText(d, world, texts, stats);
        const int count = static_cast<int>(vertices_.size()) - first;
        // Emptied again after each widget, so a hole cannot carry over to quads added outside this
        // step.
        hole_ = ui::Rect{};
        if (world && count > 0) {
            // Every quad of a widget has its texture: that of the last run.
            const Run& run = runs_.back();
            pieces_.push_back({run.texture, run.clipped, run.clip, first, count, glm::vec4(0.0f), 0, 0});
        }
    }
    stats.uiQuads += static_cast<int>(vertices_.size() / 6);
}

// Reorders the pieces Build collected and rebuilds the vertices and runs to match. With fewer than
// two pieces nothing can be joined, and the runs from Build stay as they are.
void UiPass::GroupByTexture(const glm::mat4& viewProjection) {
    if (pieces_.size() < 2) return;
    for (UiPiece& p : pieces_) {
        glm::vec4 r(1e30f, 1e30f, -1e30f, -1e30f);
        bool behind = false;
        for (int i = p.first; i < p.first + p.count; ++i) {
            const glm::vec4 clip =
                viewProjection * glm::vec4(vertices_[static_cast<std::size_t>(i)].position, 1.0f);
            // Dividing by a w near or below zero would give a meaningless or mirrored position, so
            // the widget's remaining corners are not looked at.
            if (clip.w <= 1e-5f) {
                behind = true;
                break;
            }
            const float x = clip.x / clip.w, y = clip.y / clip.w;
            r = {std::min(r.x, x), std::min(r.y, y), std::max(r.z, x), std::max(r.w, y)};
        }
        // A widget reaching behind the eye may cover any part of the screen.
        p.screen = behind ? glm::vec4(-1e30f, -1e30f, 1e30f, 1e30f) : r;
    }
    // The ordering moves pieces but not vertices, so these are copied in the new order and each
    // run counts from its place in the copy. The full shader serves any kind of quad, which leaves
    // texture and clip as the sole reasons to start a new run.
    OrderUiPieces(pieces_);
    regrouped_.clear();
    runs_.clear();
    for (const UiPiece& p : pieces_) {
        const bool sameRun = !runs_.empty() && runs_.back().texture == p.texture &&
                             runs_.back().clipped == p.clipped && (!p.clipped || runs_.back().clip == p.clip);
        if (!sameRun)
            runs_.push_back(
                {p.texture, p.clipped, p.clip, static_cast<int>(regrouped_.size()), 0, FullShader});
        regrouped_.insert(regrouped_.end(), vertices_.begin() + p.first,
                          vertices_.begin() + p.first + p.count);
        runs_.back().count += p.count;
    }
    // Swapping keeps the memory of both lists, so later frames can reuse it.
    vertices_.swap(regrouped_);
}

// Draws the runs with the given projection. A bound (x, y, width, height) restricts drawing to
// that rectangle; one without width or height means no bound. Each call uploads the vertices
// again, so the layer pays for one upload per changed rectangle.
void UiPass::Flush(const glm::mat4& projection, RenderStats& stats, const glm::ivec4& bound) {
    if (vertices_.empty()) return;
    for (Shader& shader : shaders_) {
        shader.program.Use();
        glUniformMatrix4fv(shader.projection, 1, GL_FALSE, glm::value_ptr(projection));
        glUniform1i(shader.texture, 0);
    }
    // The loop above ended with the last shader in use, so the first run needs a switch only if it
    // wants another.
    int inUse = ShaderCount - 1;
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto bytes = static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex));
    // Asking for new storage before filling it lets the driver leave the old contents to draws
    // still under way instead of waiting for them.
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices_.data());
    glEnable(GL_BLEND);
    // Alpha has its own factors so that a cleared layer ends up premultiplied. Red 0.8 at alpha
    // 0.5 is stored as 0.4 and 0.5; CompositeLayer then adds 0.4 to half of what lies below, the
    // same as drawing the quad there directly.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    const bool bounded = bound.z > 0 && bound.w > 0;
    for (const Run& run : runs_) {
        if (run.clipped || bounded) {
            glm::ivec4 box =
                bounded ? glm::ivec4(bound.x, bound.y, bound.x + bound.z, bound.y + bound.w) : glm::ivec4(0);
            if (run.clipped) {
                // Rounded outwards, so pixels the clip covers in part are still drawn: 10.4 to
                // 20.2 becomes 10 to 21. QuadBounds rounds the same way and has to keep doing so,
                // or changed pixels could fall outside the redrawn rectangle.
                const glm::ivec4 clip(static_cast<int>(std::floor(run.clip.xMin())),
                                      static_cast<int>(std::floor(run.clip.yMin())),
                                      static_cast<int>(std::ceil(run.clip.xMax())),
                                      static_cast<int>(std::ceil(run.clip.yMax())));
                box = bounded ? glm::ivec4(std::max(box.x, clip.x), std::max(box.y, clip.y),
                                           std::min(box.z, clip.z), std::min(box.w, clip.w))
                              : clip;
            }
            // A run whose clip misses the bound is skipped without a draw call. Without a bound,
            // an empty clip instead reaches glScissor with a size of 0, which lets no pixel
            // through.
            if (bounded && (box.z <= box.x || box.w <= box.y)) continue;
            glEnable(GL_SCISSOR_TEST);
            glScissor(box.x, box.y, std::max(0, box.z - box.x), std::max(0, box.w - box.y));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        if (run.shader != inUse) {
            inUse = run.shader;
            shaders_[static_cast<std::size_t>(inUse)].program.Use();
        }
        glBindTexture(GL_TEXTURE_2D, run.texture);
        glDrawArrays(GL_TRIANGLES, run.first, run.count);
        ++stats.drawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
}

// Draws every widget anew, straight into the bound framebuffer. The projection puts one unit on
// one pixel with the origin at the lower left, the same frame of reference as glScissor. Depth
// testing is off because list order alone decides what lies on top.
void UiPass::DrawScreen(const std::vector<ui::Drawable>& drawables, glm::ivec2 target, TextCache& texts,
                        GpuTextures& textures, RenderStats& stats) {
    Build(drawables, false, texts, textures, stats);
    glDisable(GL_DEPTH_TEST);
    glViewport(0, 0, target.x, target.y);
    const glm::mat4 projection =
        glm::ortho(0.0f, static_cast<float>(target.x), 0.0f, static_cast<float>(target.y), -1.0f, 1.0f);
    Flush(projection, stats);
    glEnable(GL_DEPTH_TEST);
}

// Writes one key per quad, in vertex order, so that keys[q] belongs to the six vertices from q *
// 6. The key holds what a quad's look depends on besides its vertices.
void UiPass::KeysOfRuns(std::vector<QuadKey>& keys) const {
    keys.clear();
    for (const Run& run : runs_) {
        // GL may give a deleted texture's name to a new one, so the serial is kept beside the
        // name. An unclipped run gets an empty clip, or a change in a rectangle that has no effect
        // would count as a change of the quad.
        const QuadKey key{run.texture, GpuTextures::Serial(run.texture), run.shader, run.clipped,
                          run.clipped ? run.clip : ui::Rect{}};
        keys.insert(keys.end(), static_cast<std::size_t>(run.count / 6), key);
    }
}

// A quad of colour alpha 0 paints nothing (every fragment of it is discarded), whatever its texture.
bool UiPass::Shows(const std::vector<Vertex>& vertices, std::size_t quad) {
    return vertices[quad * 6].color.a > 0.0f;
}

// The pixels a quad can touch (x0, y0, x1, y1), a pixel wider on every side, inside its clip and the frame.
glm::ivec4 UiPass::QuadBounds(const std::vector<Vertex>& vertices, const std::vector<QuadKey>& keys,
                              std::size_t quad, glm::ivec2 size) const {
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (std::size_t i = quad * 6; i < quad * 6 + 6; ++i) {
        lo = glm::min(lo, glm::vec2(vertices[i].position));
        hi = glm::max(hi, glm::vec2(vertices[i].position));
    }
    // A quad from x 10.3 to 20.6 gives 9 to 22: rounded outwards, then one pixel more. The upper
    // limits are exclusive.
    glm::ivec4 r(static_cast<int>(std::floor(lo.x)) - 1, static_cast<int>(std::floor(lo.y)) - 1,
                 static_cast<int>(std::ceil(hi.x)) + 1, static_cast<int>(std::ceil(hi.y)) + 1);
    const QuadKey& key = keys[quad];
    if (key.clipped)
        r = glm::ivec4(std::max(r.x, static_cast<int>(std::floor(key.clip.xMin()))),
                       std::max(r.y, static_cast<int>(std::floor(key.clip.yMin()))),
                       std::min(r.z, static_cast<int>(std::ceil(key.clip.xMax()))),
                       std::min(r.w, static_cast<int>(std::ceil(key.clip.yMax()))));
    r = glm::ivec4(std::max(r.x, 0), std::max(r.y, 0), std::min(r.z, size.x), std::min(r.w, size.y));
    // Quads wholly outside their clip or the frame share the zero rectangle, which FindChanges and
    // CoverLayer recognise as empty by its width.
    if (r.z <= r.x || r.w <= r.y) return glm::ivec4(0);
    return r;
}

// Makes sure a layer of the given size exists, and returns false when the driver rejects the
// framebuffer. The names are then 0 again, so the next call tries afresh. The caller's framebuffer
// binding is restored on either outcome.
bool UiPass::EnsureLayer(glm::ivec2 size) {
    if (layerTex_ && layerSize_ == size) return true;
    if (layerFbo_) glDeleteFramebuffers(1, &layerFbo_), layerFbo_ = 0;
    if (layerTex_) glDeleteTextures(1, &layerTex_), layerTex_ = 0;
    // A new texture has undefined contents. Marking the layer invalid makes FindChanges ask for
    // the whole frame, which is cleared before anything is drawn on it.
    layerValid_ = false;
    layerSize_ = size;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenTextures(1, &layerTex_);
    glBindTexture(GL_TEXTURE_2D, layerTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has a single level, while GL's default minification filter expects mipmaps and
    // would leave it incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &layerFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, layerFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, layerTex_, 0);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (ok) return true;
    glDeleteFramebuffers(1, &layerFbo_), layerFbo_ = 0;
    glDeleteTextures(1, &layerTex_), layerTex_ = 0;
    return false;
}

// The rectangles of the layer to redraw: around every quad that is not the same as the one the layer holds
// at its place (both the old quad and the new), so every pixel outside them is covered by the same quads in
// the same order as before and keeps its value.
void UiPass::FindChanges(glm::ivec2 size) {
    dirty_.clear();
    if (!layerValid_) {
        dirty_.emplace_back(0, 0, size.x, size.y);
        return;
    }
    // Merges the new rectangle with the ones it touches. As it grows it may reach some already
    // passed over, so the search starts again from the first after each merge. The list thus never
    // holds two that touch, and no pixel is redrawn twice.
    auto add = [this](glm::ivec4 r) {
        if (r.z <= r.x || r.w <= r.y) return;
        for (std::size_t k = 0; k < dirty_.size();) {
            if (Touch(dirty_[k], r)) {
                r = Union(r, dirty_[k]);
                dirty_[k] = dirty_.back();
                dirty_.pop_back();
                k = 0;
            } else {
                ++k;
            }
        }
        dirty_.push_back(r);
    };
    const std::size_t before = layerKeys_.size(), now = keys_.size();
    for (std::size_t q = 0; q < std::max(before, now); ++q) {
        const bool oldShows = q < before && Shows(layerVertices_, q),
                   newShows = q < now && Shows(vertices_, q);
        if (!oldShows && !newShows) continue;
        // Once the two flags are equal both are true, since quads showing in neither frame were
        // skipped. That keeps q inside both lists for the comparisons that follow. Quads are
        // matched by position alone, so one inserted early makes those after it compare with a
        // neighbour.
        const bool same = oldShows == newShows && layerKeys_[q] == keys_[q] &&
                          std::equal(layerVertices_.begin() + static_cast<std::ptrdiff_t>(q * 6),
                                     layerVertices_.begin() + static_cast<std::ptrdiff_t>(q * 6 + 6),
                                     vertices_.begin() + static_cast<std::ptrdiff_t>(q * 6));
        if (same) continue;
        if (oldShows) add(QuadBounds(layerVertices_, layerKeys_, q, size));
        if (newShows) add(QuadBounds(vertices_, keys_, q, size));
    }
    // Each rectangle costs a clear, an upload and a pass over the runs, so beyond the limit one
    // larger area is redrawn instead.
    if (dirty_.size() > MaxDirtyRects) {
        glm::ivec4 all = dirty_.front();
        for (const glm::ivec4& r : dirty_)
            all = Union(all, r);
        dirty_.assign(1, all);
    }
}

// The tiles any quad of the layer touches, as few rectangles: runs of tiles along each row, a run extending
// the rectangle of the same columns in the row below.
void UiPass::CoverLayer(glm::ivec2 size) {
    // Rounded up so that a last, partial tile counts: a width of 20 gives 3 columns.
    const int cols = (size.x + LayerTile - 1) / LayerTile, rows = (size.y + LayerTile - 1) / LayerTile;
    tiles_.assign(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows), 0);
    for (std::size_t q = 0; q < keys_.size(); ++q) {
        if (!Shows(vertices_, q)) continue;
        const glm::ivec4 r = QuadBounds(vertices_, keys_, q, size);
        if (r.z <= r.x) continue;
        // The upper limits are exclusive, hence the -1: pixels 6 to 17 mark the tiles 0 to 2, and
        // a quad ending exactly at 16 does not mark tile 2.
        for (int ty = r.y / LayerTile; ty <= (r.w - 1) / LayerTile; ++ty)
            std::fill_n(tiles_.begin() + ty * cols + r.x / LayerTile,
                        (r.z - 1) / LayerTile - r.x / LayerTile + 1, std::uint8_t{1});
    }
    // x0, y0, x1, y1 in tiles. `open` holds the rectangles that reached the row above, left to right.
    std::vector<glm::ivec4>& rects = dirty_;
    rects.clear();
    open_.clear();
    auto covered = [&](int tx, int ty) {
        return tiles_[static_cast<std::size_t>(ty) * static_cast<std::size_t>(cols) +
                      static_cast<std::size_t>(tx)] != 0;
    };
    for (int ty = 0; ty < rows; ++ty) {
        std::size_t above = 0;  // the first of `open` not left of the run
        const std::size_t openBefore = open_.size();
        for (int tx = 0; tx < cols;) {
            if (!covered(tx, ty)) {
                ++tx;
                continue;
            }
            int end = tx;
            while (end < cols && covered(end, ty))
                ++end;
            while (above < openBefore && rects[open_[above]].x < tx)
                ++above;
            // Only a run with the same first and last column extends the rectangle. Columns 2 to 5
            // covered in rows 0 and 1 become the one rectangle (2, 0, 5, 2); if row 1 ended at 6
            // it would start its own.
            if (above < openBefore && rects[open_[above]].x == tx && rects[open_[above]].z == end) {
                rects[open_[above]].w = ty + 1;
                open_.push_back(open_[above]);
            } else {
                open_.push_back(rects.size());
                rects.emplace_back(tx, ty, end, ty + 1);
            }
            tx = end;
        }
        // Drops the entries of the row above and leaves those added in this one. Rectangles that
        // were not extended can no longer grow, but they stay in the result.
        open_.erase(open_.begin(), open_.begin() + static_cast<std::ptrdiff_t>(openBefore));
    }
    coverVertices_.clear();
    const glm::vec2 full(size);
    for (const glm::ivec4& t : rects) {
        const glm::vec2 lo(static_cast<float>(t.x * LayerTile), static_cast<float>(t.y * LayerTile));
        const glm::vec2 hi(static_cast<float>(std::min(t.z * LayerTile, size.x)),
                           static_cast<float>(std::min(t.w * LayerTile, size.y)));
        auto corner = [&](float x, float y) { return glm::vec4(x, y, x / full.x, y / full.y); };
        coverVertices_.insert(coverVertices_.end(),
                              {corner(lo.x, lo.y), corner(hi.x, lo.y), corner(hi.x, hi.y), corner(lo.x, lo.y),
                               corner(hi.x, hi.y), corner(lo.x, hi.y)});
    }
    rects.clear();
    coverCount_ = static_cast<int>(coverVertices_.size());
    coverPixels_ = 0;
    // The first three corners of each rectangle are lower left, lower right and upper right, which
    // give its width and height. The rectangles do not overlap, so the sum is the number of pixels
    // blended.
    for (std::size_t i = 0; i < coverVertices_.size(); i += 6)
        coverPixels_ += static_cast<long>((coverVertices_[i + 1].x - coverVertices_[i].x) *
                                          (coverVertices_[i + 2].y - coverVertices_[i].y));
    glBindBuffer(GL_ARRAY_BUFFER, compositeVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(coverVertices_.size() * sizeof(glm::vec4)),
                 coverVertices_.data(), GL_STATIC_DRAW);
}

// Blends the layer over the bound framebuffer, touching just the rectangles CoverLayer stored.
// They stay valid while the layer is unchanged, so a frame without changes costs this one draw
// call.
void UiPass::CompositeLayer(glm::ivec2 size, RenderStats& stats) {
    if (coverCount_ <= 0) return;
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    composite_.Use();
    const glm::mat4 projection =
        glm::ortho(0.0f, static_cast<float>(size.x), 0.0f, static_cast<float>(size.y), -1.0f, 1.0f);
    glUniformMatrix4fv(compositeProjection_, 1, GL_FALSE, glm::value_ptr(projection));
    glUniform1i(compositeLayer_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, layerTex_);
    glBindVertexArray(compositeVao_);
    glDrawArrays(GL_TRIANGLES, 0, coverCount_);
    ++stats.drawCalls;
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
}

// Gives the same picture as DrawScreen but repaints only what differs from the last frame. If no
// layer can be made it falls back to drawing directly.
void UiPass::DrawScreenLayered(const std::vector<ui::Drawable>& drawables, glm::ivec2 target,
                               TextCache& texts, GpuTextures& textures, RenderStats& stats) {
    if (!EnsureLayer(target)) {
        DrawScreen(drawables, target, texts, textures, stats);
        return;
    }
    Build(drawables, false, texts, textures, stats);
    KeysOfRuns(keys_);
    FindChanges(target);
    if (!dirty_.empty()) {
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        glBindFramebuffer(GL_FRAMEBUFFER, layerFbo_);
        glDisable(GL_DEPTH_TEST);
        glViewport(0, 0, target.x, target.y);
        const glm::mat4 projection =
            glm::ortho(0.0f, static_cast<float>(target.x), 0.0f, static_cast<float>(target.y), -1.0f, 1.0f);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        for (const glm::ivec4& r : dirty_) {
            const glm::ivec4 box(r.x, r.y, r.z - r.x, r.w - r.y);
            glEnable(GL_SCISSOR_TEST);
            // glClear respects the scissor, so the rest of the layer keeps its pixels. The cleared
            // part has to be transparent black, or the old widgets would shine through the new
            // ones.
            glScissor(box.x, box.y, box.z, box.w);
            glClear(GL_COLOR_BUFFER_BIT);
            Flush(projection, stats, box);
            stats.uiLayerPixels += box.z * box.w;
        }
        glDisable(GL_SCISSOR_TEST);
        // The layer now shows these quads, so they become what the next frame is compared with.
        // The copy must wait until the rectangles are drawn, and CoverLayer comes last because it
        // overwrites the list of them.
        layerVertices_ = vertices_;
        layerKeys_ = keys_;
        layerValid_ = true;
        CoverLayer(target);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    }
    CompositeLayer(target, stats);
}

// Expects the scene's depth buffer to be in place. Labels are tested against it but write no
// depth, so the transparent rim of one cannot cut a hole into another drawn after it. The depth
// function and mask are put back at the end; a mask left off would also stop later depth clears.
void UiPass::DrawWorld(const std::vector<ui::Drawable>& drawables, const glm::mat4& viewProjection,
                       TextCache& texts, GpuTextures& textures, RenderStats& stats) {
    Build(drawables, true, texts, textures, stats);
    GroupByTexture(viewProjection);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    // Labels often lie on a surface: pull them towards the camera a little.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    Flush(viewProjection, stats);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
}

}  // namespace mm::render
