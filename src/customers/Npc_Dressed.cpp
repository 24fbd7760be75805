/*
 * Picks a character's look as three indices (colour set, hair, body) and applies them to its
 * models. A random pick and a pick by id both end in Apply, which shows the chosen models, colours
 * the parts and records the indices as the id that a save later stores. Apply does not check its
 * indices, so its callers must keep them in range.
 */
#include "customers/Npc_Dressed.h"

#include <charconv>

#include "framework/GameTool.h"
#include "host/Random.h"
#include "host/render/MeshRenderer.h"

namespace mm {
namespace {

// Every mesh of the part and below it, switched off ones too. Walked in place: a passer-by is dressed
// anew each time it sets off, and that must not allocate.
void ColourTree(const GameObject& g, const glm::vec4& colour) {
    for (const auto& c : g.components())
        if (auto* r = dynamic_cast<render::MeshRenderer*>(c.get())) r->SetColor(colour);
    for (int i = 0; i < g.childCount(); ++i)
        ColourTree(*g.child(i), colour);
}

void Colour(const std::vector<Handle<GameObject>>& parts, const glm::vec4& colour) {
    for (const Handle<GameObject>& h : parts)
        if (const GameObject* g = h.Get()) ColourTree(*g, colour);
}

bool ParseInt(std::string_view text, int& value) {
    const char* end = text.data() + text.size();
    // from_chars stops at the first character that is not part of the number, so ptr must reach
    // the end: "12a" stops at the "a" and is refused.
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

bool ParseDressedID(const std::string& id, int& set, int& hair, int& body) {
    // The parts are read left to right until one fails, so the outputs may be partly written on
    // false: "1,x,2" sets set to 1 and leaves hair and body alone.
    const std::vector<std::string> parts = GameTool::SplitString(id, ',');
    return parts.size() == 3 && ParseInt(parts[0], set) && ParseInt(parts[1], hair) &&
           ParseInt(parts[2], body);
}

bool Npc_Dressed::IsValidID(const std::string& id) const {
    int s = 0, h = 0, b = 0;
    if (!ParseDressedID(id, s, h, b)) return false;
    // The ranges depend on this character's own models: with 4 hairs and 1 body, "2,3,0" is valid
    // but "2,4,0" is not.
    return s >= 0 && s < SetCount && h >= 0 && h < static_cast<int>(myHeair.size()) && b >= 0 &&
           b < static_cast<int>(myHumanType.size());
}

void Npc_Dressed::PickDress(bool isWaiter) {
    Apply(Random::Range(0, SetCount), Random::Range(0, static_cast<int>(myHeair.size())),
          Random::Range(0, static_cast<int>(myHumanType.size())), isWaiter);
}

bool Npc_Dressed::PickDressByID(const std::string& id, bool isWaiter) {
    if (!IsValidID(id)) {
        GameTool::LogError("NPC外观：外观编号不正确【" + id + "】");
        return false;
    }
    int s = 0, h = 0, b = 0;
    ParseDressedID(id, s, h, b);
    Apply(s, h, b, isWaiter);
    return true;
}

void Npc_Dressed::Apply(int set, int hair, int body, bool isWaiter) {
    const MaterialSet& colours = myAllColor[static_cast<std::size_t>(set)];
    // Each hair goes straight to its final state (only the chosen one shown).
    for (std::size_t i = 0; i < myHeair.size(); ++i)
        if (GameObject* g = myHeair[i].Get()) {
            g->SetActive(static_cast<int>(i) == hair);
            // Hidden hairs are coloured as well, so no hair keeps the colour of an earlier set.
            ColourTree(*g, colours[HairMaterial]);
        }
    for (std::size_t i = 0; i < myHumanType.size(); ++i)
        if (GameObject* g = myHumanType[i].Get()) g->SetActive(static_cast<int>(i) == body);
    Colour(myPants, colours[PantsMaterial]);
    Colour(myShoes, colours[ShoesMaterial]);
    Colour(myCloth, colours[ClothMaterial]);
    if (GameObject* u = myUniform.Get()) u->SetActive(isWaiter);
    if (GameObject* c = myUniformCap.Get()) c->SetActive(isWaiter);
    // Written in the same order that ParseDressedID reads, so that PickDressByID can bring the
    // look back.
    myDressedID = std::to_string(set) + "," + std::to_string(hair) + "," + std::to_string(body);
}

}  // namespace mm
