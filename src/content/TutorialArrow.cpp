#include "content/TutorialArrow.h"

#include <algorithm>
#include <utility>

#include "content/ModelKit.h"
#include "content/Palette.h"
#include "framework/ResPath.h"
#include "host/Component.h"
#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/anim/Animation.h"
#include "host/assets/ContentRegistry.h"
#include "shopfloor/RotateOneself.h"

namespace mm::content {
namespace {

using glm::vec3;
using render::PrimitiveType;

constexpr const char* LiftName = "Lift";
constexpr float SpinSpeed = 90.0f;
constexpr float BobSeconds = 0.7f;

// Keeps the arrow's tip under the ceiling: lowers its "Lift" child when the origin is placed high.
class ArrowCeiling final : public Component {
public:
    void LateUpdate() override {
        Transform* lift = gameObject()->transform()->Find(LiftName);
        if (!lift) return;
        const float originY = gameObject()->transform()->Position().y;
        const float tip = std::min(TutorialArrow::TipHeight, TutorialArrow::HighestTip - originY);
        lift->SetLocalPosition({0.0f, tip, 0.0f});
    }
};

}  // namespace

std::string TutorialArrow::AssetKey() {
    return ResPath::OtherPrefabs + Name;
}

void TutorialArrow::Register() {
    ContentRegistry::RegisterPrefab(AssetKey(), [](GameObject* parent) { return Build(parent); });
}

GameObject* TutorialArrow::Build(GameObject* parent) {
    const ModelKit::Materials& kit = ModelKit::Shared();
    GameObject* root = GameObject::Create(Name, parent);
    GameObject* lift = ModelKit::Group(LiftName, root, {0.0f, TipHeight, 0.0f});
    GameObject* bob = ModelKit::Group("Bob", lift, vec3(0.0f));
    GameObject* spin = ModelKit::Group("Spin", bob, vec3(0.0f));
    spin->AddComponent<RotateOneself>()->angleSpeed = SpinSpeed;

    // The head is a cone pointing down with its apex at the tip; the shaft stands on it; a pale rim on the
    // head's base keeps the shape readable against the orange walls of the shop.
    constexpr float HeadHeight = 0.26f;
    constexpr float HeadRadius = 0.17f;
    ModelKit::Part("Head", spin, PrimitiveType::Cone, kit.glow, {0.0f, HeadHeight * 0.5f, 0.0f},
                   {HeadRadius * 2.0f, HeadHeight, HeadRadius * 2.0f}, palette::Orange, {180.0f, 0.0f, 0.0f});
    ModelKit::Part("Rim", spin, PrimitiveType::Cylinder, kit.glow, {0.0f, HeadHeight + 0.01f, 0.0f},
                   {HeadRadius * 2.1f, 0.025f, HeadRadius * 2.1f}, palette::Butter);
    ModelKit::Part("Shaft", spin, PrimitiveType::Cylinder, kit.glow, {0.0f, HeadHeight + 0.15f, 0.0f},
                   {0.14f, 0.28f, 0.14f}, palette::Orange);

    auto* animation = bob->AddComponent<Animation>();
    AnimationClip clip;
    clip.name = BobClip;
    clip.length = BobSeconds;
    clip.wrapMode = WrapMode::PingPong;
    clip.AddTrack("", TrackProperty::LocalPosition, vec3(0.0f), vec3(0.0f, BobHeight, 0.0f), Ease::InOutSine);
    animation->AddClip(std::move(clip));
    animation->SetDefaultClip(BobClip, true);

    root->AddComponent<ArrowCeiling>();
    return root;
}

}  // namespace mm::content
