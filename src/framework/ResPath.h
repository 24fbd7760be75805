#pragma once
// The asset folders: every asset key is one of these followed by the asset's name, without extension.

#include <string>

namespace mm {

class ResPath {
public:
    static inline const std::string MusicAudioRes = "Audio/Music/";
    static inline const std::string EffectAudioRes = "Audio/Effect/";
    // Configuration tables, in the build's built-in resources rather than the asset catalogue.
    static inline const std::string CfgRes = "Cfg/";
    static inline const std::string BuildingsPrefabs = "ItemPrefabs/Buildings/";
    static inline const std::string BoxPrefabs = "ItemPrefabs/Box/";
    // Racks (the item table's prefabsname of racks).
    static inline const std::string RackPrefabs = "ItemPrefabs/Rack/";
    // Goods models (the item table's prefabsname of goods).
    static inline const std::string ItemPrefabs = "ItemPrefabs/Item/";
    static inline const std::string OtherPrefabs = "ItemPrefabs/Others/";
    // Notes and coins, named by their value.
    static inline const std::string MoneyPrefabs = "ItemPrefabs/Money/";
    // Icons (the item and licence tables' imgname).
    static inline const std::string ItemImage = "Image/Item/";
    static inline const std::string Materials = "Materials/";
    // The main canvas "Main.UI.Canvas".
    static inline const std::string UIPrefabs = "ItemPrefabs/UI/";
};

}  // namespace mm
