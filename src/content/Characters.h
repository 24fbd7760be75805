#pragma once
// The people of the street and the shop: low-poly bodies from rigid parts (head, hair, torso, arms with
// hands "Hand.L" / "Hand.R", legs, shoes), male and female, five dress sets, three hair models and two body
// models each, with a procedural walk cycle, idle, pick, pay, chat and reaction motions driven by the
// character's animator; and the basket and the bag a customer carries in its left hand.
//
// A character's root carries Npc_Behaviour, Npc_Dressed, Npc_Wandering, a kinematic body with its collider
// and the walker's trigger volume; its child "模型" carries the Animator and the CharacterMotion that poses
// the parts. Characters face +Z and stand with their feet at the root's origin.

#include <string>

namespace mm {
class GameObject;
}  // namespace mm

namespace mm::content {

class Characters {
public:
    // Prefab keys.
    static constexpr const char* ManKey = "ItemPrefabs/Npc/WalkMan";
    static constexpr const char* WomanKey = "ItemPrefabs/Npc/WalkWoMan";
    static constexpr const char* BasketKey = "ItemPrefabs/Others/Basket";
    static constexpr const char* BagKey = "ItemPrefabs/Others/Bag";
    static constexpr const char* ModelName = "模型";

    // Registers the four prefabs (once).
    static void Register();
    static GameObject* BuildCharacter(bool man, GameObject* parent = nullptr);
    // A character used again draws what a newly built one draws besides its dress: a skin tone and the
    // phase of its idle motion.
    static void Renew(GameObject* character);
    // The basket: its first child's first child is the filling (goods seen in the basket).
    static GameObject* BuildBasket(GameObject* parent = nullptr);
    static GameObject* BuildBag(GameObject* parent = nullptr);
};

}  // namespace mm::content
