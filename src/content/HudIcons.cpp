/*
 * Draws the interface's icons from formulas and stores them as textures under the keys of
 * HudIcons. RegisterAll runs the drawing functions; each combines distance functions into shapes,
 * lists them as coloured layers from bottom to top and names a silhouette. Register passes these
 * to Paint, which samples them at every pixel, unless the texture library already has the key. The
 * library is the only state, so the drawing functions do not depend on each other's order.
 * Coordinates are pixels around Mid, with y growing downwards, so a negative y offset moves a part
 * up.
 */
#include "content/HudIcons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "content/Palette.h"
#include "host/render/Bitmap.h"
#include "host/render/TextureLibrary.h"

namespace mm::content {
namespace {

namespace pal = palette;
using glm::vec2;
using glm::vec4;

// Signed distance in pixels of the icon canvas (negative inside), y down as the bitmap.
using Shape = std::function<float(vec2)>;

// One coat of paint. The colour's alpha scales how strongly the coat covers what lies below; it
// does not make the icon itself transparent.
struct Layer {
    Shape shape;
    vec4 colour;
};

constexpr float Pi = 3.14159265f;
// The rim grows outwards from the silhouette by this many pixels, so a silhouette needs that much
// room before the canvas edge to show its whole rim.
constexpr float OutlineWidth = 6.0f;
constexpr vec4 Outline{0.24f, 0.16f, 0.11f, 1.0f};
constexpr vec4 Gold{0.99f, 0.77f, 0.22f, 1.0f};
constexpr vec4 GoldDeep{0.88f, 0.58f, 0.12f, 1.0f};
constexpr vec4 GoldLight{1.0f, 0.90f, 0.52f, 1.0f};

float Circle(vec2 p, vec2 c, float r) {
    return glm::length(p - c) - r;
}

// The half size includes the rounded corners: the box is first shrunk by the radius and then grown
// again, so the radius must not exceed the smaller half side.
float Box(vec2 p, vec2 c, vec2 half, float radius) {
    const vec2 q = glm::abs(p - c) - half + vec2(radius);
    // The first term counts outside the shrunk box, the second inside it. At the centre of a box
    // with half size (7, 22) and radius 4, q is (-3, -18), so the result is 0 - 3 - 4 = -7, the
    // distance to the nearest side.
    return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Segment(vec2 p, vec2 a, vec2 b, float r) {
    const vec2 pa = p - a;
    const vec2 ba = b - a;
    // The place along the segment nearest to p, from 0 at a to 1 at b. Clamping it gives the
    // stroke round ends that reach r beyond both points. The two points must differ, or this
    // divides by zero.
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

// Any simple polygon (even-odd), points in order.
float Polygon(vec2 p, const std::vector<vec2>& v) {
    // Keeps squared distances, so one square root at the end is enough. The list must not be
    // empty, as its first point is read at once.
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    // j trails i and starts at the last point, so the closing edge is included. The first point
    // must not be repeated at the end: an edge of no length would divide by zero below.
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const vec2 e = v[j] - v[i];
        const vec2 w = p - v[i];
        const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y;
        const bool c2 = p.y < v[j].y;
        const bool c3 = e.x * w.y > e.y * w.x;
        // Flips the sign for each edge crossed on the way right from p, so an odd count means
        // inside. An edge owns its upper end but not its lower one, so a shared corner is not
        // counted twice: for the triangle (44, 28), (104, 64), (44, 100) and p at (60, 64), only
        // the edge from (104, 64) to (44, 100) flips it, and the result is negative.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// Inside where either shape is inside, hence the smaller distance. The result holds its own copies
// of both shapes, so a loop can wrap a shape in itself again and again.
Shape Union(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](vec2 p) { return std::min(a(p), b(p)); };
}

// Inside a but outside b: negating b swaps its inside and outside. Near the cut corners the value
// can be less than the true distance, so the rim may come out wider there.
Shape Cut(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](vec2 p) { return std::max(a(p), -b(p)); };
}

// Gives two corners per point, alternating between the outer and inner radius. Five points make
// ten corners, 36 degrees apart. The start at -Pi / 2 is straight up because y grows downwards.
// With no points the list is empty, which Polygon cannot take.
std::vector<vec2> StarPoints(vec2 c, float outer, float inner, int points, float turn = 0.0f) {
    std::vector<vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        const float a = -Pi / 2.0f + turn + static_cast<float>(i) * Pi / static_cast<float>(points);
        const float r = i % 2 == 0 ? outer : inner;
        v.emplace_back(c.x + r * std::cos(a), c.y + r * std::sin(a));
    }
    return v;
}

// Clamps before scaling, so the cast cannot overflow, and rounds to the nearest step: 0.5 becomes
// 127.5 and then 128.
std::uint8_t Channel(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Paints the layers over each other; the first layer's shape, grown by the outline width, is drawn in the
// outline colour underneath, so every icon has the same dark rim.
render::Bitmap Paint(const std::vector<Layer>& layers, const Shape& silhouette) {
    // The rim comes from the silhouette argument and not from the layers. A layer that reaches
    // past the silhouette paints over the rim and is cut off where the rim ends.
    constexpr int N = HudIcons::Pixels;
    render::Bitmap b(N, N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // Samples the middle of the pixel, which makes the half pixel ramps below symmetrical
            // around an edge.
            const vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // Opacity ramps over one pixel at the rim's outer edge: full up to 5.5 pixels outside
            // the silhouette, half at 6 and none from 6.5 on.
            float a = std::clamp(0.5f - (silhouette(p) - OutlineWidth), 0.0f, 1.0f);
            // Every pixel starts in the outline's colour, transparent ones too, so filtering the
            // texture at the rim does not mix in another colour.
            vec4 c = vec4(Outline.r, Outline.g, Outline.b, 1.0f);
            for (const Layer& l : layers) {
                // A layer's own edge is smoothed the same way: half a pixel inside it covers
                // fully, on the edge by half, and half a pixel outside not at all.
                const float cover = std::clamp(0.5f - l.shape(p), 0.0f, 1.0f) * l.colour.a;
                c = glm::mix(c, vec4(l.colour.r, l.colour.g, l.colour.b, 1.0f), cover);
            }
            std::uint8_t* px = b.at(x, y);
            px[0] = Channel(c.r);
            px[1] = Channel(c.g);
            px[2] = Channel(c.b);
            px[3] = Channel(a);
        }
    return b;
}

void Register(const char* key, const std::vector<Layer>& layers, const Shape& silhouette) {
    render::TextureLibrary& library = render::TextureLibrary::Get();
    // The first picture under a key stays. Checking before Paint also spares the cost of drawing
    // again when several screens register the icons.
    if (library.Contains(key)) return;
    library.Register(key, Paint(layers, silhouette));
}

// The centre the drawings are laid out around. Other points are plain pixel numbers on the same
// scale, so changing HudIcons::Pixels alone would crop or pad the icons and not resize them.
constexpr vec2 Mid{64.0f, 64.0f};

void DrawCoin() {
    const Shape disc = [](vec2 p) { return Circle(p, Mid, 50.0f); };
    const Shape face = [](vec2 p) { return Circle(p, Mid, 38.0f); };
    // The absolute value turns a disc's edge into a band: 3 pixels to either side of radius 38, so
    // from 35 to 41. It hides the seam between the face and the darker disc.
    const Shape ring = [](vec2 p) { return std::abs(Circle(p, Mid, 38.0f)) - 3.0f; };
    const Shape mark = [](vec2 p) { return Box(p, Mid, {7.0f, 22.0f}, 4.0f); };
    const Shape shine = [](vec2 p) { return Circle(p, Mid + vec2(-18.0f, -18.0f), 8.0f); };
    Register(HudIcons::Coin, {{disc, GoldDeep}, {face, Gold}, {ring, GoldDeep}, {mark, GoldDeep}, {shine, GoldLight}},
             disc);
}

void DrawBolt() {
    // The corners run from y 8 to y 120, which leaves the 6 pixel rim just inside a canvas centred
    // on 64.
    const std::vector<vec2> points{{74, 8}, {28, 72}, {60, 72}, {50, 120}, {100, 50}, {68, 50}, {82, 8}};
    const Shape bolt = [points](vec2 p) { return Polygon(p, points); };
    const std::vector<vec2> light{{74, 16}, {40, 66}, {56, 66}};
    const Shape shine = [light](vec2 p) { return Polygon(p, light); };
    Register(HudIcons::Bolt, {{bolt, pal::Orange}, {shine, pal::Mustard}}, bolt);
}

void DrawStar() {
    // Moved down by 4 because a five-pointed star reaches less far below its centre than above:
    // the top point is at 68 - 56 = 12 and the lower two near 68 + 45 = 113.
    const std::vector<vec2> points = StarPoints(Mid + vec2(0.0f, 4.0f), 56.0f, 25.0f, 5);
    const Shape star = [points](vec2 p) { return Polygon(p, points); };
    const std::vector<vec2> inner = StarPoints(Mid + vec2(0.0f, 4.0f), 34.0f, 15.0f, 5);
    const Shape glow = [inner](vec2 p) { return Polygon(p, inner); };
    Register(HudIcons::Star, {{star, GoldDeep}, {glow, Gold}}, star);
}

void DrawGear() {
    Shape gear = [](vec2 p) { return Circle(p, Mid, 38.0f); };
    // Eight teeth, 45 degrees apart, each a thick stroke from the centre. They end at 48 + 9 = 57,
    // which is 19 beyond the disc of 38.
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * Pi / 4.0f;
        const vec2 dir(std::cos(a), std::sin(a));
        gear = Union(gear, [dir](vec2 p) { return Segment(p, Mid, Mid + dir * 48.0f, 9.0f); });
    }
    // The hole belongs to the silhouette too, so it gets a rim on its inside: of the radius of 15,
    // about 9 stays transparent.
    const Shape body = Cut(gear, [](vec2 p) { return Circle(p, Mid, 15.0f); });
    Register(HudIcons::Gear, {{body, pal::Paper}}, body);
}

// The clip rises from the board's top at y 20 to y 11, so it has to be part of the silhouette. The
// lines and dots lie within the board and do not.
void DrawTasks() {
    const Shape board = [](vec2 p) { return Box(p, Mid + vec2(0.0f, 6.0f), {40.0f, 50.0f}, 10.0f); };
    const Shape clip = [](vec2 p) { return Box(p, Mid + vec2(0.0f, -44.0f), {20.0f, 9.0f}, 5.0f); };
    Shape lines = [](vec2 p) { return Segment(p, {52, 42}, {86, 42}, 4.5f); };
    lines = Union(lines, [](vec2 p) { return Segment(p, {52, 66}, {86, 66}, 4.5f); });
    lines = Union(lines, [](vec2 p) { return Segment(p, {52, 90}, {76, 90}, 4.5f); });
    Shape ticks = [](vec2 p) { return Circle(p, {38, 42}, 5.0f); };
    ticks = Union(ticks, [](vec2 p) { return Circle(p, {38, 66}, 5.0f); });
    ticks = Union(ticks, [](vec2 p) { return Circle(p, {38, 90}, 5.0f); });
    Register(HudIcons::Tasks,
             {{board, pal::Paper}, {clip, pal::Teal}, {lines, pal::SoftInk}, {ticks, pal::Mint}},
             Union(board, clip));
}

// Box and lid have the same red, so the lid shows only by its overhang of 48 - 40 = 8 pixels on
// each side.
void DrawGift() {
    const Shape box = [](vec2 p) { return Box(p, Mid + vec2(0.0f, 18.0f), {40.0f, 34.0f}, 6.0f); };
    const Shape lid = [](vec2 p) { return Box(p, Mid + vec2(0.0f, -20.0f), {48.0f, 12.0f}, 6.0f); };
    const Shape ribbon = [](vec2 p) { return Box(p, Mid + vec2(0.0f, 8.0f), {8.0f, 50.0f}, 2.0f); };
    Shape bow = [](vec2 p) { return Circle(p, {48, 26}, 13.0f); };
    bow = Union(bow, [](vec2 p) { return Circle(p, {80, 26}, 13.0f); });
    const Shape body = Union(Union(box, lid), bow);
    Register(HudIcons::Gift,
             {{box, pal::TomatoRed}, {lid, pal::TomatoRed}, {ribbon, pal::Mustard}, {bow, pal::Mustard}}, body);
}

void DrawCart() {
    const std::vector<vec2> basket{{22, 34}, {110, 34}, {98, 84}, {36, 84}};
    const Shape bin = [basket](vec2 p) { return Polygon(p, basket); };
    const Shape handle = [](vec2 p) { return Segment(p, {8, 22}, {26, 30}, 5.0f); };
    Shape wheels = [](vec2 p) { return Circle(p, {44, 104}, 10.0f); };
    wheels = Union(wheels, [](vec2 p) { return Circle(p, {92, 104}, 10.0f); });
    // The slats follow the taper of the basket, so the lower one is shorter. Lying within the
    // basket, they are left out of the silhouette.
    Shape slats = [](vec2 p) { return Segment(p, {30, 52}, {104, 52}, 3.0f); };
    slats = Union(slats, [](vec2 p) { return Segment(p, {34, 68}, {101, 68}, 3.0f); });
    Register(HudIcons::Cart, {{bin, pal::Paper}, {slats, pal::Teal}, {handle, pal::Paper}, {wheels, pal::SoftInk}},
             Union(Union(bin, handle), wheels));
}

// The ordering computer: a monitor showing a list of goods, on its stand.
void DrawComputer() {
    const Shape monitor = [](vec2 p) { return Box(p, {64.0f, 50.0f}, {54.0f, 40.0f}, 12.0f); };
    const Shape screen = [](vec2 p) { return Box(p, {64.0f, 48.0f}, {42.0f, 28.0f}, 5.0f); };
    Shape rows = [](vec2 p) { return Segment(p, {40, 38}, {88, 38}, 4.0f); };
    rows = Union(rows, [](vec2 p) { return Segment(p, {40, 58}, {74, 58}, 4.0f); });
    // The stand starts at y 88, above the monitor's lower edge at 90, and runs into the base in
    // the same way, so no dark line parts them.
    const Shape stand = [](vec2 p) { return Box(p, {64.0f, 98.0f}, {9.0f, 10.0f}, 2.0f); };
    const Shape base = [](vec2 p) { return Box(p, {64.0f, 112.0f}, {30.0f, 6.0f}, 5.0f); };
    const Shape foot = Union(stand, base);
    Register(HudIcons::Computer,
             {{monitor, pal::Paper}, {screen, pal::Teal}, {rows, pal::Paper}, {foot, pal::Paper}},
             Union(monitor, foot));
}

void ClockIcon() {
    const Shape face = [](vec2 p) { return Circle(p, Mid, 50.0f); };
    Shape hands = [](vec2 p) { return Segment(p, Mid, Mid + vec2(0.0f, -32.0f), 5.0f); };
    hands = Union(hands, [](vec2 p) { return Segment(p, Mid, Mid + vec2(24.0f, 10.0f), 5.0f); });
    // A band from radius 40 to 48 that leaves 2 pixels of paper outside it. It is painted before
    // the hands.
    const Shape rim = [](vec2 p) { return std::abs(Circle(p, Mid, 44.0f)) - 4.0f; };
    Register(HudIcons::Clock, {{face, pal::Paper}, {rim, pal::Teal}, {hands, pal::Ink}}, face);
}

void DrawCalendar() {
    const Shape page = [](vec2 p) { return Box(p, Mid + vec2(0.0f, 6.0f), {48.0f, 46.0f}, 10.0f); };
    const Shape band = [](vec2 p) { return Box(p, Mid + vec2(0.0f, -28.0f), {48.0f, 12.0f}, 8.0f); };
    Shape rings = [](vec2 p) { return Segment(p, {42, 8}, {42, 28}, 5.0f); };
    rings = Union(rings, [](vec2 p) { return Segment(p, {86, 8}, {86, 28}, 5.0f); });
    Shape dots;
    // One shape for all six cells, as the nearest cell gives the distance. The start value only
    // has to be larger than any distance on the canvas. Centres are at x 40, 64 and 88, and y 66
    // and 88.
    dots = [](vec2 p) {
        float d = 1e9f;
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
                d = std::min(d, Box(p, {40.0f + 24.0f * c, 66.0f + 22.0f * r}, {7.0f, 6.0f}, 2.0f));
        return d;
    };
    Register(HudIcons::Calendar, {{page, pal::Paper}, {band, pal::TomatoRed}, {dots, pal::Sand}, {rings, pal::Ink}},
             Union(page, rings));
}

void DrawSidebar() {
    const Shape panel = [](vec2 p) { return Box(p, Mid, {46.0f, 46.0f}, 12.0f); };
    const Shape bar = [](vec2 p) { return Box(p, Mid + vec2(-26.0f, 0.0f), {10.0f, 36.0f}, 4.0f); };
    Register(HudIcons::Sidebar, {{panel, pal::Paper}, {bar, pal::Teal}}, panel);
}

void DrawPointer() {
    // A hand pointing down, in the tutorial's orange.
    const std::vector<vec2> arrow{{64, 120}, {22, 70}, {46, 70}, {46, 10}, {82, 10}, {82, 70}, {106, 70}};
    // The seven points form a plain arrow with its tip at (64, 120), the lowest point, so the icon
    // points straight down.
    const Shape shape = [arrow](vec2 p) { return Polygon(p, arrow); };
    Register(HudIcons::Pointer, {{shape, pal::Orange}}, shape);
}

// The cutting disc lies 30 pixels up and to the right, so it reaches only 10 past the centre on
// the far side. That leaves a crescent 46 - 10 = 36 thick, open at the upper right.
void DrawMoon() {
    const Shape moon =
        Cut([](vec2 p) { return Circle(p, Mid, 46.0f); }, [](vec2 p) { return Circle(p, Mid + vec2(24.0f, -18.0f), 40.0f); });
    Register(HudIcons::Moon, {{moon, pal::Butter}}, moon);
}

void DrawSun() {
    // The core's disc is included because this shape is also the silhouette, and without it the
    // core would have no rim. The rays begin 4 pixels off the core, a gap narrow enough for the
    // outline's colour to fill it.
    Shape rays = [](vec2 p) { return Circle(p, Mid, 30.0f); };
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * Pi / 4.0f;
        const vec2 dir(std::cos(a), std::sin(a));
        rays = Union(rays, [dir](vec2 p) { return Segment(p, Mid + dir * 40.0f, Mid + dir * 54.0f, 6.0f); });
    }
    const Shape core = [](vec2 p) { return Circle(p, Mid, 30.0f); };
    Register(HudIcons::Sun, {{rays, pal::Orange}, {core, pal::Mustard}}, rays);
}

// Both icons share the same disc and silhouette, so changing between them alters only the red sign
// inside.
void RecordIcons() {
    const Shape ring = [](vec2 p) { return Circle(p, Mid, 50.0f); };
    const Shape dot = [](vec2 p) { return Circle(p, Mid, 24.0f); };
    const Shape square = [](vec2 p) { return Box(p, Mid, {22.0f, 22.0f}, 5.0f); };
    Register(HudIcons::Recording, {{ring, pal::Paper}, {square, pal::TomatoRed}}, ring);
    Register(HudIcons::NotRecording, {{ring, pal::Paper}, {dot, pal::TomatoRed}}, ring);
}

void DrawTick() {
    const Shape disc = [](vec2 p) { return Circle(p, Mid, 50.0f); };
    // The two strokes meet at (56, 84), where their round ends merge into a smooth corner.
    Shape tick = [](vec2 p) { return Segment(p, {38, 66}, {56, 84}, 9.0f); };
    tick = Union(tick, [](vec2 p) { return Segment(p, {56, 84}, {92, 44}, 9.0f); });
    Register(HudIcons::Tick, {{disc, pal::Leaf}, {tick, pal::Paper}}, disc);
}

// A licence: a certificate with a rosette, and the family's sign in its middle.
void DrawLicence(const char* key, const vec4& colour, const Shape& sign, const vec4& signColour) {
    // The sheet is centred on (60, 60), which is why the callers' signs are shifted left by 4. A
    // sign is not part of the silhouette, so it has to stay on the sheet, and below y 34 to leave
    // the coloured band free.
    const Shape sheet = [](vec2 p) { return Box(p, Mid + vec2(-4.0f, -4.0f), {44.0f, 50.0f}, 10.0f); };
    const Shape rosette = [](vec2 p) { return Circle(p, {96, 98}, 20.0f); };
    Shape tails = [](vec2 p) { return Segment(p, {90, 104}, {84, 124}, 6.0f); };
    tails = Union(tails, [](vec2 p) { return Segment(p, {102, 104}, {108, 124}, 6.0f); });
    const Shape band = [](vec2 p) { return Box(p, Mid + vec2(-4.0f, -40.0f), {44.0f, 10.0f}, 6.0f); };
    Register(key,
             {{sheet, pal::Paper}, {band, colour}, {sign, signColour}, {tails, pal::TomatoRed},
              {rosette, Gold}},
             Union(Union(sheet, rosette), tails));
}

// A service: a round badge of its colour with its sign.
void DrawService(const char* key, const vec4& colour, const Shape& sign) {
    // The sign is not in the silhouette either, so it needs to stay within about 52 pixels of the
    // middle.
    const Shape disc = [](vec2 p) { return Circle(p, Mid, 52.0f); };
    Register(key, {{disc, colour}, {sign, pal::Paper}}, disc);
}

// Draws the licence certificates and the round service badges. Only the signs and colours differ;
// the frames come from DrawLicence and DrawService, so a change there reaches the whole family.
void DrawLicenceIcons() {
    // Goods: a crate.
    const Shape crate = [](vec2 p) { return Box(p, Mid + vec2(-4.0f, 8.0f), {22.0f, 18.0f}, 3.0f); };
    DrawLicence(HudIcons::LicenceGoods, pal::Leaf, crate, pal::Wood);
    // Space: four arrows out of a square.
    Shape arrows = [](vec2 p) { return Segment(p, {40, 46}, {80, 86}, 4.0f); };
    arrows = Union(arrows, [](vec2 p) { return Segment(p, {80, 46}, {40, 86}, 4.0f); });
    arrows = Union(arrows, [](vec2 p) { return Box(p, Mid + vec2(-4.0f, 2.0f), {10.0f, 10.0f}, 2.0f); });
    DrawLicence(HudIcons::LicenceSpace, pal::Sky, arrows, pal::Denim);
    // Counter: a till with its screen.
    Shape till = [](vec2 p) { return Box(p, Mid + vec2(-4.0f, 16.0f), {24.0f, 12.0f}, 3.0f); };
    till = Union(till, [](vec2 p) { return Box(p, Mid + vec2(-4.0f, -6.0f), {12.0f, 9.0f}, 2.0f); });
    DrawLicence(HudIcons::LicenceCounter, pal::Mustard, till, pal::Teal);
    // Storeroom: shelves.
    Shape shelves = [](vec2 p) { return Segment(p, {36, 50}, {84, 50}, 3.5f); };
    shelves = Union(shelves, [](vec2 p) { return Segment(p, {36, 68}, {84, 68}, 3.5f); });
    shelves = Union(shelves, [](vec2 p) { return Segment(p, {36, 86}, {84, 86}, 3.5f); });
    DrawLicence(HudIcons::LicenceWarehouse, pal::Terracotta, shelves, pal::DarkWood);
    const Shape dot = [](vec2 p) { return Circle(p, Mid + vec2(-4.0f, 4.0f), 14.0f); };
    DrawLicence(HudIcons::LicenceDefault, pal::Sand, dot, pal::SoftInk);

    // Box cleanup: a bin with its lid.
    Shape bin = [](vec2 p) {
        const std::vector<vec2> v{{42, 52}, {86, 52}, {80, 96}, {48, 96}};
        return Polygon(p, v);
    };
    // The lid ends at y 49 and the bin starts at 52, so the badge's colour shows between them and
    // parts the two.
    bin = Union(bin, [](vec2 p) { return Box(p, Mid + vec2(0.0f, -20.0f), {28.0f, 5.0f}, 3.0f); });
    DrawService(HudIcons::ServiceClear, pal::Olive, bin);
    // Checkout upgrades: a till with a plus.
    Shape plus = [](vec2 p) { return Box(p, Mid + vec2(0.0f, 14.0f), {30.0f, 14.0f}, 4.0f); };
    plus = Union(plus, [](vec2 p) { return Box(p, Mid + vec2(0.0f, -16.0f), {14.0f, 10.0f}, 3.0f); });
    plus = Union(plus, [](vec2 p) { return Segment(p, {86, 22}, {86, 46}, 5.0f); });
    plus = Union(plus, [](vec2 p) { return Segment(p, {74, 34}, {98, 34}, 5.0f); });
    DrawService(HudIcons::ServiceCounter, pal::Teal, plus);
    // Cashier: a person.
    Shape person = [](vec2 p) { return Circle(p, Mid + vec2(0.0f, -18.0f), 16.0f); };
    // The head ends at y 62 and the shoulders start at 72. The large corner radius of 16 makes the
    // shoulders round and keeps them on the badge.
    person = Union(person, [](vec2 p) { return Box(p, Mid + vec2(0.0f, 28.0f), {28.0f, 20.0f}, 16.0f); });
    DrawService(HudIcons::ServiceCashier, pal::Plum, person);
}

void DrawLock() {
    const Shape body = [](vec2 p) { return Box(p, {64, 80}, {38, 30}, 10.0f); };
    // A ring from radius 17 to 31 around (64, 50), with everything below y 50 cut away. What is
    // left is an arch whose legs stop exactly at the top of the body, 80 - 30 = 50.
    const Shape shackle = Cut([](vec2 p) { return std::abs(Circle(p, {64, 50}, 24.0f)) - 7.0f; },
                              [](vec2 p) { return Box(p, {64, 78}, {40, 28}, 0.0f); });
    Shape hole = [](vec2 p) { return Circle(p, {64, 76}, 8.0f); };
    hole = Union(hole, [](vec2 p) { return Segment(p, {64, 78}, {64, 94}, 4.0f); });
    Register(HudIcons::Lock, {{body, pal::Mustard}, {shackle, pal::Metal}, {hole, pal::DarkWood}},
             Union(body, shackle));
}

void DrawVideo() {
    const Shape screen = [](vec2 p) { return Box(p, Mid, {52, 40}, 14.0f); };
    // The corners average to x 64, so the triangle looks centred although its box is not.
    const std::vector<vec2> play{{52, 42}, {88, 64}, {52, 86}};
    const Shape arrow = [play](vec2 p) { return Polygon(p, play); };
    Register(HudIcons::Video, {{screen, pal::TomatoRed}, {arrow, pal::Paper}}, screen);
}

void DrawCarton() {
    const Shape box = [](vec2 p) { return Box(p, {64, 70}, {48, 38}, 6.0f); };
    // The flap is 4 pixels wider than the box on each side and overlaps its top, so both join in
    // one silhouette.
    const Shape flap = [](vec2 p) { return Box(p, {64, 36}, {52, 10}, 4.0f); };
    const Shape tape = [](vec2 p) { return Box(p, {64, 60}, {9, 48}, 0.0f); };
    Register(HudIcons::Carton, {{box, pal::Cardboard}, {flap, pal::Kraft}, {tape, pal::Tape}},
             Union(box, flap));
}

void DeliveryIcons() {
    // A van facing right: the cargo box, the cab with its window, two wheels.
    const Shape cargo = [](vec2 p) { return Box(p, {46, 60}, {36.0f, 28.0f}, 6.0f); };
    const std::vector<vec2> cabShape{{84, 46}, {104, 46}, {120, 70}, {120, 88}, {84, 88}};
    const Shape cab = [cabShape](vec2 p) { return Polygon(p, cabShape); };
    const std::vector<vec2> windowShape{{90, 52}, {102, 52}, {112, 68}, {90, 68}};
    const Shape window = [windowShape](vec2 p) { return Polygon(p, windowShape); };
    Shape wheels = [](vec2 p) { return Circle(p, {34, 94}, 13.0f); };
    wheels = Union(wheels, [](vec2 p) { return Circle(p, {98, 94}, 13.0f); });
    const Shape hubs = Union([](vec2 p) { return Circle(p, {34, 94}, 5.0f); },
                             [](vec2 p) { return Circle(p, {98, 94}, 5.0f); });
    const Shape stripe = [](vec2 p) { return Box(p, {46, 66}, {30.0f, 5.0f}, 2.0f); };
    Register(HudIcons::Truck,
             {{cargo, pal::Paper}, {stripe, pal::TomatoRed}, {cab, pal::Teal}, {window, pal::Sky},
              {wheels, pal::Ink}, {hubs, pal::Metal}},
             Union(Union(cargo, cab), wheels));

    const std::vector<vec2> triangle{{44, 28}, {104, 64}, {44, 100}};
    // Taking 4 off the distance grows the triangle by 4 pixels and rounds its corners.
    const Shape play = [triangle](vec2 p) { return Polygon(p, triangle) - 4.0f; };
    Register(HudIcons::Play, {{play, pal::Paper}}, play);

    // The strokes meet at (46, 64), left of their other ends, so the chevron points left.
    const Shape chevron = Union([](vec2 p) { return Segment(p, {76, 30}, {46, 64}, 10.0f); },
                                [](vec2 p) { return Segment(p, {46, 64}, {76, 98}, 10.0f); });
    Register(HudIcons::Chevron, {{chevron, pal::Paper}}, chevron);
}

}  // namespace

// A new icon has to be drawn from here, or its key never reaches the library. Calling this again
// is cheap, as the shapes are set up but nothing is painted for keys already present.
void HudIcons::RegisterAll() {
    DrawTick();
    DrawLicenceIcons();
    DrawCoin();
    DrawBolt();
    DrawStar();
    DrawGear();
    DrawTasks();
    DrawGift();
    DrawCart();
    DrawComputer();
    ClockIcon();
    DrawCalendar();
    DrawSidebar();
    DrawPointer();
    DrawMoon();
    DrawSun();
    RecordIcons();
    DrawLock();
    DrawVideo();
    DrawCarton();
    DeliveryIcons();
}

}  // namespace mm::content
