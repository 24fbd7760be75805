#include "content/ShopFurniture.h"

#include "content/ModelKit.h"
#include "content/Palette.h"
#include "framework/LocalizationManager.h"
#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/LayerMask.h"
#include "shopfloor/BaseItem.h"
#include "shopfloor/E_ItemType.h"

namespace mm::content {
namespace {

using render::PrimitiveType;
namespace pal = palette;

// A piece of furniture: a root at `at` turned by `yaw`, its model under "模型", a solid box collider on the
// root (what the player bumps into and what the gaze finds) and, once the model exists, its item. Contact
// shadows lie beside the root, so that the item's outline goes round the model only.
struct Piece {
    GameObject* root;
    GameObject* model;
};

Piece MakePiece(GameObject* parent, const char* name, const glm::vec3& at, float yaw, const glm::vec3& size) {
    GameObject* root = ModelKit::Group(name, parent, at, {0.0f, yaw, 0.0f});
    root->SetLayer(LayerMask::Item);
    root->AddComponent<BoxCollider>(size, glm::vec3(0.0f, size.y * 0.5f, 0.0f));
    return {root, ModelKit::Group(ShopFurniture::ModelName, root, {0.0f, 0.0f, 0.0f})};
}

BaseItem* MakeItem(const Piece& piece, E_ItemType type, const char* nameKey) {
    auto* item = piece.root->AddComponent<BaseItem>();
    item->WahtType(type);
    item->SetLocalizedName(ItemNameTable, nameKey);
    return item;
}

// The counter: a wooden cabinet with a sand top, a scanner window, a conveyor mat and a till with its
// screen turned to the cashier's side (-X). Long side along Z.
void BuildCounter(GameObject* parent) {
    const ModelKit::Materials& kit = ModelKit::Shared();
    constexpr glm::vec3 Size{0.9f, 1.0f, 2.3f};
    const glm::vec3 at = ShopFurniture::CounterPosition;
    const Piece p = MakePiece(parent, ShopFurniture::CounterName, at, 0.0f, Size);
    GameObject* m = p.model;
    ModelKit::Shadow(parent, at, {1.3f, 2.7f}, 0.5f);
    ModelKit::Box("Plinth", m, {0.0f, 0.05f, 0.0f}, {0.8f, 0.1f, 2.2f}, pal::DeepTeal, kit.satin);
    ModelKit::Box("Cabinet", m, {0.0f, 0.5f, 0.0f}, {0.84f, 0.8f, 2.24f}, pal::Wood, kit.satin);
    // The customers' side: a brand band in awning red with cream stripes.
    ModelKit::Box("Band", m, {0.43f, 0.62f, 0.0f}, {0.02f, 0.22f, 2.1f}, pal::TomatoRed, kit.satin);
    for (const float z : {-0.7f, 0.0f, 0.7f})
        ModelKit::Box("Stripe", m, {0.445f, 0.62f, z}, {0.01f, 0.22f, 0.2f}, pal::Paper, kit.matte);
    ModelKit::Box("Top", m, {0.0f, 0.93f, 0.0f}, {0.92f, 0.06f, 2.32f}, pal::Sand, kit.satin);
    ModelKit::Box("Conveyor", m, {0.05f, 0.965f, 0.45f}, {0.55f, 0.012f, 1.2f}, pal::Ink, kit.matte);
    ModelKit::Box("Scanner", m, {0.05f, 0.965f, -0.25f}, {0.45f, 0.014f, 0.3f}, pal::Metal, kit.glossy);
    ModelKit::Box("ScannerGlass", m, {0.05f, 0.973f, -0.25f}, {0.32f, 0.004f, 0.2f}, pal::TomatoRed, kit.glow);
    GameObject* till = ModelKit::Group("Till", m, {-0.15f, 0.96f, -0.78f});
    ModelKit::Box("Drawer", till, {0.0f, 0.06f, 0.0f}, {0.42f, 0.12f, 0.42f}, pal::Metal, kit.glossy);
    ModelKit::Box("Keys", till, {-0.04f, 0.13f, 0.0f}, {0.26f, 0.02f, 0.3f}, pal::Cream, kit.satin);
    ModelKit::Part("Neck", till, PrimitiveType::Cylinder, kit.glossy, {0.1f, 0.22f, 0.0f}, {0.05f, 0.18f, 0.05f},
                   pal::Metal);
    GameObject* screen = ModelKit::Group("Screen", till, {0.1f, 0.36f, 0.0f}, {0.0f, 0.0f, 20.0f});
    ModelKit::Box("Frame", screen, {0.0f, 0.0f, 0.0f}, {0.04f, 0.22f, 0.3f}, pal::DeepTeal, kit.satin);
    ModelKit::Box("Face", screen, {-0.022f, 0.0f, 0.0f}, {0.005f, 0.18f, 0.26f}, pal::Mint, kit.glow);
    MakeItem(p, E_ItemType::收银台, "item.moneytable");
}

// The ordering computer: a small desk against the right wall with a monitor, keyboard, mouse and tower,
// its screen facing into the shop (-X).
void BuildComputer(GameObject* parent) {
    const ModelKit::Materials& kit = ModelKit::Shared();
    constexpr glm::vec3 Size{0.7f, 1.45f, 1.2f};
    const glm::vec3 at = ShopFurniture::ComputerPosition;
    const Piece p = MakePiece(parent, ShopFurniture::ComputerName, at, 0.0f, Size);
    GameObject* m = p.model;
    ModelKit::Shadow(parent, at, {1.0f, 1.5f}, 0.45f);
    ModelKit::Box("DeskTop", m, {0.0f, 0.76f, 0.0f}, {0.7f, 0.05f, 1.2f}, pal::Wood, kit.satin);
    for (const float x : {-0.3f, 0.3f})
        for (const float z : {-0.54f, 0.54f})
            ModelKit::Box("Leg", m, {x, 0.37f, z}, {0.05f, 0.74f, 0.05f}, pal::DarkWood, kit.satin);
    ModelKit::Box("Drawers", m, {0.05f, 0.52f, 0.36f}, {0.55f, 0.42f, 0.4f}, pal::Cream, kit.satin);
    ModelKit::Box("Handle", m, {-0.23f, 0.6f, 0.36f}, {0.02f, 0.03f, 0.16f}, pal::Metal, kit.glossy);
    ModelKit::Box("Tower", m, {0.08f, 0.22f, -0.36f}, {0.42f, 0.44f, 0.2f}, pal::Ink, kit.satin);
    ModelKit::Box("TowerLight", m, {-0.135f, 0.38f, -0.36f}, {0.005f, 0.02f, 0.02f}, pal::Mint, kit.glow);
    // The monitor on a stand, turned a little towards the shop floor.
    GameObject* monitor = ModelKit::Group("Monitor", m, {0.12f, 0.785f, -0.05f});
    ModelKit::Box("Foot", monitor, {0.0f, 0.01f, 0.0f}, {0.2f, 0.02f, 0.26f}, pal::Metal, kit.glossy);
    ModelKit::Box("Stem", monitor, {0.02f, 0.14f, 0.0f}, {0.04f, 0.26f, 0.06f}, pal::Metal, kit.glossy);
    ModelKit::Box("Bezel", monitor, {-0.01f, ShopFurniture::ComputerScreenHeight - 0.785f, 0.0f},
                  {0.04f, 0.42f, 0.66f}, pal::DeepTeal, kit.satin);
    ModelKit::Box("Screen", monitor, {-0.032f, ShopFurniture::ComputerScreenHeight - 0.785f, 0.0f},
                  {0.005f, 0.36f, 0.6f}, pal::Sky, kit.glow);
    // Little order cards on the screen: three rows of goods.
    for (int row = 0; row < 3; ++row) {
        const float y = ShopFurniture::ComputerScreenHeight - 0.785f + 0.1f - 0.1f * static_cast<float>(row);
        ModelKit::Box("Row", monitor, {-0.036f, y, -0.08f}, {0.003f, 0.06f, 0.36f}, pal::Paper, kit.glow);
        ModelKit::Box("Price", monitor, {-0.036f, y, 0.19f}, {0.003f, 0.06f, 0.14f},
                      row == 0 ? pal::TomatoRed : pal::Teal, kit.glow);
    }
    ModelKit::Box("Keyboard", m, {-0.16f, 0.795f, -0.05f}, {0.18f, 0.02f, 0.48f}, pal::Paper, kit.satin);
    ModelKit::Part("Mouse", m, PrimitiveType::Sphere, kit.satin, {-0.16f, 0.795f, 0.3f}, {0.07f, 0.03f, 0.05f},
                   pal::Paper);
    ModelKit::Part("Cup", m, PrimitiveType::Cylinder, kit.glossy, {-0.05f, 0.83f, 0.46f}, {0.08f, 0.1f, 0.08f},
                   pal::TomatoRed);
    MakeItem(p, E_ItemType::订货电脑, "item.buyGoodsComputer");
}

// The trash can: a teal bin with a darker rim and a swing lid.
void BuildTrashCan(GameObject* parent) {
    const ModelKit::Materials& kit = ModelKit::Shared();
    constexpr glm::vec3 Size{0.6f, 0.95f, 0.6f};
    const glm::vec3 at = ShopFurniture::TrashCanPosition;
    const Piece p = MakePiece(parent, ShopFurniture::TrashCanName, at, 0.0f, Size);
    GameObject* m = p.model;
    ModelKit::Shadow(parent, at, {0.85f, 0.85f}, 0.5f);
    ModelKit::Part("Bin", m, PrimitiveType::Cylinder, kit.satin, {0.0f, 0.4f, 0.0f}, {0.54f, 0.8f, 0.54f},
                   pal::Teal);
    ModelKit::Part("Band", m, PrimitiveType::Cylinder, kit.satin, {0.0f, 0.55f, 0.0f}, {0.555f, 0.08f, 0.555f},
                   pal::Mint);
    ModelKit::Part("Rim", m, PrimitiveType::Cylinder, kit.satin, {0.0f, 0.82f, 0.0f}, {0.6f, 0.05f, 0.6f},
                   pal::DeepTeal);
    ModelKit::Part("Lid", m, PrimitiveType::Sphere, kit.satin, {0.0f, 0.85f, 0.0f}, {0.58f, 0.16f, 0.58f},
                   pal::DeepTeal);
    ModelKit::Box("Slot", m, {0.0f, 0.9f, 0.0f}, {0.32f, 0.04f, 0.06f}, pal::Ink, kit.matte);
    ModelKit::Group(ShopFurniture::TrashEnterPosName, p.root, {0.0f, 1.0f, 0.0f});
    MakeItem(p, E_ItemType::垃圾桶, "item.trashcan");
}

// The open/closed sign's stand just inside the door: a foot, a pole and the frame its two faces hang in
// (the faces, with their items, come with the sign's behaviour). The stand's collider reaches up to the
// frame only, so that the gaze finds the faces.
void BuildSign(GameObject* parent) {
    const ModelKit::Materials& kit = ModelKit::Shared();
    constexpr glm::vec3 Size{0.5f, ShopFurniture::SignFaceHeight - 0.25f, 0.3f};
    const glm::vec3 at = ShopFurniture::SignPosition;
    const Piece p = MakePiece(parent, ShopFurniture::SignName, at, 0.0f, Size);
    GameObject* m = p.model;
    ModelKit::Shadow(parent, at, {0.7f, 0.5f}, 0.45f);
    ModelKit::Part("Foot", m, PrimitiveType::Cylinder, kit.glossy, {0.0f, 0.02f, 0.0f}, {0.44f, 0.04f, 0.34f},
                   pal::Metal);
    ModelKit::Part("Pole", m, PrimitiveType::Cylinder, kit.glossy, {0.0f, 0.6f, 0.0f},
                   {0.045f, 1.16f, 0.045f}, pal::Metal);
    // The frame: a top bar the faces hang from, with two short chains.
    const float top = ShopFurniture::SignFaceHeight + 0.3f;
    ModelKit::Box("Bar", m, {0.0f, top, 0.0f}, {0.78f, 0.035f, 0.035f}, pal::Metal, kit.glossy);
    for (const float x : {-0.25f, 0.25f})
        ModelKit::Box("Chain", m, {x, top - 0.04f, 0.0f}, {0.012f, 0.08f, 0.012f}, pal::Metal, kit.glossy);
    ModelKit::Part("Knob", m, PrimitiveType::Sphere, kit.glossy, {0.0f, top + 0.03f, 0.0f},
                   {0.07f, 0.07f, 0.07f}, pal::Mustard);
}

}  // namespace

GameObject* ShopFurniture::Build(GameObject* shop) {
    GameObject* root = ModelKit::Group(RootName, shop, {0.0f, 0.0f, 0.0f});
    BuildCounter(root);
    BuildComputer(root);
    BuildTrashCan(root);
    BuildSign(root);
    ModelKit::Group(DefaultFuritRackName, root, DefaultFuritRackPosition);
    ModelKit::Group(DefaultDryRackName, root, DefaultDryRackPosition);
    return root;
}

}  // namespace mm::content
