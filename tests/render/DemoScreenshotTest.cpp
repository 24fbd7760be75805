// Renders the demo scene in the real program under a display (the one there is, or a virtual one through
// xvfb-run) and checks facts in the pixels; where things should be is worked out by building the same
// scene here, without a window, and projecting it with the same camera.

#include <gtest/gtest.h>

#include <stb_image.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

#include "content/DemoScene.h"
#include "host/GameObject.h"
#include "host/Input.h"
#include "host/Transform.h"
#include "host/render/Bitmap.h"
#include "host/render/Camera.h"
#include "host/render/MeshRenderer.h"
#include "host/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace mm::render {
namespace {

using content::DemoScene;

std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

bool OnPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

// How to reach a display: nothing to add when there is one, xvfb-run otherwise; none when neither.
std::optional<std::string> DisplayPrefix() {
    const char* display = std::getenv("DISPLAY");
    if (display && *display) return std::string();
    if (OnPath("xvfb-run")) return std::string("xvfb-run -a -s '-screen 0 1280x1024x24' ");
    return std::nullopt;
}

struct Shot {
    Bitmap image;
    std::string output;
    int status = -1;
};

// How the program draws: multisampling (1: none, the frame goes straight into the window), the GL
// profile (OpenGL ES, or the desktop core profile it falls back to) and the render scale in percent (the
// scene drawn smaller and scaled up; 100: full size).
struct Drawing {
    int samples;
    bool desktopGl;
    int scalePercent = 100;
    bool liveLamps = false;  // no surface has its lamp light baked
};

// Runs the program on the demo scene to frame atFrame.
Shot RunDemo(const std::string& prefix, int atFrame, Drawing drawing) {
    const std::filesystem::path dir = std::filesystem::path(MINIMART_TEST_BINARY_DIR) / "demo-shot";
    const std::string name = "frame" + std::to_string(atFrame) + "-x" + std::to_string(drawing.samples) +
                             (drawing.desktopGl ? "-core" : "-es") + "-" +
                             std::to_string(drawing.scalePercent) + (drawing.liveLamps ? "-live" : "");
    std::filesystem::create_directories(dir);
    const std::filesystem::path png = dir / (name + ".png");
    const std::string scale = drawing.scalePercent == 100
                                  ? std::string()
                                  : " MINIMART_RENDER_SCALE=" + std::to_string(drawing.scalePercent / 100.0);
    const std::string command = "MINIMART_MSAA=" + std::to_string(drawing.samples) + scale +
                                (drawing.liveLamps ? " MINIMART_LIGHT_BAKING=0" : "") +
                                (drawing.desktopGl ? " MINIMART_GL=core " : " ") + prefix +
                                Quote(MINIMART_APP_PATH) + " --demo-scene --screenshot " +
                                Quote(png.string()) + " --at-frame " + std::to_string(atFrame) +
                                " --data-dir " + Quote((dir / ("data-" + name)).string()) + " 2>&1";
    // Virtual displays started at the same moment by tests running side by side can collide; such a start
    // is tried again.
    constexpr int Attempts = 3;
    Shot shot;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        std::filesystem::remove(png);
        shot = Shot{};
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return shot;
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe))
            shot.output += buffer;
        shot.status = pclose(pipe);
        if (shot.output.find("xvfb-run: error") == std::string::npos) break;
    }
    int w = 0, h = 0, n = 0;
    if (unsigned char* data = stbi_load(png.c_str(), &w, &h, &n, 4)) {
        shot.image = Bitmap(w, h);
        std::copy_n(data, shot.image.pixels.size(), shot.image.pixels.data());
        stbi_image_free(data);
    }
    return shot;
}

long LampBakes(const std::string& output) {
    std::smatch m;
    static const std::regex pattern(R"((\d+) lamp bakes)");
    return std::regex_search(output, m, pattern) ? std::stol(m[1]) : -1;
}

long TextsRasterised(const std::string& output) {
    std::smatch m;
    static const std::regex pattern(R"((\d+) texts rasterised)");
    return std::regex_search(output, m, pattern) ? std::stol(m[1]) : -1;
}

// A pixel rectangle, GL convention (origin lower left), inclusive bounds.
struct PixelBox {
    int x0, y0, x1, y1;
    PixelBox Grow(int d) const { return {x0 - d, y0 - d, x1 + d, y1 + d}; }
    bool Contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

PixelBox Project(const Camera& cam, const std::vector<glm::vec3>& points, glm::vec2 screen) {
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const glm::vec3& p : points) {
        const glm::vec2 s(cam.WorldToScreenPoint(p, screen));
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
    }
    return {static_cast<int>(std::floor(lo.x)), static_cast<int>(std::floor(lo.y)),
            static_cast<int>(std::ceil(hi.x)), static_cast<int>(std::ceil(hi.y))};
}

class DemoScreenshot : public test::EngineFixture {
protected:
    void SetUp() override {
        const std::optional<std::string> prefix = DisplayPrefix();
        if (!prefix)
            GTEST_SKIP() << "no display: DISPLAY is unset and xvfb-run is not installed (apt install xvfb)";
        prefix_ = *prefix;
        EngineFixture::SetUp();
    }
    void TearDown() override {
        if (engine) EngineFixture::TearDown();
    }
    // Builds the scene here at the screenshot's size, as the program did.
    void BuildScene(const Bitmap& image) {
        screen_ = glm::vec2(image.width, image.height);
        Input::SetScreenSize(screen_);
        DemoScene::Register(*engine);
        ASSERT_TRUE(engine->LoadScene(DemoScene::Name));
        Step(3);
    }
    // The pixel at GL coordinates (origin lower left).
    static const std::uint8_t* At(const Bitmap& b, int x, int y) { return b.at(x, b.height - 1 - y); }
    static bool IsOutline(const std::uint8_t* p) { return p[1] > 190 && p[0] < 90 && p[2] < 90; }
    static bool IsInk(const std::uint8_t* p) {
        return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2] < 100.0f;
    }
    template <class F>
    static int Count(const Bitmap& b, const PixelBox& box, F&& test) {
        int n = 0;
        for (int y = std::max(box.y0, 0); y <= std::min(box.y1, b.height - 1); ++y)
            for (int x = std::max(box.x0, 0); x <= std::min(box.x1, b.width - 1); ++x)
                if (test(At(b, x, y))) ++n;
        return n;
    }

    std::string prefix_;
    glm::vec2 screen_{0.0f};
};

class DemoScreenshotDrawing : public DemoScreenshot, public ::testing::WithParamInterface<Drawing> {};

TEST_P(DemoScreenshotDrawing, OutlineRingsTheCartonAndNothingElseAndTheLabelsShowText) {
    const Shot shot = RunDemo(prefix_, 3, GetParam());
    ASSERT_EQ(shot.status, 0) << shot.output;
    ASSERT_FALSE(shot.image.empty()) << shot.output;
    BuildScene(shot.image);
    const Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);

    // The carton's silhouette bounds: every corner of every mesh below it, projected.
    GameObject* carton = GameObject::Find(DemoScene::OutlinedObject);
    ASSERT_NE(carton, nullptr);
    std::vector<glm::vec3> corners;
    for (const MeshRenderer* r : carton->GetComponentsInChildren<MeshRenderer>()) {
        const Bounds& b = r->mesh()->bounds();
        for (int i = 0; i < 8; ++i)
            corners.push_back(r->transform()->TransformPoint(
                {(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z}));
    }
    const PixelBox silhouette = Project(*cam, corners, screen_);
    const int w = static_cast<int>(DemoScene::OutlineWidth);
    const Bitmap& img = shot.image;

    // On every side of the silhouette's bounds there is ring, within the outline's width.
    const PixelBox sides[] = {{silhouette.x0 - w - 2, silhouette.y0, silhouette.x0 + 2, silhouette.y1},
                              {silhouette.x1 - 2, silhouette.y0, silhouette.x1 + w + 2, silhouette.y1},
                              {silhouette.x0, silhouette.y0 - w - 2, silhouette.x1, silhouette.y0 + 2},
                              {silhouette.x0, silhouette.y1 - 2, silhouette.x1, silhouette.y1 + w + 2}};
    for (const PixelBox& side : sides)
        EXPECT_GT(Count(img, side, IsOutline), 3) << "no ring on a side";
    const int ring = Count(img, silhouette.Grow(w + 3), IsOutline);
    const int perimeter = 2 * ((silhouette.x1 - silhouette.x0) + (silhouette.y1 - silhouette.y0));
    EXPECT_GT(ring, perimeter * w / 3);
    // Nowhere else, and not over the carton itself.
    int elsewhere = 0;
    const PixelBox near = silhouette.Grow(w + 3);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (!near.Contains(x, y) && IsOutline(At(img, x, y))) ++elsewhere;
    EXPECT_EQ(elsewhere, 0);
    const glm::vec2 centre(cam->WorldToScreenPoint(carton->transform()->Position(), screen_));
    const PixelBox middle{static_cast<int>(centre.x) - 6, static_cast<int>(centre.y) - 6,
                          static_cast<int>(centre.x) + 6, static_cast<int>(centre.y) + 6};
    EXPECT_EQ(Count(img, middle, IsOutline), 0);

    // The title on the screen canvas: dark ink where its rectangle is.
    GameObject* title = GameObject::Find(DemoScene::TitleText);
    ASSERT_NE(title, nullptr);
    const ui::Rect titleRect = title->GetComponent<ui::RectTransform>()->ScreenRect();
    const PixelBox titleBox{static_cast<int>(titleRect.xMin()), static_cast<int>(titleRect.yMin()),
                            static_cast<int>(titleRect.xMax()), static_cast<int>(titleRect.yMax())};
    EXPECT_GT(Count(img, titleBox, IsInk), 600);

    // The price on the world-space label: ink inside its projected rectangle.
    GameObject* price = GameObject::Find(DemoScene::PriceText);
    ASSERT_NE(price, nullptr);
    glm::vec3 world[4];
    price->GetComponent<ui::RectTransform>()->GetWorldCorners(world);
    const PixelBox priceBox = Project(*cam, {world[0], world[1], world[2], world[3]}, screen_);
    EXPECT_GT(priceBox.x1 - priceBox.x0, 30) << "the label is too small on screen to judge";
    EXPECT_GT(Count(img, priceBox, IsInk), 40);
}

TEST_F(DemoScreenshot, TextsThatDoNotChangeAreRasterisedOnlyOnce) {
    const Shot early = RunDemo(prefix_, 2, Drawing{1, false});
    const Shot late = RunDemo(prefix_, 40, Drawing{1, false});
    ASSERT_EQ(early.status, 0) << early.output;
    ASSERT_EQ(late.status, 0) << late.output;
    const long first = TextsRasterised(early.output);
    ASSERT_GT(first, 0) << early.output;
    EXPECT_EQ(TextsRasterised(late.output), first) << late.output;
}

// A scene drawn at half size and scaled up is the same picture, only softer: the whole frame is covered,
// the right way up, and the outline and the texts on top are drawn at full size.
TEST_F(DemoScreenshot, AHalfSizeSceneScaledUpIsTheFullSizePictureSofter) {
    for (const int samples : {1, 4}) {
        const Shot full = RunDemo(prefix_, 3, Drawing{samples, false});
        const Shot half = RunDemo(prefix_, 3, Drawing{samples, false, 50});
        ASSERT_EQ(full.status, 0) << full.output;
        ASSERT_EQ(half.status, 0) << half.output;
        ASSERT_FALSE(full.image.empty());
        ASSERT_EQ(half.image.width, full.image.width);
        ASSERT_EQ(half.image.height, full.image.height);
        // Mean difference per channel, and the share of pixels far off, over 8 x 8 blocks' averages (the
        // blocks smooth away the softer edges; a frame flipped, shifted or half drawn is far off in most).
        const Bitmap& a = full.image;
        const Bitmap& b = half.image;
        constexpr int Block = 8;
        int blocks = 0, farOff = 0;
        double total = 0.0;
        for (int by = 0; by + Block <= a.height; by += Block)
            for (int bx = 0; bx + Block <= a.width; bx += Block) {
                double worst = 0.0;
                for (int c = 0; c < 3; ++c) {
                    double sa = 0.0, sb = 0.0;
                    for (int y = by; y < by + Block; ++y)
                        for (int x = bx; x < bx + Block; ++x) {
                            sa += At(a, x, y)[c];
                            sb += At(b, x, y)[c];
                        }
                    const double d = std::abs(sa - sb) / (Block * Block);
                    total += d;
                    worst = std::max(worst, d);
                }
                ++blocks;
                if (worst > 24.0) ++farOff;
            }
        EXPECT_LT(total / (3.0 * blocks), 3.0) << "samples " << samples;
        EXPECT_LT(farOff, blocks / 50) << "samples " << samples;
    }
}

// The surfaces whose lamp light is baked (the floor, the walls, the table top: still, flat and lit) are drawn
// by their own shader variant: the light read from the bake, the colour and light per face, the sun's
// highlight worked out from values per corner. The picture must be the one the lamps lit live per pixel
// give, within the bake's 8-bit steps; a slip in either path (a highlight in the wrong place or missing, a
// face lit by the wrong light) is tens of levels off over many pixels.
TEST_F(DemoScreenshot, BakedLampLightDrawsThePictureTheLiveLampsDraw) {
    for (const bool desktopGl : {false, true}) {
        const Shot baked = RunDemo(prefix_, 40, Drawing{1, desktopGl});
        const Shot live = RunDemo(prefix_, 40, Drawing{1, desktopGl, 100, true});
        ASSERT_EQ(baked.status, 0) << baked.output;
        ASSERT_EQ(live.status, 0) << live.output;
        ASSERT_FALSE(baked.image.empty());
        ASSERT_EQ(live.image.width, baked.image.width);
        ASSERT_EQ(live.image.height, baked.image.height);
        EXPECT_GT(LampBakes(baked.output), 0) << baked.output;
        EXPECT_EQ(LampBakes(live.output), 0) << live.output;
        const Bitmap& a = baked.image;
        const Bitmap& b = live.image;
        long over2 = 0, over8 = 0;
        double total = 0.0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                int worst = 0;
                for (int c = 0; c < 3; ++c)
                    worst = std::max(worst, std::abs(int(At(a, x, y)[c]) - int(At(b, x, y)[c])));
                total += worst;
                over2 += worst > 2;
                over8 += worst > 8;
            }
        const long pixels = static_cast<long>(a.width) * a.height;
        EXPECT_LT(total / static_cast<double>(pixels), 0.5) << (desktopGl ? "desktop GL" : "GL ES");
        // Edges may fall a pixel apart where the two paths' triangles differ (a baked face is split per
        // chart).
        EXPECT_LT(over2, pixels / 500) << (desktopGl ? "desktop GL" : "GL ES");
        EXPECT_LT(over8, pixels / 2000) << (desktopGl ? "desktop GL" : "GL ES");
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, DemoScreenshotDrawing,
                         ::testing::Values(Drawing{4, false}, Drawing{1, false}, Drawing{4, true},
                                           Drawing{1, false, 50}, Drawing{4, false, 70}),
                         [](const ::testing::TestParamInfo<Drawing>& info) {
                             return std::string(info.param.desktopGl ? "DesktopGl" : "GlEs") + "Samples" +
                                    std::to_string(info.param.samples) +
                                    (info.param.scalePercent == 100
                                         ? std::string()
                                         : "Scale" + std::to_string(info.param.scalePercent));
                         });

}  // namespace
}  // namespace mm::render
