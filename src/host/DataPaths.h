#pragma once
// Where the game keeps the player's files (preferences, log, analytics) and where it reads its assets.

#include <string>

namespace mm {

class DataPaths {
public:
    // $XDG_DATA_HOME/minimart, else ~/.local/share/minimart, unless set by SetDataFolder (--data-dir).
    static std::string DataFolder();
    static void SetDataFolder(const std::string& folder);
    // Creates the data folder when missing; false when it cannot be made.
    static bool EnsureDataFolder();

    // The assets folder (the build's, unless MINIMART_ASSETS or SetAssetFolder says otherwise).
    static std::string AssetFolder();
    static void SetAssetFolder(const std::string& folder);
};

}  // namespace mm
