#pragma once
// The 32 layers an object can live on, by number and by name. Layers 0 to 9 have fixed names; the game may
// name the free layers 10 to 31. A mask holds one bit per layer.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace mm {

class LayerMask {
public:
    static constexpr int LayerCount = 32;
    static constexpr std::uint32_t Everything = 0xFFFFFFFFu;
    static constexpr std::uint32_t Nothing = 0u;

    // --- fixed layers ---
    static constexpr int Default = 0;
    static constexpr int TransparentFX = 1;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int Player = 3;
    static constexpr int Water = 4;
    static constexpr int UI = 5;
    static constexpr int NoSetArea = 6;
    static constexpr int CanSetArea = 7;
    static constexpr int Item = 8;
    static constexpr int Npc = 9;
    static constexpr int FirstFreeLayer = 10;

    // --- names ---
    // The layer of that name, or -1 when no layer has it.
    static int NameToLayer(std::string_view name);
    // The name of a layer; "" when the layer is unnamed or out of range.
    static std::string LayerToName(int layer);
    // Names a free layer (10 to 31). Refused (logged) for fixed layers, out of range, or a name in use on
    // another layer. Naming a layer with the name it already has succeeds.
    static bool SetLayerName(int layer, std::string_view name);
    // The layer of that name, naming the first unnamed free layer when there is none; -1 when all are taken.
    static int AddLayer(std::string_view name);

    // --- masks ---
    static constexpr std::uint32_t Bit(int layer) {
        return layer >= 0 && layer < LayerCount ? (1u << static_cast<unsigned>(layer)) : 0u;
    }
    // The mask of the named layers; unknown names are logged and add nothing.
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
    template <class... Names>
    static std::uint32_t GetMask(const Names&... names) {
        return GetMask({std::string_view(names)...});
    }
};

}  // namespace mm
