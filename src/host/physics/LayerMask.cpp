/*
 * Maps layer numbers to names through one table shared by the whole process, so names set at run
 * time last until it ends. Lookups scan the table in order. After setup SetLayerName is the one
 * place that writes to it, and it keeps names unique so that a lookup has a single answer.
 */
#include "host/physics/LayerMask.h"

#include <array>

#include "host/Log.h"

namespace mm {
namespace {

// Built on first use, so it is ready whenever the first caller needs it. Entries left empty mark
// unnamed layers.
std::array<std::string, LayerMask::LayerCount>& Names() {
    static std::array<std::string, LayerMask::LayerCount> names = [] {
        std::array<std::string, LayerMask::LayerCount> n;
        n[LayerMask::Default] = "Default";
        n[LayerMask::TransparentFX] = "TransparentFX";
        n[LayerMask::IgnoreRaycast] = "Ignore Raycast";
        n[LayerMask::Player] = "Player";
        n[LayerMask::Water] = "Water";
        n[LayerMask::UI] = "UI";
        n[LayerMask::NoSetArea] = "NoSetArea";
        n[LayerMask::CanSetArea] = "CanSetArea";
        n[LayerMask::Item] = "Item";
        n[LayerMask::Npc] = "Npc";
        return n;
    }();
    return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings; without this check an empty name would match the first of
    // them, layer 10 at the start.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < LayerCount; ++i)
        if (names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= LayerCount) return "";
    return Names()[static_cast<std::size_t>(layer)];
}

bool LayerMask::SetLayerName(int layer, std::string_view name) {
    if (layer < FirstFreeLayer || layer >= LayerCount) {
        Log::Error("LayerMask: layer " + std::to_string(layer) + " cannot be named");
        return false;
    }
    if (name.empty()) {
        Log::Error("LayerMask: a layer name cannot be empty");
        return false;
    }
    const int existing = NameToLayer(name);
    if (existing == layer) return true;
    if (existing >= 0) {
        Log::Error("LayerMask: the name " + std::string(name) + " is already used by layer " +
                   std::to_string(existing));
        return false;
    }
    Names()[static_cast<std::size_t>(layer)] = std::string(name);
    return true;
}

int LayerMask::AddLayer(std::string_view name) {
    // An empty name is not found here and SetLayerName refuses it later, so the answer is -1.
    if (const int existing = NameToLayer(name); existing >= 0) return existing;
    auto& names = Names();
    for (int i = FirstFreeLayer; i < LayerCount; ++i) {
        if (!names[static_cast<std::size_t>(i)].empty()) continue;
        return SetLayerName(i, name) ? i : -1;
    }
    Log::Error("LayerMask: no free layer left for " + std::string(name));
    return -1;
}

std::uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (std::string_view n : names) {
        const int layer = NameToLayer(n);
        if (layer < 0) {
            Log::Warning("LayerMask: unknown layer " + std::string(n));
            continue;
        }
        // Default and Player set bits 0 and 3, giving mask 9; a repeated name changes nothing.
        mask |= Bit(layer);
    }
    return mask;
}

}  // namespace mm
