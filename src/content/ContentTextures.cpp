/*
 * Paints the repeating surface textures of the scenes pixel by pixel and puts them in the texture
 * library. RegisterAll pairs each key with a shading function, and Register calls that function
 * for every pixel of a square bitmap. The shaders depend only on the pixel position and Hash, so
 * each run gives the same picture.
 */
#include "content/ContentTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include <glm/vec3.hpp>

#include "host/render/Bitmap.h"
#include "host/render/TextureLibrary.h"

namespace mm::content {
namespace {

// The shaders divide this by 2, 4 and 8 to size their tiles, so it should stay a multiple of 8.
constexpr int TexturePixels = 128;

// A repeatable pseudo-random value in [0, 1) for a pixel (grain, stone speckle).
float Hash(int x, int y, int seed) {
    // The unsigned arithmetic wraps on overflow, which the mixing relies on. Each use below has
    // its own seed, 1 to 7, so the patterns do not repeat one another's noise.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // The largest result is 65535 / 65536, just under 1.
    return static_cast<float>(h & 0xFFFFu) / 65536.0f;
}

// Clamps before scaling, since noise may push a shade out of range; 0.5 becomes 127.5 and rounds
// to 128.
std::uint8_t Channel(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

void Register(const char* key, const std::function<glm::vec3(int x, int y)>& shade) {
    render::TextureLibrary& library = render::TextureLibrary::Instance();
    // Returns before any shading, so a repeated call costs only the lookup.
    if (library.Contains(key)) return;
    render::Bitmap b(TexturePixels, TexturePixels);
    for (int y = 0; y < TexturePixels; ++y)
        for (int x = 0; x < TexturePixels; ++x) {
            const glm::vec3 c = shade(x, y);
            std::uint8_t* p = b.at(x, y);
            p[0] = Channel(c.r);
            p[1] = Channel(c.g);
            p[2] = Channel(c.b);
            p[3] = 255;
        }
    library.Register(key, std::move(b), glm::vec4(0.0f), true);
}

// Large shop-floor tiles, 2 x 2 per texture, alternating two warm tones, with a thin grout line.
glm::vec3 ShopFloorTile(int x, int y) {
    constexpr int Tile = TexturePixels / 2;
    constexpr int Grout = 2;
    const int tx = x % Tile, ty = y % Tile;
    if (tx < Grout || ty < Grout) return {0.70f, 0.64f, 0.56f};
    // Pixel (70, 10) lies in tile (1, 0); the sum 1 is odd, so it gets the darker tone.
    const bool light = ((x / Tile) + (y / Tile)) % 2 == 0;
    const glm::vec3 tone = light ? glm::vec3(0.93f, 0.89f, 0.82f) : glm::vec3(0.80f, 0.70f, 0.58f);
    return tone + glm::vec3((Hash(x, y, 1) - 0.5f) * 0.025f);
}

// Pavement slabs in a running bond, 4 x 2 per texture.
glm::vec3 PavingSlab(int x, int y) {
    constexpr int SlabW = TexturePixels / 2, SlabH = TexturePixels / 4;
    const int row = y / SlabH;
    // Odd rows move by half a slab: in row 1, x = 40 becomes 72, which is slab 1 at offset 8.
    const int shifted = x + (row % 2) * (SlabW / 2);
    const int sx = shifted % SlabW, sy = y % SlabH;
    if (sx < 2 || sy < 2) return {0.56f, 0.54f, 0.51f};
    const float slabTone = 0.80f + (Hash(shifted / SlabW, row, 2) - 0.5f) * 0.06f;
    const float speckle = (Hash(x, y, 3) - 0.5f) * 0.05f;
    return glm::vec3(slabTone + speckle, slabTone * 0.97f + speckle, slabTone * 0.93f + speckle);
}

// Asphalt: dark grey with fine light and dark grains.
glm::vec3 AsphaltGrain(int x, int y) {
    const float n = Hash(x, y, 4);
    float v = 0.31f + (n - 0.5f) * 0.08f;
    // About 3 in 100 pixels get a bright grain: n = 0.98 gives 0.348 + 0.12 = 0.468.
    if (n > 0.97f) v += 0.12f;
    return {v, v, v * 1.03f};
}

// Brick in a running bond, 4 x 8 per texture, mortar lighter than the bricks.
glm::vec3 BrickCourse(int x, int y) {
    constexpr int BrickW = TexturePixels / 4, BrickH = TexturePixels / 8;
    const int row = y / BrickH;
    const int shifted = x + (row % 2) * (BrickW / 2);
    const int bx = shifted % BrickW, by = y % BrickH;
    if (bx < 2 || by < 2) return {0.86f, 0.82f, 0.76f};
    // One tone per brick, from its index and row, so a brick is even in colour.
    const float tone = (Hash(shifted / BrickW, row, 5) - 0.5f) * 0.10f;
    return glm::vec3(0.70f + tone, 0.38f + tone * 0.6f, 0.29f + tone * 0.5f);
}

// Wooden planks, 4 per texture, with a soft grain along them.
glm::vec3 WoodPlank(int x, int y) {
    constexpr int PlankH = TexturePixels / 4;
    const int plank = y / PlankH;
    if (y % PlankH < 2) return {0.45f, 0.31f, 0.20f};
    const float tone = (Hash(plank, 0, 6) - 0.5f) * 0.08f;
    // Adds 0 to about 0.028, to red and green only.
    const float grain = 0.03f * static_cast<float>((x * 7 + y * 13 + plank * 31) % 17) / 17.0f;
    return glm::vec3(0.74f + tone + grain, 0.53f + tone + grain, 0.34f + tone * 0.7f);
}

// Suspended-ceiling panels, 2 x 2 per texture, with a thin light-grey grid.
glm::vec3 CeilingPanel(int x, int y) {
    constexpr int Panel = TexturePixels / 2;
    const int px = x % Panel, py = y % Panel;
    if (px < 2 || py < 2) return {0.72f, 0.71f, 0.69f};
    const float speckle = (Hash(x, y, 7) - 0.5f) * 0.03f;
    return glm::vec3(0.95f + speckle, 0.94f + speckle, 0.91f + speckle);
}

}  // namespace

// Can be called again without harm, as keys already present are skipped.
void ContentTextures::RegisterAll() {
    Register(ShopFloor, ShopFloorTile);
    Register(Paving, PavingSlab);
    Register(Asphalt, AsphaltGrain);
    Register(Brick, BrickCourse);
    Register(Planks, WoodPlank);
    Register(CeilingTiles, CeilingPanel);
}

}  // namespace mm::content
