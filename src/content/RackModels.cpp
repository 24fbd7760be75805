#include "content/RackModels.h"

#include <cmath>
#include <functional>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "content/ModelKit.h"
#include "content/Palette.h"
#include "content/UiKit.h"
#include "framework/ResPath.h"
#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/anim/Animation.h"
#include "host/assets/ContentRegistry.h"
#include "host/physics/BoxCollider.h"
#include "host/ui/Canvas.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "shopfloor/GoodsLabel.h"
#include "shopfloor/RackItem.h"
#include "shopfloor/RackLayout.h"

namespace mm::content {
namespace {

namespace pal = palette;
using render::Material;

// Where one layer sits in the rack frame, and how its price label sits in the layer's frame.
struct LayerPlace {
    glm::vec3 position;
    float tilt = 0.0f;  // degrees about x; negative lowers the front
    glm::vec3 labelAt;
    float labelTilt = 0.0f;
    // The shelf space the goods take (width, height, depth from the front edge): the layer's gaze collider.
    glm::vec3 area{0.6f, 0.3f, 0.5f};
};

// What a model builder draws into: the parts of the normal look, or the same shapes once more for the ghost
// (without contact shadows, and without recording the layers twice).
struct Shape {
    GameObject* model = nullptr;
    std::vector<LayerPlace>* layers = nullptr;
    std::shared_ptr<Material> ghostMaterial;

    bool ghost() const { return layers == nullptr; }
    GameObject* Box(const char* name, GameObject* parent, const glm::vec3& at, const glm::vec3& size,
                    const glm::vec4& color, const std::shared_ptr<Material>& material,
                    const glm::vec3& euler = glm::vec3(0.0f)) const {
        if (ghost())
            return ModelKit::Part(name, parent ? parent : model, render::PrimitiveType::Box, ghostMaterial,
                                  at, size, glm::vec4(1.0f), euler);
        return ModelKit::Part(name, parent ? parent : model, render::PrimitiveType::Box, material, at, size,
                              color, euler);
    }
    void Shadow(const glm::vec2& footprint) const {
        if (!ghost()) ModelKit::Shadow(model, glm::vec3(0.0f), footprint, 0.5f);
    }
    void Layer(const LayerPlace& place) const {
        if (layers) layers->push_back(place);
    }
};

using ShapeBuilder = std::function<void(const Shape&)>;

const ModelKit::Materials& Kit() {
    return ModelKit::Shared();
}

glm::quat Tilt(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(1.0f, 0.0f, 0.0f));
}

// --- produce racks: a wooden stand with two tiers of crates sloping towards the customer ---

constexpr float CrateWidth = 0.7f;
constexpr float CrateDepth = 0.72f;
constexpr float CrateSlope = -15.0f;
constexpr float ProduceDepth = 0.86f;
constexpr float ProduceTierHeights[] = {0.3f, 0.8f};
constexpr glm::vec4 PaleWood{0.90f, 0.76f, 0.55f, 1.0f};

void ProduceRack(const Shape& s, int columns) {
    const ModelKit::Materials& kit = Kit();
    const float w = static_cast<float>(columns) * CrateWidth + 0.1f;
    const float d = ProduceDepth;
    const float front = -d * 0.5f;
    s.Shadow({w + 0.1f, d + 0.1f});
    // Posts: short at the front, tall at the back where the sign hangs.
    for (const float side : {-1.0f, 1.0f}) {
        const float x = side * (w * 0.5f - 0.035f);
        s.Box("Post", nullptr, {x, 0.5f, front + 0.035f}, {0.07f, 1.0f, 0.07f}, pal::DarkWood, kit.satin);
        s.Box("Post", nullptr, {x, 0.8f, -front - 0.035f}, {0.07f, 1.6f, 0.07f}, pal::DarkWood, kit.satin);
    }
    const float rise = CrateDepth * std::sin(glm::radians(-CrateSlope));
    const float run = CrateDepth * std::cos(glm::radians(-CrateSlope));
    for (const float y : ProduceTierHeights) {
        // Cross bars under the front and back edge of the tier.
        s.Box("Bar", nullptr, {0.0f, y - 0.05f, front + 0.05f}, {w, 0.05f, 0.05f}, pal::DarkWood, kit.satin);
        s.Box("Bar", nullptr, {0.0f, y + rise - 0.06f, front + 0.05f + run}, {w, 0.05f, 0.05f}, pal::DarkWood,
              kit.satin);
        for (int c = 0; c < columns; ++c) {
            const float x = -w * 0.5f + 0.05f + CrateWidth * (static_cast<float>(c) + 0.5f);
            const glm::vec3 origin(x, y, front + 0.04f);
            GameObject* crate = ModelKit::Group("Crate", s.model, origin, {CrateSlope, 0.0f, 0.0f});
            const float inner = CrateWidth - 0.06f;
            s.Box("Floor", crate, {0.0f, -0.015f, CrateDepth * 0.5f}, {inner, 0.03f, CrateDepth}, pal::Wood,
                  kit.matte);
            s.Box("Lip", crate, {0.0f, 0.045f, -0.0125f}, {inner + 0.04f, 0.12f, 0.025f}, PaleWood,
                  kit.matte);
            s.Box("Lip.Band", crate, {0.0f, 0.06f, -0.027f}, {inner + 0.04f, 0.03f, 0.006f}, pal::Leaf,
                  kit.matte);
            s.Box("Back", crate, {0.0f, 0.08f, CrateDepth}, {inner + 0.04f, 0.19f, 0.025f}, PaleWood,
                  kit.matte);
            for (const float side : {-1.0f, 1.0f}) {
                s.Box("Side", crate, {side * (inner * 0.5f + 0.01f), 0.045f, CrateDepth * 0.5f},
                      {0.02f, 0.12f, CrateDepth}, PaleWood, kit.matte);
                s.Box("Side.Slat", crate, {side * (inner * 0.5f + 0.01f), 0.11f, CrateDepth * 0.5f},
                      {0.024f, 0.03f, CrateDepth + 0.02f}, pal::Wood, kit.matte);
            }
            s.Layer({origin + Tilt(CrateSlope) * glm::vec3(0.0f, 0.0f, 0.02f),
                     CrateSlope,
                     {0.0f, 0.04f, -0.062f},
                     32.0f,
                     {CrateWidth - 0.06f, 0.3f, CrateDepth - 0.04f}});
        }
    }
    // The sign board over the back: leaf green with a cream band.
    s.Box("Sign", nullptr, {0.0f, 1.48f, -front - 0.05f}, {w, 0.24f, 0.04f}, pal::Leaf, kit.satin);
    s.Box("Sign.Band", nullptr, {0.0f, 1.48f, -front - 0.075f}, {w * 0.62f, 0.08f, 0.01f}, pal::Cream,
          kit.matte);
}

// --- dry goods: a gondola shelf with a back panel, shelves with price rails and a red header ---

constexpr float DryBayWidth = 0.72f;
constexpr float DryDepth = 0.56f;
constexpr float DryHeight = 1.78f;
constexpr float DryShelfHeights[] = {0.14f, 0.54f, 0.94f, 1.34f};

void DryRack(const Shape& s, int bays) {
    const ModelKit::Materials& kit = Kit();
    const float w = static_cast<float>(bays) * DryBayWidth + 0.06f;
    const float d = DryDepth;
    const float front = -d * 0.5f;
    s.Shadow({w + 0.1f, d + 0.1f});
    s.Box("Plinth", nullptr, {0.0f, 0.06f, 0.0f}, {w, 0.12f, d}, pal::DeepTeal, kit.satin);
    s.Box("Back", nullptr, {0.0f, DryHeight * 0.5f, -front - 0.02f}, {w, DryHeight, 0.04f}, pal::Cream,
          kit.matte);
    for (const float side : {-1.0f, 1.0f})
        s.Box("End", nullptr, {side * (w * 0.5f - 0.015f), DryHeight * 0.5f, 0.0f}, {0.03f, DryHeight, d},
              pal::Teal, kit.satin);
    for (int b = 1; b < bays; ++b) {
        const float x = -w * 0.5f + 0.03f + DryBayWidth * static_cast<float>(b);
        s.Box("Upright", nullptr, {x, DryHeight * 0.5f, -front - 0.06f}, {0.04f, DryHeight, 0.04f},
              pal::Metal, kit.glossy);
    }
    for (const float y : DryShelfHeights) {
        for (int b = 0; b < bays; ++b) {
            const float x = -w * 0.5f + 0.03f + DryBayWidth * (static_cast<float>(b) + 0.5f);
            if (y > DryShelfHeights[0])
                s.Box("Shelf", nullptr, {x, y - 0.0125f, 0.0f}, {DryBayWidth - 0.02f, 0.025f, d - 0.06f},
                      pal::Paper, kit.satin);
            s.Box("Rail", nullptr, {x, y - 0.02f, front + 0.022f}, {DryBayWidth - 0.02f, 0.045f, 0.016f},
                  pal::Teal, kit.satin);
            s.Layer({{x, y, front + 0.05f},
                     0.0f,
                     {0.0f, -0.02f, -0.04f},
                     0.0f,
                     {DryBayWidth - 0.04f, 0.34f, d - 0.1f}});
        }
    }
    s.Box("Header", nullptr, {0.0f, DryHeight + 0.13f, -front - 0.06f}, {w, 0.26f, 0.05f}, pal::TomatoRed,
          kit.satin);
    s.Box("Header.Band", nullptr, {0.0f, DryHeight + 0.13f, -front - 0.09f}, {w * 0.6f, 0.08f, 0.01f},
          pal::Paper, kit.matte);
}

// --- fridges: white cabinets with glass doors, wire shelves and a lit header ---

constexpr float FridgeDoorWidth = 0.76f;
constexpr float FridgeDepth = 0.72f;
constexpr float FridgeHeight = 2.0f;
constexpr float FridgeShelfHeights[] = {0.16f, 0.56f, 0.96f, 1.36f};
constexpr glm::vec4 FridgeLiner{0.78f, 0.88f, 0.94f, 1.0f};

void Fridge(const Shape& s, int doors) {
    const ModelKit::Materials& kit = Kit();
    const float w = static_cast<float>(doors) * FridgeDoorWidth + 0.08f;
    const float d = FridgeDepth;
    const float front = -d * 0.5f;
    const float h = FridgeHeight;
    s.Shadow({w + 0.1f, d + 0.1f});
    s.Box("Plinth", nullptr, {0.0f, 0.05f, 0.0f}, {w, 0.1f, d}, pal::Metal, kit.satin);
    s.Box("Floor", nullptr, {0.0f, 0.12f, 0.0f}, {w - 0.08f, 0.04f, d - 0.04f}, FridgeLiner, kit.satin);
    for (const float side : {-1.0f, 1.0f})
        s.Box("Side", nullptr, {side * (w * 0.5f - 0.02f), h * 0.5f, 0.0f}, {0.04f, h, d}, pal::Paper,
              kit.satin);
    s.Box("Back", nullptr, {0.0f, h * 0.5f, -front - 0.02f}, {w - 0.08f, h, 0.04f}, FridgeLiner, kit.satin);
    s.Box("Top", nullptr, {0.0f, h - 0.11f, 0.0f}, {w, 0.22f, d}, pal::Paper, kit.satin);
    s.Box("Header", nullptr, {0.0f, h - 0.11f, front - 0.01f}, {w, 0.2f, 0.02f}, pal::Teal, kit.satin);
    s.Box("Header.Light", nullptr, {0.0f, h - 0.11f, front - 0.022f}, {w * 0.55f, 0.06f, 0.006f},
          pal::LampGlow, kit.glow);
    s.Box("Inner.Light", nullptr, {0.0f, h - 0.24f, front + 0.05f}, {w - 0.1f, 0.025f, 0.03f}, pal::LampGlow,
          kit.glow);
    const float paneBottom = 0.12f;
    const float paneTop = h - 0.22f;
    const float paneMid = (paneBottom + paneTop) * 0.5f;
    for (int door = 0; door < doors; ++door) {
        const float x = -w * 0.5f + 0.04f + FridgeDoorWidth * (static_cast<float>(door) + 0.5f);
        for (const float y : FridgeShelfHeights) {
            s.Box("Shelf", nullptr, {x, y - 0.01f, 0.02f}, {FridgeDoorWidth - 0.04f, 0.02f, d - 0.12f},
                  pal::Metal, kit.glossy);
            s.Box("Shelf.Lip", nullptr, {x, y + 0.005f, front + 0.07f},
                  {FridgeDoorWidth - 0.04f, 0.03f, 0.01f}, pal::Metal, kit.glossy);
            s.Layer({{x, y, front + 0.09f},
                     0.0f,
                     {0.0f, -0.005f, -0.03f},
                     0.0f,
                     {FridgeDoorWidth - 0.06f, 0.34f, d - 0.16f}});
        }
        // The door: a frame round a glass pane, and a chrome handle on the side it opens.
        const float zDoor = front - 0.012f;
        s.Box("Door.Glass", nullptr, {x, paneMid, zDoor},
              {FridgeDoorWidth - 0.06f, paneTop - paneBottom, 0.012f}, pal::Glass, kit.glass);
        for (const float side : {-1.0f, 1.0f})
            s.Box("Door.Frame", nullptr, {x + side * (FridgeDoorWidth * 0.5f - 0.025f), paneMid, zDoor},
                  {0.04f, paneTop - paneBottom, 0.03f}, pal::Paper, kit.satin);
        s.Box("Door.Frame", nullptr, {x, paneBottom + 0.02f, zDoor}, {FridgeDoorWidth, 0.05f, 0.03f},
              pal::Paper, kit.satin);
        s.Box("Door.Frame", nullptr, {x, paneTop - 0.02f, zDoor}, {FridgeDoorWidth, 0.05f, 0.03f}, pal::Paper,
              kit.satin);
        const float handleSide = (door % 2 == 0) ? 1.0f : -1.0f;
        s.Box("Door.Handle", nullptr,
              {x + handleSide * (FridgeDoorWidth * 0.5f - 0.07f), 1.05f, zDoor - 0.035f},
              {0.025f, 0.55f, 0.025f}, pal::Metal, kit.glossy);
    }
}

// --- the chest freezer: a low white chest with two bins under sliding glass lids ---

constexpr float FreezerWidth = 1.5f;
constexpr float FreezerDepth = 0.84f;
constexpr float FreezerHeight = 0.86f;
constexpr float FreezerWellFloor = 0.32f;

void Freezer(const Shape& s) {
    const ModelKit::Materials& kit = Kit();
    const float w = FreezerWidth;
    const float d = FreezerDepth;
    const float h = FreezerHeight;
    const float front = -d * 0.5f;
    s.Shadow({w + 0.1f, d + 0.1f});
    s.Box("Plinth", nullptr, {0.0f, 0.04f, 0.0f}, {w - 0.04f, 0.08f, d - 0.04f}, pal::Metal, kit.satin);
    s.Box("Well", nullptr, {0.0f, FreezerWellFloor - 0.01f, 0.0f}, {w - 0.1f, 0.02f, d - 0.1f}, FridgeLiner,
          kit.satin);
    s.Box("Front", nullptr, {0.0f, h * 0.5f + 0.04f, front + 0.025f}, {w, h - 0.08f, 0.05f}, pal::Paper,
          kit.satin);
    s.Box("Rear", nullptr, {0.0f, h * 0.5f + 0.04f, -front - 0.025f}, {w, h - 0.08f, 0.05f}, pal::Paper,
          kit.satin);
    for (const float side : {-1.0f, 1.0f})
        s.Box("End", nullptr, {side * (w * 0.5f - 0.025f), h * 0.5f + 0.04f, 0.0f}, {0.05f, h - 0.08f, d},
              pal::Paper, kit.satin);
    s.Box("Band", nullptr, {0.0f, 0.5f, front - 0.002f}, {w, 0.12f, 0.006f}, pal::Teal, kit.satin);
    s.Box("Band.Light", nullptr, {0.0f, 0.5f, front - 0.007f}, {w * 0.4f, 0.04f, 0.004f}, pal::Sky, kit.glow);
    s.Box("Divider", nullptr, {0.0f, (FreezerWellFloor + h) * 0.5f, 0.0f},
          {0.03f, h - FreezerWellFloor, d - 0.1f}, FridgeLiner, kit.satin);
    // Chrome rim round the opening and two glass lids sliding past each other.
    s.Box("Rim", nullptr, {0.0f, h + 0.01f, front + 0.025f}, {w, 0.02f, 0.06f}, pal::Metal, kit.glossy);
    s.Box("Rim", nullptr, {0.0f, h + 0.01f, -front - 0.025f}, {w, 0.02f, 0.06f}, pal::Metal, kit.glossy);
    s.Box("Lid", nullptr, {-w * 0.24f, h + 0.03f, 0.0f}, {w * 0.52f, 0.012f, d - 0.06f}, pal::Glass,
          kit.glass);
    s.Box("Lid", nullptr, {w * 0.24f, h + 0.05f, 0.0f}, {w * 0.52f, 0.012f, d - 0.06f}, pal::Glass,
          kit.glass);
    s.Box("Lid.Handle", nullptr, {-w * 0.05f, h + 0.045f, front + 0.06f}, {0.12f, 0.02f, 0.03f}, pal::Metal,
          kit.glossy);
    s.Box("Lid.Handle", nullptr, {w * 0.05f, h + 0.065f, front + 0.06f}, {0.12f, 0.02f, 0.03f}, pal::Metal,
          kit.glossy);
    for (const float side : {-1.0f, 1.0f}) {
        // The labels ride on the front rim, leaning back so they read from above.
        const float labelY = h - 0.04f - FreezerWellFloor;
        s.Layer({{side * w * 0.25f, FreezerWellFloor, front + 0.09f},
                 0.0f,
                 {0.0f, labelY, -0.125f},
                 40.0f,
                 {w * 0.5f - 0.08f, 0.4f, d - 0.2f}});
    }
}

// --- the storage rack: orange steel shelving with cartons on it ---

constexpr float StorageWidth = 1.4f;
constexpr float StorageDepth = 0.6f;
constexpr float StorageHeight = 1.9f;
constexpr float StorageShelfHeights[] = {0.15f, 0.8f, 1.45f};

void StorageRack(const Shape& s) {
    const ModelKit::Materials& kit = Kit();
    const float w = StorageWidth;
    const float d = StorageDepth;
    const float front = -d * 0.5f;
    s.Shadow({w + 0.1f, d + 0.1f});
    for (const float sx : {-1.0f, 1.0f})
        for (const float sz : {-1.0f, 1.0f})
            s.Box("Post", nullptr, {sx * (w * 0.5f - 0.025f), StorageHeight * 0.5f, sz * (d * 0.5f - 0.025f)},
                  {0.05f, StorageHeight, 0.05f}, pal::Orange, kit.satin);
    int carton = 0;
    for (const float y : StorageShelfHeights) {
        s.Box("Deck", nullptr, {0.0f, y - 0.015f, 0.0f}, {w - 0.04f, 0.03f, d - 0.04f}, pal::Sand, kit.matte);
        s.Box("Beam", nullptr, {0.0f, y - 0.03f, front + 0.02f}, {w, 0.06f, 0.04f}, pal::Orange, kit.satin);
        s.Box("Beam", nullptr, {0.0f, y - 0.03f, -front - 0.02f}, {w, 0.06f, 0.04f}, pal::Orange, kit.satin);
        // Stored cartons along the back of each deck, taped across the top.
        for (const float x : {-0.42f, 0.05f}) {
            const float ch = (carton % 2 == 0) ? 0.32f : 0.24f;
            ++carton;
            s.Box("Carton", nullptr, {x, y + ch * 0.5f, 0.1f}, {0.42f, ch, 0.36f}, pal::Sand, kit.matte);
            s.Box("Carton.Tape", nullptr, {x, y + ch + 0.002f, 0.1f}, {0.08f, 0.004f, 0.37f}, pal::Butter,
                  kit.matte);
        }
        s.Layer({{0.0f, y, front + 0.04f}, 0.0f, {0.0f, -0.03f, -0.065f}, 0.0f, {w - 0.08f, 0.4f, d - 0.1f}});
    }
}

ShapeBuilder ShapeFor(std::string_view name) {
    if (name == "果蔬货架.0") return [](const Shape& s) { ProduceRack(s, 2); };
    if (name == "果蔬货架.1") return [](const Shape& s) { ProduceRack(s, 3); };
    if (name == "干货架.0") return [](const Shape& s) { DryRack(s, 1); };
    if (name == "干货架.1") return [](const Shape& s) { DryRack(s, 2); };
    if (name == "冰箱.0") return [](const Shape& s) { Fridge(s, 1); };
    if (name == "冰箱.1") return [](const Shape& s) { Fridge(s, 2); };
    if (name == "冰柜.0") return [](const Shape& s) { Freezer(s); };
    if (name == "储物架.0") return [](const Shape& s) { StorageRack(s); };
    return nullptr;
}

// The ghost's looks: translucent mint where the rack may stand, translucent red where it may not.
struct GhostMaterials {
    std::shared_ptr<Material> can;
    std::shared_ptr<Material> no;
};

const GhostMaterials& Ghosts() {
    static const GhostMaterials ghosts = [] {
        GhostMaterials g;
        g.can = Material::Create("Rack.Ghost.Can", glm::vec4(pal::Mint.r, pal::Mint.g, pal::Mint.b, 0.55f));
        g.no = Material::Create("Rack.Ghost.No",
                                glm::vec4(pal::TomatoRed.r, pal::TomatoRed.g, pal::TomatoRed.b, 0.55f));
        for (const auto& m : {g.can, g.no}) {
            m->SetBlendMode(render::BlendMode::Transparent);
            m->SetLit(false);
        }
        return g;
    }();
    return ghosts;
}

// Label card: canvas units and their size in metres.
constexpr glm::vec2 LabelSize{200.0f, 80.0f};
// The highlight halo: breathes out to this scale of the card and back, each way in this time.
constexpr glm::vec3 LabelGlowScale{1.12f, 1.35f, 1.0f};
constexpr float LabelPulseSeconds = 0.45f;
constexpr float LabelUnitsToMetres = 0.0016f;

}  // namespace

std::string RackModels::LayerName(int index) {
    return "Layer." + std::to_string(index);
}

std::string RackModels::AssetKey(std::string_view name) {
    return ResPath::RackPrefabs + std::string(name);
}

void RackModels::Register() {
    for (const std::string_view name : Names)
        ContentRegistry::RegisterPrefab(AssetKey(name),
                                        [name](GameObject* parent) { return Build(name, parent); });
}

GameObject* RackModels::BuildLabel(GameObject* parent, const glm::vec3& position, float tiltDegrees) {
    GameObject* label = GameObject::Create(LabelName, parent);
    label->SetTag(LabelName);
    label->AddComponent<ui::RectTransform>();
    label->AddComponent<ui::Canvas>()->SetWorldSize(LabelSize, LabelUnitsToMetres);
    // After the canvas: a world canvas keeps the pose its object is given once it is one.
    label->transform()->SetLocalPosition(position);
    label->transform()->SetLocalEulerAngles({tiltDegrees, 0.0f, 0.0f});

    // The highlight: a mustard halo behind the card that the clip "LabelHightLight" breathes out and in
    // (the tutorial plays it on the label it points at). Hidden until the clip plays, so that it costs no
    // drawing on every other label.
    ui::Image* glow = UiKit::AddImage(label, LabelGlowName, pal::Mustard, 14.0f);
    glow->rectTransform()->FillParent();
    glow->gameObject()->SetActive(false);
    ui::Image* card = UiKit::AddImage(label, "Card", pal::Paper, 14.0f);
    card->rectTransform()->FillParent();
    ui::Image* stripe = UiKit::AddImage(label, "Stripe", pal::Teal, 14.0f);
    stripe->rectTransform()->Place({0.0f, 0.5f}, {7.0f, 0.0f}, {14.0f, LabelSize.y});
    ui::Image* logo = UiKit::AddImage(label, LabelLogoName, pal::White);
    logo->rectTransform()->Place({0.0f, 0.5f}, {46.0f, 0.0f}, {50.0f, 50.0f});
    ui::Text* price = UiKit::AddText(label, LabelTextName, "0.00", 40.0f, pal::Ink,
                                     ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    price->SetHorizontalOverflow(ui::HorizontalWrap::Overflow);
    price->rectTransform()->Place({1.0f, 0.5f}, {-64.0f, 0.0f}, {120.0f, 60.0f});

    AnimationClip pulse;
    pulse.name = GoodsLabel::HighlightClip;
    pulse.length = LabelPulseSeconds;
    pulse.wrapMode = WrapMode::PingPong;
    pulse.AddTrack(LabelGlowName, TrackProperty::LocalScale, glm::vec3(1.0f), LabelGlowScale,
                   Ease::InOutQuad);
    pulse.sample = [halo = Handle<GameObject>(glow->gameObject())](float) {
        if (GameObject* g = halo.Get(); g && !g->activeSelf()) g->SetActive(true);
    };
    label->AddComponent<Animation>()->AddClip(std::move(pulse));
    return label;
}

GameObject* RackModels::Build(std::string_view name, GameObject* parent) {
    const ShapeBuilder shape = ShapeFor(name);
    if (!shape) return nullptr;
    GameObject* rack = GameObject::Create(std::string(name), parent);

    std::vector<LayerPlace> layers;
    GameObject* normal = GameObject::Create(NormalModeName, rack);
    shape(Shape{GameObject::Create(ModelName, normal), &layers, nullptr});
    GameObject* move = GameObject::Create(MoveModeName, rack);
    shape(Shape{GameObject::Create(ModelName, move), nullptr, Ghosts().can});
    move->SetActive(false);

    // The standing area: a thin slab as wide and deep as the rack, in front of it. Its final size and
    // place are set from the rack's bounds when the rack is set up.
    GameObject* area = GameObject::Create(UseAreaName, rack);
    ModelKit::Part(ModelName, area, render::PrimitiveType::Box, Ghosts().no, {0.0f, 0.05f, 0.0f},
                   {1.0f, 0.1f, 1.0f});
    area->SetActive(false);
    GameObject* check = GameObject::Create(OtherCheckName, rack);
    check->SetActive(false);

    GameObject* contents = GameObject::Create(ContentsName, rack);
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const LayerPlace& place = layers[i];
        GameObject* layer = ModelKit::Group(LayerName(static_cast<int>(i)), contents, place.position,
                                            {place.tilt, 0.0f, 0.0f});
        BuildLabel(layer, place.labelAt, place.labelTilt)->AddComponent<GoodsLabel>();
        // The gaze finds the layer by the space its goods take; a trigger, so nothing bumps into it.
        auto* area = layer->AddComponent<BoxCollider>(
            place.area, glm::vec3(0.0f, place.area.y * 0.5f, place.area.z * 0.5f));
        area->SetTrigger(true);
        layer->AddComponent<RackLayout>();
    }
    // Last: the rack finds its four children and its layers when it wakes.
    rack->AddComponent<RackItem>();
    return rack;
}

}  // namespace mm::content
