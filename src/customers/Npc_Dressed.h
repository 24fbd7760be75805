#pragma once
// A character's appearance: five material sets (in each, colour 0 the hair, 1 the clothes, 2 the trousers,
// 3 the shoes), the hair models and the body models of the character, the parts the set colours, and the
// worker's uniform. The content that builds a character fills these in.

#include <array>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "host/Component.h"
#include "host/GameObject.h"
#include "host/Object.h"

namespace mm {

class Npc_Dressed final : public Component {
public:
    using MaterialSet = std::array<glm::vec4, 4>;
    static constexpr int SetCount = 5;
    static constexpr int HairMaterial = 0;
    static constexpr int ClothMaterial = 1;
    static constexpr int PantsMaterial = 2;
    static constexpr int ShoesMaterial = 3;

    // --- content ---
    std::array<MaterialSet, SetCount> myAllColor{};
    std::vector<Handle<GameObject>> myHeair;
    std::vector<Handle<GameObject>> myHumanType;
    // Every renderer under these objects takes the set's colour of its kind.
    std::vector<Handle<GameObject>> myPants;
    std::vector<Handle<GameObject>> myCloth;
    std::vector<Handle<GameObject>> myShoes;
    Handle<GameObject> myUniform;
    // Worn with the uniform (on the head, which the uniform's body part does not hold).
    Handle<GameObject> myUniformCap;

    // --- appearance ---
    // A random set, hair and body; the uniform shown exactly when isWaiter.
    void PickDress(bool isWaiter);
    // The set, hair and body of an id "s,h,b". False (logged, nothing changed) when the id is not three
    // integers in range.
    bool PickDressByID(const std::string& id, bool isWaiter);
    // "s,h,b" of the appearance shown.
    const std::string& DressedID() const { return myDressedID; }
    // Whether "s,h,b" names an appearance this character has.
    bool IsValidID(const std::string& id) const;

private:
    void Apply(int set, int hair, int body, bool isWaiter);
    std::string myDressedID;
};

// Parses "s,h,b" into three integers; false when it is not exactly that.
bool ParseDressedID(const std::string& id, int& set, int& hair, int& body);

}  // namespace mm
