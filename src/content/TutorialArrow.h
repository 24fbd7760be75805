#pragma once
// The tutorial's guide arrow "引导箭头" (ItemPrefabs/Others/): a bright orange arrow pointing down, lit by
// itself so it reads from across the shop, bobbing up and down and turning slowly. Its tip rests TipHeight
// above the object's origin (the tutorial places the origin on the target, which stands on the floor), and
// it never rises into the ceiling: over a tall target it stops just under it.

#include <string>

namespace mm {
class GameObject;
}  // namespace mm

namespace mm::content {

class TutorialArrow {
public:
    static constexpr const char* Name = "引导箭头";
    static constexpr const char* BobClip = "Bob";
    static constexpr float TipHeight = 1.55f;
    static constexpr float BobHeight = 0.16f;
    // The highest the tip goes in the world, under the shop's ceiling with the arrow's own length.
    static constexpr float HighestTip = 2.55f;

    static std::string AssetKey();
    static void Register();
    static GameObject* Build(GameObject* parent);
};

}  // namespace mm::content
