// iconrender: draws the item icons from the goods models, so an icon always shows the product's own model.
//
//   minimart_icons <asset folder> [--sheet FILE]
//
// For every goods row of Cfg/ItemCfg.csv (and the default row) it builds the model named by "prefabsname"
// in an empty scene, frames it from the front, a little from the right and above, draws it twice (on black
// and on white, which gives the coverage of every pixel) and writes Image/Item/<imgname>.png, 256 x 256 with
// a transparent background. The default icon shows a closed carton. --sheet also writes every icon on one
// labelled-free contact sheet for a look at them side by side. Needs a display (or xvfb-run).

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/BoxModels.h"
#include "content/ProductModels.h"
#include "host/Engine.h"
#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/render/Bitmap.h"
#include "host/render/Camera.h"
#include "host/render/Light.h"
#include "host/render/RenderSettings.h"
#include "host/render/Renderer.h"
#include "host/window/Window.h"

namespace {

using mm::GameObject;

constexpr int IconSize = 256;
// Each icon pixel averages a 2 x 2 block of drawn pixels, so models are drawn at 512 and Compose
// brings them down to 256.
constexpr int Supersample = 2;
constexpr int DrawSize = IconSize * Supersample;
// In degrees. MakeCamera gives it to the camera and Frame derives the distance from it, so both
// must use the same value or the model would not fit.
constexpr float FieldOfView = 24.0f;
constexpr float Yaw = -32.0f;    // seen a little from the right
constexpr float Pitch = 24.0f;   // and from above
constexpr float Margin = 1.08f;  // room around the model
constexpr int SheetColumns = 8;

// One icon to draw; imgName is the file name without its extension.
struct Row {
    std::string imgName;
    std::string prefab;  // empty: the default icon
};

// Cuts at every comma and keeps empty cells, so that a cell's index is its column number: "a,,b"
// gives three cells. An empty line gives none.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');)
        out.push_back(cell);
    // getline yields nothing after a final comma, so "a,b," would come out one cell short without
    // this.
    if (!line.empty() && line.back() == ',') out.emplace_back();
    return out;
}

// The goods rows of the item table: the columns are found by their key names in the second line.
std::vector<Row> ReadRows(const std::filesystem::path& table) {
    // A table that cannot be opened gives no lines and so an empty result, which main reports as
    // an error.
    std::ifstream in(table);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        // A CRLF file leaves the carriage return on the line, where it would stick to the last key
        // and keep it from matching.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    std::vector<Row> rows;
    if (lines.size() < 3) return rows;
    const std::vector<std::string> keys = Split(lines[1]);
    // A missing key gives keys.size(), which lies past the end of any row no longer than the key
    // line, so the bounds check below skips such rows.
    const auto column = [&](const char* key) {
        return static_cast<std::size_t>(std::find(keys.begin(), keys.end(), key) - keys.begin());
    };
    const std::size_t img = column("imgname"), prefab = column("prefabsname");
    for (std::size_t i = 2; i < lines.size(); ++i) {
        const std::vector<std::string> cells = Split(lines[i]);
        if (img >= cells.size() || prefab >= cells.size() || cells[img].empty()) continue;
        const std::string& name = cells[prefab];
        if (name.empty()) {
            rows.push_back({cells[img], ""});
        } else if (mm::content::ProductModels::Size(name) != glm::vec3(0.0f)) {
            // A zero size is taken to mean that no such model exists. In Frame it would also give
            // a distance of zero and put the camera on its own target.
            rows.push_back({cells[img], name});
        }
    }
    return rows;
}

// Runs as the set-up of the scene that main registers, so all models are drawn under the same
// lights. It changes the shared current render settings.
void SetUpStudio() {
    mm::render::RenderSettings& look = mm::render::RenderSettings::Current();
    look.ambientSky = glm::vec3(0.80f, 0.82f, 0.88f);
    look.ambientGround = glm::vec3(0.62f, 0.56f, 0.50f);
    look.ambientIntensity = 0.32f;
    // Frame moves the camera further back for larger models, so fog would tint big and small goods
    // differently.
    look.fogDensity = 0.0f;

    GameObject* key = GameObject::Create("Icon.Key");
    key->transform()->SetLocalEulerAngles({42.0f, -35.0f, 0.0f});
    auto* keyLight = key->AddComponent<mm::render::Light>(mm::render::LightType::Directional);
    keyLight->SetColor({1.0f, 0.96f, 0.90f});
    keyLight->SetIntensity(0.85f);
    keyLight->SetAmbient(0.25f);
    // Turned 175 degrees in yaw from the key light (140 against -35) and under half as strong, so
    // faces the key misses still get some light.
    GameObject* rim = GameObject::Create("Icon.Fill");
    rim->transform()->SetLocalEulerAngles({20.0f, 140.0f, 0.0f});
    auto* rimLight = rim->AddComponent<mm::render::Light>(mm::render::LightType::Directional);
    rimLight->SetColor({0.70f, 0.76f, 0.90f});
    rimLight->SetIntensity(0.35f);
    rimLight->SetAmbient(0.0f);
}

mm::render::Camera* MakeCamera() {
    GameObject* head = GameObject::Create("Icon.Camera");
    head->SetTag(mm::render::Camera::MainCameraTag);
    auto* camera = head->AddComponent<mm::render::Camera>();
    camera->SetFieldOfView(FieldOfView);
    // Frame puts the camera about 5.2 radii from the model's centre, so a far plane of 20 has room
    // for a bounding radius of about 3.2.
    camera->SetClipPlanes(0.02f, 20.0f);
    camera->SetClearFlags(mm::render::CameraClear::SolidColor);
    return camera;
}

// Points the camera at a model of that size standing on the origin so that its bounding sphere fills the frame.
void Frame(mm::render::Camera& camera, const glm::vec3& size) {
    // Half the diagonal of the box is the radius of a sphere around it, which fits whatever the
    // viewing angle. The carton's 0.6 x 0.34 x 0.44 gives about 0.41.
    const float radius = glm::length(size) * 0.5f;
    // A sphere touches the edge of the view when radius / distance equals the sine of half the
    // field of view; the tangent would bring the camera too close. The carton ends up at 0.41 *
    // 1.08 / sin(12 degrees), about 2.12 units.
    const float distance = radius * Margin / std::sin(glm::radians(FieldOfView * 0.5f));
    const glm::vec3 target(0.0f, size.y * 0.5f, 0.0f);
    const float yaw = glm::radians(Yaw), pitch = glm::radians(Pitch);
    // The view direction for the same pitch and yaw that are set as Euler angles below. If the two
    // followed different conventions, the camera would look past the target. Here it points to -x,
    // down and +z, so the camera stands at +x, above and at -z.
    const glm::vec3 forward(std::sin(yaw) * std::cos(pitch), -std::sin(pitch), std::cos(yaw) * std::cos(pitch));
    camera.transform()->SetLocalPosition(target - forward * distance);
    camera.transform()->SetLocalEulerAngles({Pitch, Yaw, 0.0f});
}

// Takes one picture of the current scene. main calls it twice per model, changing only the
// background, and Compose relies on the two pictures differing in nothing else.
mm::render::Bitmap Draw(mm::Engine& engine, mm::render::Renderer& renderer, mm::Window& window,
                        mm::render::Camera& camera, const glm::vec4& background) {
    camera.SetBackgroundColor(background);
    engine.Step(1.0f / 60.0f);
    renderer.Render(window.pixelSize());
    window.Swap();
    return renderer.ReadPixels();
}

// Coverage and colour from the same picture on black and on white, box-filtered down to the icon size.
mm::render::Bitmap Compose(const mm::render::Bitmap& onBlack, const mm::render::Bitmap& onWhite) {
    mm::render::Bitmap icon(IconSize, IconSize);
    // Takes the central DrawSize square, with offsets of 0 when the picture is exactly that size.
    // Both pictures must have the same size.
    const int ox = (onBlack.width - DrawSize) / 2, oy = (onBlack.height - DrawSize) / 2;
    for (int y = 0; y < IconSize; ++y)
        for (int x = 0; x < IconSize; ++x) {
            float colour[3] = {0, 0, 0};
            float alpha = 0.0f;
            for (int sy = 0; sy < Supersample; ++sy)
                for (int sx = 0; sx < Supersample; ++sx) {
                    const int px = ox + x * Supersample + sx, py = oy + y * Supersample + sy;
                    const std::uint8_t* b = onBlack.at(px, py);
                    const std::uint8_t* w = onWhite.at(px, py);
                    // A covered pixel looks the same in both pictures, while an empty one differs
                    // by the full 255. A channel of 100 on black and 202 on white gives 1 - 102 /
                    // 255 = 0.6.
                    float a = 0.0f;
                    for (int c = 0; c < 3; ++c)
                        a += 1.0f - (static_cast<float>(w[c]) - static_cast<float>(b[c])) / 255.0f;
                    a = std::clamp(a / 3.0f, 0.0f, 1.0f);
                    alpha += a;
                    for (int c = 0; c < 3; ++c)
                        colour[c] += static_cast<float>(b[c]);  // premultiplied by a already
                }
            const float n = static_cast<float>(Supersample * Supersample);
            alpha /= n;
            std::uint8_t* out = icon.at(x, y);
            for (int c = 0; c < 3; ++c) {
                // The stored colour is not multiplied by alpha, so the average is divided by it:
                // 100 at coverage 0.6 becomes about 167. Almost empty pixels turn black, which
                // also avoids a division by zero.
                const float straight = alpha > 0.004f ? colour[c] / n / alpha : 0.0f;
                out[c] = static_cast<std::uint8_t>(std::clamp(straight, 0.0f, 255.0f) + 0.5f > 255.0f
                                                       ? 255
                                                       : std::clamp(straight, 0.0f, 255.0f) + 0.5f);
            }
            out[3] = static_cast<std::uint8_t>(alpha * 255.0f + 0.5f);
        }
    return icon;
}

// The last argument is the row stride in bytes, so the pixels must be packed as four channels
// without padding. The library returns 0 on failure.
bool WritePng(const std::filesystem::path& path, const mm::render::Bitmap& image) {
    return stbi_write_png(path.string().c_str(), image.width, image.height, 4, image.pixels.data(),
                          image.width * 4) != 0;
}

// Every icon on a cream card, SheetColumns to a row.
mm::render::Bitmap Sheet(const std::vector<mm::render::Bitmap>& icons) {
    // Rounds up so that a part-filled last row gets its space: 9 icons give (9 + 7) / 8 = 2 rows.
    const int rows = (static_cast<int>(icons.size()) + SheetColumns - 1) / SheetColumns;
    // The 16 extra pixels are, on each side of the icon, 4 of card rim and 4 of darker ground.
    const int cell = IconSize + 16;
    mm::render::Bitmap sheet(cell * SheetColumns, cell * rows);
    for (int y = 0; y < sheet.height; ++y)
        for (int x = 0; x < sheet.width; ++x) {
            std::uint8_t* p = sheet.at(x, y);
            const bool card = (x % cell) >= 4 && (x % cell) < cell - 4 && (y % cell) >= 4 && (y % cell) < cell - 4;
            p[0] = card ? 247 : 219;
            p[1] = card ? 237 : 199;
            p[2] = card ? 217 : 168;
            p[3] = 255;
        }
    for (std::size_t i = 0; i < icons.size(); ++i) {
        const int cx = static_cast<int>(i % SheetColumns) * cell + 8, cy = static_cast<int>(i / SheetColumns) * cell + 8;
        for (int y = 0; y < IconSize; ++y)
            for (int x = 0; x < IconSize; ++x) {
                const std::uint8_t* s = icons[i].at(x, y);
                std::uint8_t* d = sheet.at(cx + x, cy + y);
                // Blends with the straight alpha that Compose wrote; the sheet itself stays
                // opaque.
                const float a = static_cast<float>(s[3]) / 255.0f;
                for (int c = 0; c < 3; ++c)
                    d[c] = static_cast<std::uint8_t>(static_cast<float>(s[c]) * a + static_cast<float>(d[c]) * (1.0f - a));
            }
    }
    return sheet;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <asset folder> [--sheet FILE]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path assets = argv[1];
    std::string sheetPath;
    // Stops one short of the end so that argv[i + 1] exists. A final --sheet without a name is
    // ignored, and the last of several wins.
    for (int i = 2; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--sheet") sheetPath = argv[i + 1];

    // Read before the window opens, so a wrong folder is reported even without a display.
    const std::vector<Row> rows = ReadRows(assets / "Cfg" / "ItemCfg.csv");
    if (rows.empty()) {
        std::fprintf(stderr, "iconrender: no goods rows in %s\n", (assets / "Cfg" / "ItemCfg.csv").c_str());
        return 1;
    }
    mm::Engine engine;
    engine.SetSimulatedTime(true);
    mm::WindowOptions options;
    options.title = "MiniMart icons";
    options.width = DrawSize;
    options.height = DrawSize;
    options.hidden = true;
    options.vsync = false;
    std::unique_ptr<mm::Window> window = mm::Window::Open(options);
    if (!window) {
        std::fprintf(stderr, "iconrender: %s\n", mm::Window::lastError().c_str());
        return 1;
    }
    // Declared after the window and therefore destroyed before it.
    mm::render::Renderer renderer;
    if (!renderer.Init(window->isGles())) return 1;
    // The real pixel size can differ from the one asked for, and Compose would read outside a
    // smaller picture.
    if (window->pixelSize().x < DrawSize || window->pixelSize().y < DrawSize) {
        std::fprintf(stderr, "iconrender: the window is smaller than %d pixels\n", DrawSize);
        return 1;
    }
    engine.RegisterScene("IconStudio", [](mm::Scene&) { SetUpStudio(); });
    engine.LoadScene("IconStudio");
    engine.Step(1.0f / 60.0f);
    mm::render::Camera* camera = MakeCamera();

    const std::filesystem::path folder = assets / "Image" / "Item";
    std::filesystem::create_directories(folder);
    std::vector<mm::render::Bitmap> icons;
    for (const Row& row : rows) {
        GameObject* model = row.prefab.empty() ? mm::content::BoxModels::BuildCarton(nullptr)
                                               : mm::content::ProductModels::Build(row.prefab, nullptr);
        // Used only for framing, so the carton's size here has to agree with what BuildCarton
        // makes.
        const glm::vec3 size = row.prefab.empty() ? glm::vec3(0.6f, 0.34f, 0.44f)
                                                  : mm::content::ProductModels::Size(row.prefab);
        Frame(*camera, size);
        const mm::render::Bitmap black = Draw(engine, renderer, *window, *camera, {0, 0, 0, 1});
        const mm::render::Bitmap white = Draw(engine, renderer, *window, *camera, {1, 1, 1, 1});
        // Removed before the next pass, so that the next model is not drawn together with this
        // one.
        engine.DestroyImmediate(model);
        icons.push_back(Compose(black, white));
        // Rows sharing an imgName write the same file and the last one wins, while the sheet shows
        // them all.
        const std::filesystem::path file = folder / (row.imgName + ".png");
        if (!WritePng(file, icons.back())) {
            std::fprintf(stderr, "iconrender: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    std::printf("iconrender: wrote %zu icons to %s\n", icons.size(), folder.c_str());
    if (!sheetPath.empty() && WritePng(sheetPath, Sheet(icons))) std::printf("iconrender: sheet %s\n", sheetPath.c_str());
    return 0;
}
