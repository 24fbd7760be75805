/*
 * Checks which keys TextureLibrary accepts, what it finds among its built-in sprites and on disk,
 * and how it counts replacements. The tests work on the one shared library that Get returns, so
 * what one registers is not confined to it. The disk case writes a tiny PNG below the test binary
 * folder and points DataPaths there for a single lookup.
 */
#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <cstdio>
#include <filesystem>

#include "host/DataPaths.h"
#include "host/render/SpriteFactory.h"
#include "host/render/TextureLibrary.h"

namespace mm::render {
namespace {

TEST(TextureLibrary, RefusesKeysThatLeaveTheAssetsFolder) {
    struct Case {
        const char* key;
        bool safe;
    };
    // Two dots are refused as a whole path part, also between backslashes, but a name that merely
    // begins with them, as in the last case, is allowed.
    const Case cases[] = {{"UI/Icons/coin", true}, {"coin.png", true},   {"", false},
                          {"/etc/passwd", false},  {"../secret", false}, {"UI/../../x", false},
                          {"UI\\..\\x", false},    {"C:/x", false},      {"a/..b/c", true}};
    for (const Case& c : cases)
        EXPECT_EQ(TextureLibrary::IsSafeAssetKey(c.key), c.safe) << c.key;
    EXPECT_EQ(TextureLibrary::Get().Find("../outside"), nullptr);
}

TEST(TextureLibrary, MakesTheBuiltinSpritesAndLoadsPngsFromTheAssetsFolder) {
    TextureLibrary& lib = TextureLibrary::Get();
    for (const char* key : {"Builtin/White", "Builtin/Circle", "Builtin/Ring", "Builtin/RoundedPanel",
                            "Builtin/SoftShadow", "Builtin/VerticalFade", "Builtin/BlobShadow"}) {
        const TextureEntry* e = lib.Find(key);
        ASSERT_NE(e, nullptr) << key;
        EXPECT_FALSE(e->bitmap.empty()) << key;
    }
    EXPECT_EQ(lib.Find("Builtin/NoSuchSprite"), nullptr);
    const TextureEntry* circle = lib.Find("Builtin/Circle");
    const int n = circle->bitmap.width;
    EXPECT_EQ(circle->bitmap.at(n / 2, n / 2)[3], 255);  // opaque in the middle
    EXPECT_EQ(circle->bitmap.at(0, 0)[3], 0);            // clear in the corner
    EXPECT_GT(lib.Find("Builtin/RoundedPanel")->border.x, 0.0f);

    const std::filesystem::path dir = std::filesystem::path(MINIMART_TEST_BINARY_DIR) / "texture-assets";
    std::filesystem::create_directories(dir / "Icons");
    const unsigned char pixels[2 * 2 * 4] = {255, 0, 0,   255, 0,   255, 0,   255,
                                             0,   0, 255, 255, 255, 255, 255, 128};
    // The last argument is the row stride in bytes: 2 pixels x 4 channels = 8.
    ASSERT_TRUE(stbi_write_png((dir / "Icons" / "tiny.png").c_str(), 2, 2, 4, pixels, 8));
    // The asset folder is a global setting. It is put back before the ASSERT below, which would
    // leave the test at once on failure and keep the temporary folder set for later tests.
    const std::string before = DataPaths::AssetFolder();
    DataPaths::SetAssetFolder(dir.string());
    const TextureEntry* tiny = lib.Find("Icons/tiny");
    DataPaths::SetAssetFolder(before);
    ASSERT_NE(tiny, nullptr);
    EXPECT_EQ(tiny->bitmap.width, 2);
    EXPECT_EQ(tiny->bitmap.at(1, 1)[3], 128);
    EXPECT_EQ(lib.Find("Icons/missing"), nullptr);
}

TEST(TextureLibrary, ReplacingATextureBumpsItsVersion) {
    TextureLibrary& lib = TextureLibrary::Get();
    lib.Register("Test/Generated", Bitmap(2, 2));
    // Copies the number before the second Register, since the entry itself is about to change.
    const std::uint32_t v1 = lib.Find("Test/Generated")->version;
    lib.Register("Test/Generated", SpriteFactory::Circle(8));
    EXPECT_EQ(lib.Find("Test/Generated")->version, v1 + 1);
    EXPECT_EQ(lib.Find("Test/Generated")->bitmap.width, 8);
}

}  // namespace
}  // namespace mm::render
