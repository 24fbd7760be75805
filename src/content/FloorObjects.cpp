/*
 * Adds the interactive pieces to shop furniture that is already standing: two swappable faces and
 * an ActiveMark on the door sign, a BuyGoodsComputer on the computer, and a gift box built from
 * primitives. Build finds the furniture by its ShopFurniture names, so it has to run after those
 * objects exist; a piece it can't find is skipped. The sign comes first because the ActiveMark put
 * on it there is what the ShopManager callback, set last, drives. The gift box's showcase models
 * are built switched off and handed to its FreeGiftBox as a list.
 */
#include "content/FloorObjects.h"

#include <string>

#include "content/ModelKit.h"
#include "content/Palette.h"
#include "content/ProductModels.h"
#include "content/ShopFurniture.h"
#include "content/UiKit.h"
#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/anim/Animation.h"
#include "host/nav/NavMeshObstacle.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/LayerMask.h"
#include "host/ui/Canvas.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "shopfloor/ActiveMark.h"
#include "shopfloor/BaseItem.h"
#include "shopfloor/BuyGoodsComputer.h"
#include "shopfloor/FreeGiftBox.h"
#include "shopfloor/RotateOneself.h"
#include "shopfloor/ShopManager.h"
#include "shopfloor/StartAni.h"

namespace mm::content {
namespace {

using render::PrimitiveType;
namespace pal = palette;
using glm::vec3;

// Metres: width, height and thickness of one sign face. Collider, rim, board and word canvas all
// derive from it, so they change size together.
constexpr vec3 FaceSize{0.66f, 0.42f, 0.04f};
constexpr float CanvasUnitsToMetres = 0.002f;

// Words on a world-space canvas in front of a board face: `side` +1 faces +z (into the shop), -1 faces -z.
void FaceWords(GameObject* face, float side, const char* word, const char* local, const glm::vec4& colour) {
    GameObject* sign = GameObject::Create(side > 0.0f ? "Words.In" : "Words.Out", face);
    sign->AddComponent<ui::RectTransform>();
    auto* canvas = sign->AddComponent<ui::Canvas>();
    // The canvas is measured in its own units, with 3 cm left free at each edge: (0.66 - 0.06) /
    // 0.002 = 300 wide and (0.42 - 0.06) / 0.002 = 180 high. The font sizes and offsets below are
    // in these units and do not follow if the face is resized.
    const glm::vec2 size{(FaceSize.x - 0.06f) / CanvasUnitsToMetres,
                         (FaceSize.y - 0.06f) / CanvasUnitsToMetres};
    canvas->SetWorldSize(size, CanvasUnitsToMetres);
    // Half the face is 0.02, so the words sit 0.024 from the middle. The board's own surface is at
    // 0.022, which leaves 2 mm between them; with less the words would flicker against the board
    // or sink into it.
    sign->transform()->SetLocalPosition({0.0f, 0.0f, side * (FaceSize.z * 0.5f + 0.004f)});
    // The canvas reads from its -z side (as the fascia sign does); turned round to read from +z.
    if (side > 0.0f) sign->transform()->SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    ui::Text* big =
        UiKit::AddText(sign, "Word", word, 74.0f, colour, ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    big->SetHorizontalOverflow(ui::HorizontalWrap::Overflow);
    big->rectTransform()->Place({0.5f, 0.5f}, {0.0f, 22.0f}, {size.x, 110.0f});
    ui::Text* small = UiKit::AddText(sign, "Local", local, 46.0f, colour, ui::TextAnchor::MiddleCenter,
                                     ui::FontStyle::Bold);
    small->SetHorizontalOverflow(ui::HorizontalWrap::Overflow);
    small->rectTransform()->Place({0.5f, 0.5f}, {0.0f, -58.0f}, {size.x, 60.0f});
}

// One face of the sign: a coloured board in a cream rim with its words on both sides, solid and on the item
// layer so that the gaze finds it.
GameObject* BuildFace(GameObject* model, const char* name, const glm::vec4& colour, const glm::vec4& ink,
                      const char* word, const char* local) {
    const ModelKit::Materials& kit = ModelKit::Shared();
    GameObject* face = ModelKit::Group(name, model, {0.0f, ShopFurniture::SignFaceHeight, 0.0f});
    face->SetLayer(LayerMask::Item);
    face->AddComponent<BoxCollider>(FaceSize, vec3(0.0f));
    ModelKit::Box("Rim", face, {0.0f, 0.0f, 0.0f}, FaceSize, pal::Paper, kit.satin);
    // Smaller than the rim by 0.025 on each edge, so a cream border shows, and 0.004 thicker, so
    // it stands 2 mm proud on both sides instead of sharing a plane with the rim.
    ModelKit::Box("Board", face, {0.0f, 0.0f, 0.0f},
                  {FaceSize.x - 0.05f, FaceSize.y - 0.05f, FaceSize.z + 0.004f}, colour, kit.satin);
    FaceWords(face, 1.0f, word, local, ink);
    FaceWords(face, -1.0f, word, local, ink);
    return face;
}

// An ActiveMark already on the sign means the faces were built before, so a second call adds
// nothing. Both faces go in the same place under the model, or under the sign itself if it has no
// model child, and must exist before Init receives them.
void GiveSignItsBehaviour() {
    GameObject* sign = GameObject::Find(ShopFurniture::SignName);
    if (!sign || sign->GetComponent<ActiveMark>()) return;
    GameObject* model = sign->FindChild(ShopFurniture::ModelName);
    if (!model) model = sign;
    GameObject* open =
        BuildFace(model, FloorObjects::OpenFaceName, pal::Mint, pal::DeepTeal, "OPEN", "营业中");
    GameObject* close =
        BuildFace(model, FloorObjects::CloseFaceName, pal::TomatoRed, pal::Paper, "CLOSED", "休息中");
    sign->AddComponent<ActiveMark>()->Init(open, close);
}

// Swaps the computer's plain BaseItem for a BuyGoodsComputer. The check for an existing
// BuyGoodsComputer has to come before the BaseItem is removed, so a repeated call leaves the
// computer as it is. The old component is destroyed at once, so it is gone before the new one is
// added.
void GiveComputerItsBehaviour() {
    GameObject* computer = GameObject::Find(ShopFurniture::ComputerName);
    if (!computer || computer->GetComponent<BuyGoodsComputer>()) return;
    if (BaseItem* plain = computer->GetComponent<BaseItem>()) GameObject::DestroyImmediate(plain);
    computer->AddComponent<BuyGoodsComputer>();
}

// A product turning slowly over the gift box's lid; it pops up when shown.
GameObject* DisplayModel(GameObject* stage, int index, const char* prefab) {
    // The spin and the pop clip go on this outer object and the 1.6 scale on the model inside it,
    // so the clip's end scale of 1 doesn't undo the enlargement. The spot is returned even when no
    // model could be built.
    GameObject* spot = ModelKit::Group("Show." + std::to_string(index), stage, {0.0f, 0.0f, 0.0f});
    GameObject* model = ProductModels::Build(prefab, spot);
    if (model) {
        model->transform()->SetLocalScale(vec3(1.6f));
        // Only the gift box itself is solid and seen by the gaze.
        if (BoxCollider* collider = model->GetComponent<BoxCollider>())
            GameObject::DestroyImmediate(collider);
    }
    auto* spin = spot->AddComponent<RotateOneself>();
    spin->angleSpeed = 45.0f;
    AnimationClip pop;
    pop.name = FreeGiftBox::ShowClipName;
    pop.length = 0.45f;
    pop.AddTrack("", TrackProperty::LocalScale, vec3(0.2f), vec3(1.0f), Ease::OutBack);
    // Rises 0.08 to the spot's resting place at the stage's origin. The stage is at 0.66, so the
    // product starts at 0.58, inside the lid (0.50 to 0.60), and comes up out of it.
    pop.AddTrack("", TrackProperty::LocalPosition, vec3(0.0f, -0.08f, 0.0f), vec3(0.0f), Ease::OutQuad);
    auto* animation = spot->AddComponent<Animation>();
    animation->AddClip(pop);
    spot->SetActive(false);
    return spot;
}

void BuildGiftBox(GameObject* furniture) {
    const ModelKit::Materials& kit = ModelKit::Shared();
    constexpr vec3 Size{0.62f, 0.62f, 0.62f};
    const vec3 at = FloorObjects::GiftBoxPosition;
    GameObject* root = ModelKit::Group(FloorObjects::GiftBoxName, furniture, at, {0.0f, -90.0f, 0.0f});
    root->SetLayer(LayerMask::Item);
    // The root's origin is on the floor, so the collider's centre is raised by half its height and
    // it spans 0 to 0.62, just over the lid's top at 0.60.
    root->AddComponent<BoxCollider>(Size, vec3(0.0f, Size.y * 0.5f, 0.0f));
    // It stands on the floor the customers walk: their paths go round it, as the player has to.
    root->AddComponent<NavMeshObstacle>()->SetCarving(true);
    // A child of the furniture and not of the box, so it stays behind if the box is moved or
    // hidden.
    ModelKit::Shadow(furniture, at, {0.9f, 0.9f}, 0.5f);
    GameObject* m = ModelKit::Group(ShopFurniture::ModelName, root, {0.0f, 0.0f, 0.0f});
    ModelKit::Box("Box", m, {0.0f, 0.26f, 0.0f}, {0.56f, 0.52f, 0.56f}, pal::TomatoRed, kit.satin);
    ModelKit::Box("Lid", m, {0.0f, 0.55f, 0.0f}, {0.62f, 0.1f, 0.62f}, pal::Brick, kit.satin);
    // The ribbon round the box and over the lid, with a bow.
    ModelKit::Box("Ribbon.X", m, {0.0f, 0.3f, 0.0f}, {0.1f, 0.61f, 0.57f}, pal::Mustard, kit.glossy);
    ModelKit::Box("Ribbon.Z", m, {0.0f, 0.3f, 0.0f}, {0.57f, 0.61f, 0.1f}, pal::Mustard, kit.glossy);
    // Slightly larger than the lid (0.63 against 0.62, top at 0.6075 against 0.60), so the strip
    // shows on its top and sides. Resizing the lid means resizing these two as well.
    ModelKit::Box("Lid.Ribbon.X", m, {0.0f, 0.555f, 0.0f}, {0.11f, 0.105f, 0.63f}, pal::Mustard, kit.glossy);
    ModelKit::Box("Lid.Ribbon.Z", m, {0.0f, 0.555f, 0.0f}, {0.63f, 0.105f, 0.11f}, pal::Mustard, kit.glossy);
    ModelKit::Part("Bow.L", m, PrimitiveType::Sphere, kit.glossy, {-0.09f, 0.64f, 0.0f}, {0.16f, 0.08f, 0.1f},
                   pal::Mustard, {0.0f, 0.0f, 25.0f});
    ModelKit::Part("Bow.R", m, PrimitiveType::Sphere, kit.glossy, {0.09f, 0.64f, 0.0f}, {0.16f, 0.08f, 0.1f},
                   pal::Mustard, {0.0f, 0.0f, -25.0f});

    // The FREE tag on the front, pulsing.
    GameObject* tag = GameObject::Create("Tag", root);
    tag->AddComponent<ui::RectTransform>();
    tag->AddComponent<ui::Canvas>()->SetWorldSize({260.0f, 110.0f}, 0.0016f);
    // The box's ribbon reaches z = -0.285, so the tag hangs 2 cm in front of it. At 0.0016 per
    // unit it is about 0.42 by 0.18 m and ends at a height of 0.39, below the lid. It faces -z,
    // the side a canvas reads from, and so needs no turn.
    tag->transform()->SetLocalPosition({0.0f, 0.3f, -0.305f});
    ui::Image* plate = UiKit::AddImage(tag, "Plate", pal::Paper, 40.0f);
    plate->rectTransform()->FillParent();
    ui::Text* label = UiKit::AddText(plate->gameObject(), FreeGiftBox::LabelName, "FREE", 70.0f,
                                     pal::TomatoRed, ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    label->SetHorizontalOverflow(ui::HorizontalWrap::Overflow);
    label->rectTransform()->FillParent();
    plate->gameObject()->AddComponent<StartAni>();

    // What it may give, turning above the lid one after another.
    GameObject* stage = ModelKit::Group("Showcase", root, {0.0f, 0.66f, 0.0f});
    std::vector<Handle<GameObject>> models;
    int index = 0;
    for (const char* prefab : {"Apple", "Cola", "Milk", "IceCreamTub"}) {
        // The objects belong to the stage in the scene; the list holds only handles to them, in
        // the order of the names above.
        models.emplace_back(DisplayModel(stage, index++, prefab));
    }
    auto* box = root->AddComponent<FreeGiftBox>();
    box->allNeedShowModle = std::move(models);
}

}  // namespace

// Without a shop the objects are still built and only the callback is left out.
void FloorObjects::Build(GameObject* /*building*/, ShopManager* shop) {
    GiveSignItsBehaviour();
    GiveComputerItsBehaviour();
    if (GameObject* furniture = GameObject::Find(ShopFurniture::RootName)) BuildGiftBox(furniture);
    if (shop) {
        // Looked up once, here, so the sign must already have its ActiveMark. With no sign the
        // handle is empty and the callback does nothing.
        const Handle<ActiveMark> mark(
            GameObject::Find(ShopFurniture::SignName)
                ? GameObject::Find(ShopFurniture::SignName)->GetComponent<ActiveMark>()
                : nullptr);
        // The callback outlives this call and keeps a handle, not a pointer, resolving it each
        // time, so a sign that has since been destroyed is passed over.
        shop->activeMark = [mark](bool open) {
            if (ActiveMark* m = mark.Get()) m->SetOpenState(open);
        };
    }
}

}  // namespace mm::content
