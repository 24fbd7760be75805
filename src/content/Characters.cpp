/*
 * Builds the walking customers out of simple shapes, moves them with computed poses instead of
 * recorded animation, and also makes the basket and bag they carry. BuildCharacter creates the
 * joint hierarchy, the alternative hair and body models, the animator graph, the physics and the
 * behaviour components, and wires them together. At run time the Animator only tracks states and
 * parameters; CharacterMotion reads them late in the frame and turns them into joint angles when a
 * part is needed. Renew gives an existing character a new skin tone, which works because skin
 * parts are recognised by their exact colour. Register installs that hook and the four prefab
 * builders.
 */
#include "content/Characters.h"

#include <array>
#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "content/ModelKit.h"
#include "content/Palette.h"
#include "customers/AnimationEvents.h"
#include "customers/NpcManager.h"
#include "customers/Npc_Behaviour.h"
#include "customers/Npc_Dressed.h"
#include "customers/Npc_Wandering.h"
#include "host/GameObject.h"
#include "host/Random.h"
#include "host/Transform.h"
#include "host/anim/Animator.h"
#include "host/assets/ContentRegistry.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/LayerMask.h"
#include "host/physics/RigidBody.h"
#include "host/render/MeshRenderer.h"

namespace mm::content {
namespace {

namespace pal = palette;
using render::PrimitiveType;
// One full turn in radians; it converts a cycle counted from 0 to 1 into an angle.
constexpr float Tau = 6.2831853f;

// --- the motion ---

// Joint angles in degrees (x: forward / back, positive swings a hanging limb backward; z: sideways).
struct Pose {
    float bob = 0.0f;  // metres of hips height
    glm::vec3 spine{0.0f};
    glm::vec3 head{0.0f};
    glm::vec3 shoulderL{0.0f}, shoulderR{0.0f};
    float elbowL = 0.0f, elbowR = 0.0f;  // negative bends the forearm forward
    float hipL = 0.0f, hipR = 0.0f;
    float kneeL = 0.0f, kneeR = 0.0f;  // positive bends the shin backward
};

// Blends two poses value by value: weight 0 gives the first, 1 the second. Angles are treated as
// plain numbers, so an elbow halfway between -8 and -95 stands at -51.5. A joint added to Pose
// must be added here too, or it drops to zero during a cross-fade.
Pose Mix(const Pose& a, const Pose& b, float w) {
    auto m = [w](float x, float y) { return x + (y - x) * w; };
    auto mv = [w](const glm::vec3& x, const glm::vec3& y) { return x + (y - x) * w; };
    Pose p;
    p.bob = m(a.bob, b.bob);
    p.spine = mv(a.spine, b.spine);
    p.head = mv(a.head, b.head);
    p.shoulderL = mv(a.shoulderL, b.shoulderL);
    p.shoulderR = mv(a.shoulderR, b.shoulderR);
    p.elbowL = m(a.elbowL, b.elbowL);
    p.elbowR = m(a.elbowR, b.elbowR);
    p.hipL = m(a.hipL, b.hipL);
    p.hipR = m(a.hipR, b.hipR);
    p.kneeL = m(a.kneeL, b.kneeL);
    p.kneeR = m(a.kneeR, b.kneeR);
    return p;
}

// Eases from 0 to 1 between the two edges, with a flat start and end, and stays clamped outside
// them. For edges 0.3 and 0.5, an input of 0.4 gives t = 0.5 and a result of 0.25 * 2 = 0.5. The
// edges must differ, since their distance is the divisor.
float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Poses the parts of a character from its animator: the state and, during a cross-fade, the state left.
// Each frame it takes what the pose depends on; the parts are posed from that only when something reads
// them (the renderer, an attachment in a hand, a re-parenting), so a character nobody looks at costs only
// that look at the animator.
class CharacterMotion final : public Component, public PoseSource {
public:
    // BuildCharacter fills these handles. Only the animator and the hips are tested before a pose
    // is made, so the other joints must be set and live as long as the hips do.
    Handle<Animator> animator;
    Handle<Transform> hips, spine, neck, armL, armR, elbowL, elbowR, legL, legR, kneeL, kneeR, handL;
    // Rest height of the hips above the model's origin; the pose's bob is added to it.
    float hipsHeight = 0.92f;
    // Shifts the idle clock by a random amount, so that characters standing together do not
    // breathe and look around in step.
    float seed = 0.0f;
    // The skin tone its skin parts were given.
    glm::vec4 skin{1.0f};

    CharacterMotion() = default;
    // While a pose is pending, the hips hold a pointer to this very object. A copy would carry the
    // pending flag without being the one registered.
    CharacterMotion(const CharacterMotion&) = delete;
    CharacterMotion& operator=(const CharacterMotion&) = delete;
    // Withdraws the registration from the hips, which could otherwise call back into a destroyed
    // component. If the hips are already gone there is nothing to withdraw.
    ~CharacterMotion() override {
        if (!pending_) return;
        if (Transform* h = hips.Get()) h->ClearPendingPose(this);
    }

    // Records what the pose should be and registers it as owed, but does not touch the joints.
    void LateUpdate() override {
        Animator* a = animator.Get();
        if (!a || !hips) return;
        const Inputs now = Read(*a);
        if (posed_ && now == target_) return;  // the pose set (or owed) already is this one
        target_ = now;
        posed_ = true;
        // If an earlier pose is still owed, replacing the target is enough. After ten frames in
        // which nothing read the parts, a single Apply runs, with the newest inputs.
        if (!pending_) {
            pending_ = true;
            hips->SetPendingPose(this);
        }
    }

    void ApplyPendingPose() override {
        // Has to be cleared even if the hips are gone: LateUpdate registers again only when
        // nothing is pending, so a flag left set would freeze the character in its last pose.
        pending_ = false;
        if (!hips) return;
        Apply(PoseOf(target_));
    }

private:
    enum class Motion { Idle, Walk, Chat, Pick, Pay, Reaction };

    // The animator's parameters the motions read.
    struct Parameters {
        // A value of 1 means a man, which gives wider arm swings and no sideways sway. The
        // defaulted comparison covers all these fields, so a change in any one of them leads to a
        // new pose.
        int gender = 0;
        // A value of 1 multiplies the walking bounce by 1.6; other values walk normally.
        int walkStyle = 0;
        float walkType = 0.0f;
        // Below 0.5 the character looks at a phone while waiting, otherwise it talks with its
        // hands.
        float waiting = 0.0f;
        float pickHeight = 0.0f;
        // Exactly 0 chooses the head shake, and any other value the nod and wave.
        float reaction = 0.0f;
        bool operator==(const Parameters&) const = default;
    };

    // Everything the pose is made from, taken at the end of the frame.
    struct Inputs {
        Motion state = Motion::Idle;
        float normalizedTime = 0.0f;
        float stateTime = 0.0f;
        bool fading = false;
        // The three fade fields keep their defaults outside a transition, so leftovers of an old
        // fade cannot make equal inputs look different.
        Motion previous = Motion::Idle;
        float previousTime = 0.0f;
        float weight = 1.0f;
        bool carrying = false;
        Parameters parameters;
        bool operator==(const Inputs&) const = default;
    };

    // The strings must match the state names added in BuildGraph. An unknown name falls back to
    // Idle instead of failing.
    static Motion MotionOf(const std::string& state) {
        if (state == "Walk") return Motion::Walk;
        if (state == "Chat") return Motion::Chat;
        if (state == "Pick") return Motion::Pick;
        if (state == "Pay") return Motion::Pay;
        if (state == "Reaction") return Motion::Reaction;
        return Motion::Idle;
    }

    Inputs Read(const Animator& a) {
        Inputs in;
        in.state = MotionOf(a.currentState());
        in.normalizedTime = a.normalizedTime();
        in.stateTime = a.stateTime();
        in.fading = a.IsInTransition();
        if (in.fading) {
            in.previous = MotionOf(a.previousState());
            in.previousTime = a.previousNormalizedTime();
            in.weight = a.transitionWeight();
        }
        Transform* h = handL.Get();
        // Checked every frame because an object can be attached, shown or hidden in the hand
        // without any change in the animator.
        in.carrying = h && Carrying(h);
        // Parameters are looked up again only after one of them changed.
        if (&a != parametersOf_ || a.parametersVersion() != parametersVersion_) {
            // The cache is tied to both the animator and its version. The remembered animator
            // starts as null, so the first call reads the values whatever the version is.
            parametersOf_ = &a;
            parametersVersion_ = a.parametersVersion();
            parameters_.gender = a.GetInteger("GenderType");
            parameters_.walkStyle = a.GetInteger("WalkStyleType");
            parameters_.walkType = a.GetFloat("WalkType");
            parameters_.waiting = a.GetFloat("WaitingType");
            parameters_.pickHeight = a.GetFloat("PickType");
            parameters_.reaction = a.GetFloat("ReactionType");
        }
        in.parameters = parameters_;
        return in;
    }

    Pose PoseOf(const Inputs& in) const {
        // Computes the current state first and, during a fade, mixes it over the state being left.
        // The weight is eased, so 0.25 counts as about 0.16 and the change starts and ends softly.
        Pose pose = StatePose(in, in.state, in.normalizedTime, in.stateTime);
        if (in.fading)
            pose = Mix(StatePose(in, in.previous, in.previousTime, in.stateTime), pose,
                       Smooth(0.0f, 1.0f, in.weight));
        // Something in the left hand: that arm hangs still and a little out.
        if (in.carrying) {
            // Applied after the fade, so the carrying arm looks the same in all states. Idle's
            // sideways angle of 4 becomes 12, and its elbow goes from -8 to -4. The minimum
            // ensures that the elbow keeps at least that 4 degree bend.
            pose.shoulderL.x *= 0.25f;
            pose.shoulderL.z = std::max(pose.shoulderL.z, 0.0f) + 8.0f;
            pose.elbowL = std::min(pose.elbowL, -8.0f) * 0.5f;
        }
        return pose;
    }

    // Kept only to compare addresses; it is never followed, so it need not stay valid.
    const Animator* parametersOf_ = nullptr;
    unsigned parametersVersion_ = 0;
    Parameters parameters_;
    Inputs target_;
    bool posed_ = false;    // target_ holds a pose (set or owed)
    bool pending_ = false;  // target_ is owed to the parts

    // Counts only active children, so a basket that is parked in the hand but hidden leaves the
    // arm free to swing.
    static bool Carrying(Transform* hand) {
        GameObject* g = hand->gameObject();
        for (int i = 0; i < g->childCount(); ++i)
            if (g->child(i)->activeSelf()) return true;
        return false;
    }

    // The quaternion constructor expects radians, while the poses are written in degrees.
    static glm::quat Euler(const glm::vec3& deg) { return glm::quat(glm::radians(deg)); }

    // Writes absolute local values rather than adding to the old ones, so applying a pose twice
    // does no harm and skipped frames leave no drift.
    void Apply(const Pose& p) {
        hips->SetLocalPosition({0.0f, hipsHeight + p.bob, 0.0f});
        spine->SetLocalRotation(Euler(p.spine));
        neck->SetLocalRotation(Euler(p.head));
        // The left side mirrors the sideways angle.
        armL->SetLocalRotation(Euler({p.shoulderL.x, -p.shoulderL.y, -p.shoulderL.z}));
        armR->SetLocalRotation(Euler(p.shoulderR));
        elbowL->SetLocalRotation(Euler({p.elbowL, 0.0f, 0.0f}));
        elbowR->SetLocalRotation(Euler({p.elbowR, 0.0f, 0.0f}));
        legL->SetLocalRotation(Euler({p.hipL, 0.0f, 0.0f}));
        legR->SetLocalRotation(Euler({p.hipR, 0.0f, 0.0f}));
        kneeL->SetLocalRotation(Euler({p.kneeL, 0.0f, 0.0f}));
        kneeR->SetLocalRotation(Euler({p.kneeR, 0.0f, 0.0f}));
    }

    // The base for all states except Walk: the others start from this pose and overwrite some
    // joints, so the breathing carries on in the rest. One breath takes 3.6 seconds.
    Pose Idle(float t) const {
        Pose p;
        const float breathe = std::sin((t + seed) * Tau / 3.6f);
        // Ranges from -0.008 to 0, so breathing only lowers the hips and never lifts them above
        // their rest height.
        p.bob = -0.004f + 0.004f * breathe;
        p.spine = {1.5f * breathe, 0.0f, 0.0f};
        // The head turns up to 12 degrees to each side on a slower cycle of about 11.4 seconds, so
        // it does not fall into step with the breath.
        p.head = {-2.0f, 12.0f * std::sin((t + seed) * 0.55f), 0.0f};
        p.shoulderL = {2.0f, 0.0f, 4.0f + breathe};
        p.shoulderR = {2.0f, 0.0f, 4.0f + breathe};
        p.elbowL = p.elbowR = -8.0f;
        p.hipL = p.hipR = 0.0f;
        return p;
    }

    Pose Walk(const Inputs& a, float normalizedTime) const {
        // Everything here depends on the normalised time through this angle, so one pass of the
        // state is one full stride and the end joins the start without a jump.
        const float phase = normalizedTime * Tau;
        const float s = std::sin(phase);
        const float c = std::cos(phase);
        const bool man = a.parameters.gender == 1;
        const float bounce = a.parameters.walkStyle == 1 ? 1.6f : 1.0f;
        const float leaving = a.parameters.walkType;  // 1 once leaving: a brisker, happier stride
        const float stride = 26.0f + 4.0f * leaving;
        Pose p;
        // The absolute cosine peaks twice per stride, once for each leg, at the moments when the
        // legs pass each other. With a bounce of 1 the hips move between -0.018 and 0.004.
        p.bob = 0.022f * bounce * std::abs(c) - 0.018f;
        p.spine = {4.0f, 5.0f * s, man ? 0.0f : 2.5f * s};
        p.head = {-3.0f, -4.0f * s, 0.0f};
        // The legs always mirror each other. At a sine of 1 and no leaving bonus the left leg is
        // 26 degrees forward and the right one 26 back; leaving widens this to 30.
        p.hipL = -stride * s;
        p.hipR = stride * s;
        // The leg swinging forward lifts its foot.
        p.kneeL = 6.0f + 38.0f * std::max(0.0f, std::sin(phase + 1.1f));
        // The same curve as the left knee but half a cycle later. Each knee bends between 6 and 44
        // degrees.
        p.kneeR = 6.0f + 38.0f * std::max(0.0f, std::sin(phase + 1.1f + Tau * 0.5f));
        const float swing = man ? 24.0f : 18.0f;
        // Each arm moves against the leg on its own side: at a sine of 1 the left leg is forward
        // and the left arm back.
        p.shoulderL = {swing * s, 0.0f, 5.0f};
        p.shoulderR = {-swing * s, 0.0f, 5.0f};
        // The additional bend, up to 10 degrees, comes only while that arm is in front of the
        // body.
        p.elbowL = -14.0f - 10.0f * std::max(0.0f, -s);
        p.elbowR = -14.0f - 10.0f * std::max(0.0f, s);
        return p;
    }

    Pose Chat(const Inputs& a, float t) const {
        Pose p = Idle(t);
        // Only the joints named in each branch replace the idle values. The phone branch adds to
        // the spine so that the breathing stays visible.
        if (a.parameters.waiting < 0.5f) {
            // Looks at a phone held in the right hand.
            p.shoulderR = {-28.0f, 0.0f, 6.0f};
            p.elbowR = -95.0f;
            p.head = {18.0f, -6.0f, 0.0f};
            p.spine.x += 3.0f;
        } else {
            // Talks with the hands.
            const float g = std::sin(t * 4.2f);
            // The same wave enters the two arms with opposite signs, so one rises while the other
            // sinks: at a peak of 1 the left shoulder is at -30 and the right at -14.
            p.shoulderL = {-22.0f - 8.0f * g, 0.0f, 10.0f};
            p.shoulderR = {-22.0f + 8.0f * g, 0.0f, 10.0f};
            p.elbowL = -70.0f + 12.0f * g;
            p.elbowR = -70.0f - 12.0f * g;
            p.head = {-4.0f + 5.0f * std::sin(t * 2.1f), 15.0f * std::sin(t * 0.9f), 4.0f * g};
        }
        return p;
    }

    Pose Pick(const Inputs& a, float n, float t) const {
        // Reach to the shelf (to 0.33), bring the product to the basket (to 0.66), back to rest.
        Pose p = Idle(t);
        const float height = a.parameters.pickHeight;  // 0 low shelf, 1 high shelf
        // Reach and toBasket are weights from 0 to 1. One falls over exactly the range in which
        // the other rises, so the hand passes smoothly from shelf to basket. At n = 0.4 both are
        // 0.5, which for a high shelf puts the shoulder at -100 * 0.5 - 25 * 0.5 = -62.5 degrees.
        // From 0.9 on both are 0.
        const float reach = Smooth(0.0f, 0.25f, n) * (1.0f - Smooth(0.3f, 0.5f, n));
        const float toBasket = Smooth(0.3f, 0.5f, n) * (1.0f - Smooth(0.66f, 0.9f, n));
        p.shoulderR = {-(40.0f + 60.0f * height) * reach - 25.0f * toBasket, -20.0f * toBasket,
                       4.0f + 6.0f * reach};
        p.elbowR = -8.0f - 10.0f * reach - 70.0f * toBasket;
        p.spine = {(12.0f - 10.0f * height) * reach + 6.0f * toBasket, -18.0f * toBasket, 0.0f};
        p.head = {(10.0f - 20.0f * height) * reach + 20.0f * toBasket, -10.0f * toBasket, 0.0f};
        // Crouching fades out with shelf height: a low shelf lowers the hips by 4 cm and bends the
        // knees by 12 degrees, a high one does neither.
        p.bob = -0.04f * (1.0f - height) * reach;
        p.kneeL = p.kneeR = 12.0f * (1.0f - height) * reach;
        p.hipL = p.hipR = -8.0f * (1.0f - height) * reach;
        return p;
    }

    Pose Pay(float n, float t) const {
        // Holds the money out over the counter.
        Pose p = Idle(t);
        // Reaches 1 at 35 percent and does not come down again, so the arm stays out until the
        // state is left; the cross-fade brings it back.
        const float out = Smooth(0.0f, 0.35f, n);
        p.shoulderR = {-62.0f * out, 0.0f, 4.0f};
        p.elbowR = -8.0f - 22.0f * out;
        p.spine.x += 5.0f * out;
        p.head.x = 8.0f * out;
        // Cancels the idle looking around, so the face stays towards the counter while paying.
        p.head.y = 0.0f;
        return p;
    }

    Pose Reaction(const Inputs& a, float n, float t) const {
        Pose p = Idle(t);
        // Rises over the first fifth, holds, and falls over the last fifth. The gesture therefore
        // starts and ends at rest and can be left without a visible jump.
        const float k = Smooth(0.0f, 0.2f, n) * (1.0f - Smooth(0.8f, 1.0f, n));
        if (a.parameters.reaction == 0.0f) {
            // Hands on the hips, head shaking.
            p.shoulderL = p.shoulderR = {-10.0f * k, 0.0f, 4.0f + 30.0f * k};
            p.elbowL = p.elbowR = -8.0f - 80.0f * k;
            p.head = {0.0f, 18.0f * k * std::sin(t * 12.0f), 0.0f};
        } else {
            // A nod and a little wave.
            p.head = {12.0f * k * std::max(0.0f, std::sin(t * 9.0f)), 0.0f, 0.0f};
            p.shoulderR = {-20.0f * k, 0.0f, 4.0f + 70.0f * k};
            // At full strength the forearm waves between -38 and -78 degrees.
            p.elbowR = -8.0f - (50.0f + 20.0f * std::sin(t * 10.0f)) * k;
        }
        return p;
    }

    // Picks the pose function for a state. Walk runs on the normalised time only and Chat on the
    // state time only, while Pick, Pay and Reaction use both.
    Pose StatePose(const Inputs& a, Motion state, float n, float t) const {
        switch (state) {
            case Motion::Walk:
                return Walk(a, n);
            case Motion::Chat:
                return Chat(a, t);
            case Motion::Pick:
                return Pick(a, n, t);
            case Motion::Pay:
                return Pay(n, t);
            case Motion::Reaction:
                return Reaction(a, n, t);
            case Motion::Idle:
                break;
        }
        return Idle(t);
    }
};

// The graph the customer's parameters drive.
void BuildGraph(Animator* a) {
    using Mode = AnimatorConditionMode;
    // These names are what MotionOf compares with, so a state renamed here would be shown as Idle.
    a->AddState("Idle", 3.0f);
    a->AddState("Walk", 1.0f);
    a->AddState("Chat", 4.0f);
    a->AddState("Pick", 2.4f);
    a->AddState("Pay", 1.6f);
    a->AddState("Reaction", 1.4f);
    a->AddTransition({"", "Pick", {{Mode::If, "PickBlend_Trigger", 0}}, 0.15f});
    a->AddTransition({"", "Pay", {{Mode::If, "Pay_Trigger", 0}}, 0.2f});
    a->AddTransition({"", "Reaction", {{Mode::If, "CashCollect_Trigger", 0}}, 0.2f});
    // MainState selects the lasting states: 0 is Idle, 1 is Walk and 3 is Chat. Each of the three
    // can go straight to the other two.
    a->AddTransition({"Idle", "Walk", {{Mode::Equals, "MainState", 1}}, 0.2f});
    a->AddTransition({"Idle", "Chat", {{Mode::Equals, "MainState", 3}}, 0.35f});
    a->AddTransition({"Walk", "Idle", {{Mode::Equals, "MainState", 0}}, 0.25f});
    a->AddTransition({"Walk", "Chat", {{Mode::Equals, "MainState", 3}}, 0.35f});
    a->AddTransition({"Chat", "Walk", {{Mode::Equals, "MainState", 1}}, 0.25f});
    a->AddTransition({"Chat", "Idle", {{Mode::Equals, "MainState", 0}}, 0.35f});
    // Pick and Reaction go back to Idle without a condition; from there MainState decides again
    // whether to walk or chat.
    a->AddTransition({"Pick", "Idle", {}, 0.25f, 1.0f});
    a->AddTransition({"Pay", "Idle", {{Mode::NotEqual, "MainState", 1}}, 0.3f, 0.5f});
    a->AddTransition({"Reaction", "Idle", {}, 0.25f, 1.0f});
}

// --- the body ---

struct DressSets {
    // The array length comes from Npc_Dressed, so the lists below have to provide as many sets as
    // that constant says.
    std::array<Npc_Dressed::MaterialSet, Npc_Dressed::SetCount> sets;
};

// Hair, clothes, trousers, shoes.
const DressSets& ManSets() {
    // Built once, on the first call, and shared by all men built afterwards.
    static const DressSets s{{{
        {pal::DarkWood, pal::TomatoRed, pal::Denim, pal::Ink},
        {pal::HairBlack, pal::Teal, pal::Sand, pal::DarkWood},
        {pal::HairBlond, pal::Sky, pal::DeepTeal, pal::White},
        {pal::Terracotta, pal::Mustard, pal::Olive, pal::Brick},
        {pal::SoftInk, pal::Leaf, pal::Asphalt, pal::Ink},
    }}};
    return s;
}
const DressSets& WomanSets() {
    static const DressSets s{{{
        {pal::DarkWood, pal::Plum, pal::Denim, pal::Ink},
        {pal::HairBlond, pal::Mint, pal::Sand, pal::White},
        {pal::HairBlack, pal::Orange, pal::DeepTeal, pal::DarkWood},
        {pal::Terracotta, pal::Sky, pal::Cream, pal::Brick},
        {pal::Ink, pal::Mustard, pal::Plum, pal::Ink},
    }}};
    return s;
}

// Shorthand for a cuboid in the shared matte material, used for nearly all body, hair and prop
// parts.
GameObject* Box(const char* name, GameObject* parent, glm::vec3 at, glm::vec3 size, glm::vec4 colour,
                glm::vec3 euler = glm::vec3(0.0f)) {
    return ModelKit::Part(name, parent, PrimitiveType::Box, ModelKit::Shared().matte, at, size, colour,
                          euler);
}

// The two turning points of an arm or leg: shoulder and elbow, or hip and knee. CharacterMotion
// rotates them separately, so both are returned.
struct Limb {
    GameObject* pivot;
    GameObject* joint;
};

// An arm hanging from the shoulder at `at`: sleeve, forearm, hand, and the attachment point.
Limb BuildArm(GameObject* spine, bool left, glm::vec3 at, float thickness, const glm::vec4& skin,
              std::vector<Handle<GameObject>>& cloth) {
    const char* side = left ? "L" : "R";
    GameObject* arm = ModelKit::Group(std::string("Arm.") + side, spine, at);
    // The sleeve is white and listed as cloth so that the chosen outfit can colour it, while
    // forearm and palm get the skin tone directly.
    cloth.emplace_back(
        Box("Sleeve", arm, {0.0f, -0.13f, 0.0f}, {thickness, 0.29f, thickness * 1.08f}, pal::White));
    // The elbow is a child of the arm, so turning the shoulder carries the forearm along. It sits
    // just above the sleeve's lower end at -0.275, which keeps the joint covered.
    GameObject* elbow = ModelKit::Group(std::string("Elbow.") + side, arm, {0.0f, -0.27f, 0.0f});
    Box("Forearm", elbow, {0.0f, -0.11f, 0.0f}, {thickness * 0.8f, 0.24f, thickness * 0.84f}, skin);
    Box("Palm", elbow, {0.0f, -0.27f, 0.01f}, {thickness * 0.8f, 0.1f, thickness * 0.6f}, skin);
    // An empty group where carried things are attached. BuildCharacter finds it by name, and
    // Carrying takes any active child as a load, so no fixed part may be put under it.
    ModelKit::Group(std::string("Hand.") + side, elbow, {0.0f, -0.3f, 0.02f});
    return {arm, elbow};
}

Limb BuildLeg(GameObject* hips, bool left, float x, float thickness, std::vector<Handle<GameObject>>& pants,
              std::vector<Handle<GameObject>>& shoes) {
    const char* side = left ? "L" : "R";
    // The lengths add up to the hips height. For a man, 0.92 - 0.02 - 0.43 - 0.425 puts the shoe's
    // centre at 0.045, and half its height of 0.085 leaves the sole about 2 mm above the ground. A
    // longer leg therefore needs higher hips.
    GameObject* leg = ModelKit::Group(std::string("Leg.") + side, hips, {x, -0.02f, 0.0f});
    pants.emplace_back(
        Box("Thigh", leg, {0.0f, -0.21f, 0.0f}, {thickness, 0.44f, thickness * 1.1f}, pal::White));
    GameObject* knee = ModelKit::Group(std::string("Knee.") + side, leg, {0.0f, -0.43f, 0.0f});
    pants.emplace_back(
        Box("Shin", knee, {0.0f, -0.2f, 0.0f}, {thickness * 0.86f, 0.42f, thickness * 0.92f}, pal::White));
    shoes.emplace_back(
        Box("Shoe", knee, {0.0f, -0.425f, 0.04f}, {thickness * 0.98f, 0.085f, 0.27f}, pal::White));
    return {leg, knee};
}

// The nose: a shade darker than the skin.
const glm::vec4 NoseTint{0.93f, 0.9f, 0.9f, 1.0f};

void BuildFace(GameObject* head, const glm::vec4& skin, bool man) {
    Box("Face", head, {0.0f, 0.14f, 0.0f}, {0.23f, 0.25f, 0.23f}, skin);
    for (const float x : {-0.055f, 0.055f}) {
        Box("Eye", head, {x, 0.155f, 0.116f}, {0.034f, 0.04f, 0.01f}, pal::Ink);
        Box("Ear", head, {x > 0 ? 0.119f : -0.119f, 0.135f, -0.005f}, {0.02f, 0.06f, 0.045f}, skin);
    }
    // Uses exactly the product that Renew compares with. A different shade here would keep its old
    // colour when the skin changes.
    Box("Nose", head, {0.0f, 0.115f, 0.12f}, {0.03f, 0.045f, 0.025f}, skin * NoseTint);
    Box("Mouth", head, {0.0f, 0.07f, 0.116f}, {0.06f, 0.014f, 0.01f}, man ? pal::Brick : pal::TomatoRed);
}

// Hair models on the head (coloured by the dress set's colour 0).
std::vector<Handle<GameObject>> BuildHair(GameObject* head, bool man) {
    std::vector<Handle<GameObject>> hair;
    const glm::vec4 w = pal::White;
    // Creates a hair style and lists it in one step, so a new style added through this helper
    // cannot be missing from the result. The styles all sit at the head's origin and overlap, so
    // they are alternatives to each other.
    auto model = [&](const char* name) {
        GameObject* g = ModelKit::Group(name, head, {0.0f, 0.0f, 0.0f});
        hair.emplace_back(g);
        return g;
    };
    if (man) {
        GameObject* shortCut = model("Hair.Short");
        Box("Top", shortCut, {0.0f, 0.28f, -0.005f}, {0.25f, 0.06f, 0.25f}, w);
        Box("Back", shortCut, {0.0f, 0.2f, -0.11f}, {0.25f, 0.16f, 0.04f}, w);
        Box("Side", shortCut, {0.119f, 0.22f, -0.04f}, {0.02f, 0.09f, 0.15f}, w);
        Box("Side", shortCut, {-0.119f, 0.22f, -0.04f}, {0.02f, 0.09f, 0.15f}, w);
        GameObject* quiff = model("Hair.Quiff");
        Box("Top", quiff, {0.0f, 0.285f, -0.02f}, {0.25f, 0.07f, 0.22f}, w);
        Box("Front", quiff, {0.0f, 0.31f, 0.085f}, {0.23f, 0.08f, 0.09f}, w, {-18.0f, 0.0f, 0.0f});
        Box("Back", quiff, {0.0f, 0.19f, -0.11f}, {0.25f, 0.18f, 0.04f}, w);
        GameObject* cap = model("Hair.Cap");
        Box("Crown", cap, {0.0f, 0.285f, -0.01f}, {0.255f, 0.09f, 0.255f}, w);
        Box("Brim", cap, {0.0f, 0.25f, 0.16f}, {0.22f, 0.025f, 0.12f}, w, {-6.0f, 0.0f, 0.0f});
        // The hair below the cap has a fixed colour, unlike the white pieces around it.
        Box("Back", cap, {0.0f, 0.19f, -0.11f}, {0.24f, 0.1f, 0.04f}, pal::HairBlack);
    } else {
        GameObject* bob = model("Hair.Bob");
        Box("Top", bob, {0.0f, 0.285f, -0.01f}, {0.26f, 0.07f, 0.26f}, w);
        Box("Fringe", bob, {0.0f, 0.245f, 0.115f}, {0.24f, 0.05f, 0.04f}, w);
        Box("Back", bob, {0.0f, 0.15f, -0.115f}, {0.27f, 0.28f, 0.05f}, w);
        Box("Side", bob, {0.125f, 0.15f, -0.01f}, {0.04f, 0.26f, 0.2f}, w);
        Box("Side", bob, {-0.125f, 0.15f, -0.01f}, {0.04f, 0.26f, 0.2f}, w);
        GameObject* tail = model("Hair.Ponytail");
        Box("Top", tail, {0.0f, 0.285f, -0.01f}, {0.25f, 0.065f, 0.25f}, w);
        Box("Back", tail, {0.0f, 0.2f, -0.115f}, {0.25f, 0.17f, 0.04f}, w);
        Box("Tie", tail, {0.0f, 0.22f, -0.15f}, {0.06f, 0.05f, 0.04f}, pal::TomatoRed);
        Box("Tail", tail, {0.0f, 0.1f, -0.17f}, {0.07f, 0.22f, 0.06f}, w, {-12.0f, 0.0f, 0.0f});
        Box("Side", tail, {0.119f, 0.22f, -0.04f}, {0.02f, 0.09f, 0.15f}, w);
        Box("Side", tail, {-0.119f, 0.22f, -0.04f}, {0.02f, 0.09f, 0.15f}, w);
        GameObject* bun = model("Hair.Bun");
        Box("Top", bun, {0.0f, 0.285f, -0.01f}, {0.25f, 0.065f, 0.25f}, w);
        Box("Back", bun, {0.0f, 0.19f, -0.115f}, {0.25f, 0.2f, 0.04f}, w);
        ModelKit::Part("Bun", bun, PrimitiveType::Sphere, ModelKit::Shared().matte, {0.0f, 0.33f, -0.07f},
                       glm::vec3(0.13f), w);
        Box("Side", bun, {0.122f, 0.2f, -0.03f}, {0.025f, 0.13f, 0.17f}, w);
        Box("Side", bun, {-0.122f, 0.2f, -0.03f}, {0.025f, 0.13f, 0.17f}, w);
    }
    return hair;
}

// Body models on the spine (clothes coloured by the dress set's colour 1); answers the body models and
// adds every cloth part to cloth.
std::vector<Handle<GameObject>> BuildBodies(GameObject* spine, bool man, const glm::vec4& skin,
                                            std::vector<Handle<GameObject>>& cloth) {
    // As with the hair, the body models are alternatives occupying the same space. The cloth list
    // collects the parts of both, whichever is shown.
    std::vector<Handle<GameObject>> bodies;
    const glm::vec4 w = pal::White;
    auto model = [&](const char* name) {
        GameObject* g = ModelKit::Group(name, spine, {0.0f, 0.0f, 0.0f});
        bodies.emplace_back(g);
        return g;
    };
    // Use this for parts that take the outfit's colour and plain Box for those that keep their
    // own, such as skin, shirt, zip and belt.
    auto clothBox = [&](const char* name, GameObject* parent, glm::vec3 at, glm::vec3 size,
                        glm::vec3 e = {}) { cloth.emplace_back(Box(name, parent, at, size, w, e)); };
    if (man) {
        GameObject* tee = model("Body.Tee");
        clothBox("Chest", tee, {0.0f, 0.3f, 0.0f}, {0.42f, 0.5f, 0.23f});
        Box("Neck", tee, {0.0f, 0.57f, 0.0f}, {0.1f, 0.06f, 0.1f}, skin);
        Box("Collar", tee, {0.0f, 0.545f, 0.09f}, {0.14f, 0.02f, 0.06f}, skin);
        GameObject* jacket = model("Body.Jacket");
        clothBox("Chest", jacket, {0.0f, 0.29f, 0.0f}, {0.44f, 0.54f, 0.25f});
        // Its front stands at 0.127 and the jacket's at 0.125, so the shirt shows through by 2 mm;
        // the zip lies further out again at 0.132.
        Box("Shirt", jacket, {0.0f, 0.4f, 0.122f}, {0.12f, 0.3f, 0.01f}, pal::Paper);
        Box("Zip", jacket, {0.0f, 0.22f, 0.127f}, {0.02f, 0.3f, 0.01f}, pal::Metal);
        Box("Neck", jacket, {0.0f, 0.58f, 0.0f}, {0.1f, 0.06f, 0.1f}, skin);
        clothBox("Collar", jacket, {0.0f, 0.555f, -0.03f}, {0.3f, 0.05f, 0.2f});
    } else {
        GameObject* top = model("Body.Top");
        clothBox("Chest", top, {0.0f, 0.38f, 0.0f}, {0.37f, 0.3f, 0.22f});
        clothBox("Waist", top, {0.0f, 0.14f, 0.0f}, {0.32f, 0.22f, 0.19f});
        Box("Neck", top, {0.0f, 0.56f, 0.0f}, {0.09f, 0.08f, 0.09f}, skin);
        Box("Neckline", top, {0.0f, 0.52f, 0.1f}, {0.12f, 0.03f, 0.03f}, skin);
        GameObject* dress = model("Body.Dress");
        clothBox("Chest", dress, {0.0f, 0.38f, 0.0f}, {0.36f, 0.3f, 0.22f});
        clothBox("Waist", dress, {0.0f, 0.16f, 0.0f}, {0.31f, 0.16f, 0.19f});
        // Hangs below the spine's origin, down to -0.33, and so covers the pelvis and the upper
        // thighs.
        clothBox("Skirt", dress, {0.0f, -0.12f, 0.0f}, {0.44f, 0.42f, 0.3f});
        Box("Belt", dress, {0.0f, 0.08f, 0.0f}, {0.325f, 0.035f, 0.2f}, pal::DarkWood);
        Box("Neck", dress, {0.0f, 0.56f, 0.0f}, {0.09f, 0.08f, 0.09f}, skin);
    }
    return bodies;
}

glm::vec4 RandomSkin() {
    // One draw decides: 45 percent light, 35 percent medium and 20 percent dark. A value of 0.5
    // gives medium.
    const float u = Random::Value();
    return u < 0.45f ? pal::SkinLight : (u < 0.8f ? pal::SkinMedium : pal::SkinDark);
}

}  // namespace

GameObject* Characters::BuildCharacter(bool man, GameObject* parent) {
    GameObject* root = GameObject::Create(man ? "WalkMan" : "WalkWoMan", parent);
    root->SetLayer(LayerMask::Npc);
    // Drawn once and used for all skin parts. The same value is stored in the motion component
    // below, where Renew needs it to find those parts again.
    const glm::vec4 skin = RandomSkin();
    const float hipsHeight = man ? 0.92f : 0.89f;

    GameObject* model = ModelKit::Group(ModelName, root, {0.0f, 0.0f, 0.0f});
    // Scales only the model child, so the colliders on the root and its other child keep their
    // full size.
    if (!man) model->transform()->SetLocalScale(glm::vec3(0.95f));
    ModelKit::Shadow(model, {0.0f, 0.0f, 0.0f}, {0.7f, 0.6f}, 0.4f);
    GameObject* hips = ModelKit::Group("Hips", model, {0.0f, hipsHeight, 0.0f});

    // These lists sort the coloured parts by garment while the body is built, and are handed to
    // Npc_Dressed at the end.
    std::vector<Handle<GameObject>> cloth, pants, shoes;
    pants.emplace_back(
        Box("Pelvis", hips, {0.0f, 0.02f, 0.0f}, {man ? 0.36f : 0.33f, 0.16f, 0.21f}, pal::White));
    const float legX = man ? 0.095f : 0.085f;
    const Limb legL = BuildLeg(hips, true, -legX, man ? 0.15f : 0.135f, pants, shoes);
    const Limb legR = BuildLeg(hips, false, legX, man ? 0.15f : 0.135f, pants, shoes);

    GameObject* spine = ModelKit::Group("Spine", hips, {0.0f, 0.06f, 0.0f});
    std::vector<Handle<GameObject>> bodies = BuildBodies(spine, man, skin, cloth);
    GameObject* uniform = ModelKit::Group("Uniform", spine, {0.0f, 0.0f, 0.0f});
    Box("Apron", uniform, {0.0f, 0.2f, 0.128f}, {0.34f, 0.5f, 0.02f}, pal::Teal);
    Box("Badge", uniform, {0.08f, 0.38f, 0.14f}, {0.07f, 0.04f, 0.01f}, pal::Paper);
    Box("Strap", uniform, {0.0f, 0.49f, 0.0f}, {0.3f, 0.04f, 0.25f}, pal::DeepTeal);
    // The apron and the cap further down start hidden, so a new character appears as an ordinary
    // customer.
    uniform->SetActive(false);

    const float shoulderX = man ? 0.255f : 0.225f;
    const float armThickness = man ? 0.11f : 0.095f;
    const Limb armL = BuildArm(spine, true, {-shoulderX, 0.5f, 0.0f}, armThickness, skin, cloth);
    const Limb armR = BuildArm(spine, false, {shoulderX, 0.5f, 0.0f}, armThickness, skin, cloth);
    GameObject* neck = ModelKit::Group("Neck", spine, {0.0f, 0.58f, 0.0f});
    GameObject* head = ModelKit::Group("Head", neck, {0.0f, 0.0f, 0.0f});
    BuildFace(head, skin, man);
    std::vector<Handle<GameObject>> hair = BuildHair(head, man);
    // The worker's cap, worn with the apron: a crown over the hair and a peak to the front.
    GameObject* cap = ModelKit::Group("Uniform.Cap", head, {0.0f, 0.0f, 0.0f});
    Box("Crown", cap, {0.0f, 0.305f, -0.005f}, {0.275f, 0.1f, 0.275f}, pal::Teal);
    Box("Peak", cap, {0.0f, 0.262f, 0.17f}, {0.25f, 0.022f, 0.12f}, pal::DeepTeal);
    Box("Logo", cap, {0.0f, 0.31f, 0.134f}, {0.07f, 0.045f, 0.01f}, pal::Paper);
    cap->SetActive(false);

    auto* animator = model->AddComponent<Animator>();
    BuildGraph(animator);
    auto* motion = model->AddComponent<CharacterMotion>();
    // Every handle of the motion component has to be set here, because posing uses the joints
    // without testing them.
    motion->animator.Reset(animator);
    motion->hips.Reset(hips->transform());
    motion->spine.Reset(spine->transform());
    motion->neck.Reset(neck->transform());
    motion->armL.Reset(armL.pivot->transform());
    motion->armR.Reset(armR.pivot->transform());
    motion->elbowL.Reset(armL.joint->transform());
    motion->elbowR.Reset(armR.joint->transform());
    motion->legL.Reset(legL.pivot->transform());
    motion->legR.Reset(legR.pivot->transform());
    motion->kneeL.Reset(legL.joint->transform());
    motion->kneeR.Reset(legR.joint->transform());
    // The lookup result is used at once, so the hand group made in BuildArm must keep this name.
    motion->handL.Reset(armL.joint->FindChild("Hand.L")->transform());
    motion->hipsHeight = hipsHeight;
    motion->seed = Random::Range(0.0f, 10.0f);
    motion->skin = skin;
    model->AddComponent<AnimationEvents>();

    // Physics: a kinematic body with a solid box, and the walker's trigger volume just ahead.
    auto* body = root->AddComponent<RigidBody>();
    // The body is moved by code and not by forces, so gravity is off as well.
    body->SetKinematic(true);
    body->SetUseGravity(false);
    // The trigger reaches from 0.1 to 1.0 in front of the character and from 0.4 to 1.4 in height,
    // so it meets things before the body does.
    root->AddComponent<BoxCollider>(glm::vec3(0.6f, 1.0f, 0.9f), glm::vec3(0.0f, 0.9f, 0.55f))
        ->SetTrigger(true);
    GameObject* solid = GameObject::Create("Body.Collider", root);
    solid->SetLayer(LayerMask::Npc);
    // Raised by half its height of 1.7, so the solid box stands on the ground.
    solid->AddComponent<BoxCollider>(glm::vec3(0.46f, 1.7f, 0.3f), glm::vec3(0.0f, 0.85f, 0.0f));

    auto* dressed = root->AddComponent<Npc_Dressed>();
    dressed->myAllColor = (man ? ManSets() : WomanSets()).sets;
    // The lists are moved, not copied, so the local vectors must not be used after this point.
    dressed->myHeair = std::move(hair);
    dressed->myHumanType = std::move(bodies);
    dressed->myCloth = std::move(cloth);
    dressed->myPants = std::move(pants);
    dressed->myShoes = std::move(shoes);
    dressed->myUniform.Reset(uniform);
    dressed->myUniformCap.Reset(cap);
    // Comes after all lists, colours and uniform parts are set, because choosing an outfit needs
    // them.
    dressed->PickDress(false);

    root->AddComponent<Npc_Wandering>();
    auto* brain = root->AddComponent<Npc_Behaviour>();
    brain->man = man;
    brain->myDressed.Reset(dressed);
    brain->aniCtrl.Reset(animator);
    return root;
}

void Characters::Renew(GameObject* character) {
    // Accepts null and also objects without a motion component; both are left unchanged. Inactive
    // children are searched as well.
    CharacterMotion* motion = character ? character->GetComponentInChildren<CharacterMotion>(true) : nullptr;
    if (!motion) return;
    const glm::vec4 old = motion->skin;
    const glm::vec4 skin = RandomSkin();
    // Skin parts are not listed anywhere, so they are found by comparing colours exactly. Hidden
    // renderers are included, otherwise a body model shown later would still have the old skin.
    for (render::MeshRenderer* r : character->GetComponentsInChildren<render::MeshRenderer>(true)) {
        if (r->color() == old)
            r->SetColor(skin);
        else if (r->color() == old * NoseTint)
            r->SetColor(skin * NoseTint);
    }
    // Stored only after the loop, which still compares with the old tone. The next call relies on
    // this value to find the parts again.
    motion->skin = skin;
    // The seed is not part of the compared inputs, so it takes effect with the next pose that the
    // animator's progress calls for.
    motion->seed = Random::Range(0.0f, 10.0f);
}

GameObject* Characters::BuildBasket(GameObject* parent) {
    // The origin is the hand. The body hangs 0.27 below it and the grip sits 0.265 above the
    // body's centre, which brings the grip to the hand within 5 mm.
    GameObject* basket = GameObject::Create("Basket", parent);
    // Hangs from the hand: the body below, the handles up to the grip.
    GameObject* body = ModelKit::Group("Basket.Body", basket, {0.0f, -0.27f, 0.0f});
    // The goods have their own group, so the filling can be hidden without the basket.
    GameObject* filling = ModelKit::Group("Basket.Filling", body, {0.0f, 0.0f, 0.0f});
    Box("Goods", filling, {-0.08f, 0.05f, 0.03f}, {0.12f, 0.16f, 0.09f}, pal::Orange, {0.0f, 12.0f, 6.0f});
    Box("Goods", filling, {0.07f, 0.04f, -0.02f}, {0.1f, 0.12f, 0.1f}, pal::Leaf, {0.0f, -8.0f, -5.0f});
    Box("Goods", filling, {0.02f, 0.07f, 0.06f}, {0.07f, 0.2f, 0.07f}, pal::Sky, {8.0f, 0.0f, 10.0f});
    const glm::vec4 red = pal::TomatoRed;
    Box("Floor", body, {0.0f, -0.09f, 0.0f}, {0.34f, 0.02f, 0.24f}, red);
    Box("Front", body, {0.0f, -0.01f, 0.12f}, {0.36f, 0.17f, 0.015f}, red);
    Box("Back", body, {0.0f, -0.01f, -0.12f}, {0.36f, 0.17f, 0.015f}, red);
    Box("Side", body, {0.18f, -0.01f, 0.0f}, {0.015f, 0.17f, 0.24f}, red);
    Box("Side", body, {-0.18f, -0.01f, 0.0f}, {0.015f, 0.17f, 0.24f}, red);
    // A full slab rather than a frame: it closes the top at 0.085, and the goods, which reach up
    // to about 0.17, stick out through it.
    Box("Rim", body, {0.0f, 0.075f, 0.0f}, {0.375f, 0.02f, 0.255f}, pal::Paper);
    Box("Handle", body, {0.0f, 0.17f, 0.06f}, {0.02f, 0.2f, 0.02f}, pal::Ink, {-20.0f, 0.0f, 0.0f});
    Box("Handle", body, {0.0f, 0.17f, -0.06f}, {0.02f, 0.2f, 0.02f}, pal::Ink, {20.0f, 0.0f, 0.0f});
    Box("Grip", body, {0.0f, 0.265f, 0.0f}, {0.03f, 0.03f, 0.06f}, pal::Ink);
    return basket;
}

GameObject* Characters::BuildBag(GameObject* parent) {
    GameObject* bag = GameObject::Create("Bag", parent);
    // The handles end 0.29 above the body's centre, just under the hand at 0.3.
    GameObject* body = ModelKit::Group("Bag.Body", bag, {0.0f, -0.3f, 0.0f});
    Box("Paper", body, {0.0f, 0.0f, 0.0f}, {0.3f, 0.34f, 0.15f}, pal::Kraft);
    Box("Band", body, {0.0f, 0.06f, 0.0f}, {0.305f, 0.06f, 0.155f}, pal::TomatoRed);
    Box("Band", body, {0.0f, 0.0f, 0.0f}, {0.305f, 0.03f, 0.155f}, pal::Paper);
    Box("Leaves", body, {0.06f, 0.2f, 0.0f}, {0.08f, 0.1f, 0.08f}, pal::Leaf, {0.0f, 0.0f, 12.0f});
    Box("Bread", body, {-0.07f, 0.22f, 0.02f}, {0.06f, 0.16f, 0.06f}, pal::Wood, {0.0f, 0.0f, -14.0f});
    Box("Handle", body, {0.0f, 0.24f, 0.07f}, {0.14f, 0.1f, 0.015f}, pal::Kraft);
    Box("Handle", body, {0.0f, 0.24f, -0.07f}, {0.14f, 0.1f, 0.015f}, pal::Kraft);
    return bag;
}

void Characters::Register() {
    // Set on every call, before the check below, so the hook is in place even when the prefabs
    // were registered earlier.
    NpcManager::renewCharacter = [](GameObject* character) { Renew(character); };
    // The man's key stands for all four, which are registered together; a second call therefore
    // adds nothing.
    if (ContentRegistry::HasPrefab(ManKey)) return;
    ContentRegistry::RegisterPrefab(ManKey, [](GameObject* parent) { return BuildCharacter(true, parent); });
    ContentRegistry::RegisterPrefab(WomanKey,
                                    [](GameObject* parent) { return BuildCharacter(false, parent); });
    ContentRegistry::RegisterPrefab(BasketKey, [](GameObject* parent) { return BuildBasket(parent); });
    ContentRegistry::RegisterPrefab(BagKey, [](GameObject* parent) { return BuildBag(parent); });
}

}  // namespace mm::content
