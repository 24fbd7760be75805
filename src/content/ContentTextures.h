#pragma once
// Textures of the scenes made in code (tiles, paving, asphalt, brick), registered with the texture library
// under the keys below. Registering is cheap and happens once per run; the GPU side uploads them when first
// drawn.

namespace mm::content {

class ContentTextures {
public:
    static constexpr const char* ShopFloor = "Content/ShopFloorTiles";
    static constexpr const char* Paving = "Content/Paving";
    static constexpr const char* Asphalt = "Content/Asphalt";
    static constexpr const char* Brick = "Content/Brick";
    static constexpr const char* Planks = "Content/Planks";
    static constexpr const char* CeilingTiles = "Content/CeilingTiles";

    // Registers every texture above that is not registered yet.
    static void RegisterAll();
};

}  // namespace mm::content
