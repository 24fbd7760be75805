/*
 * Works out two folder paths afresh on each call: a non-empty override comes first, then the
 * environment, then a default, so setting an override to an empty string brings the lookup back.
 */
#include "host/DataPaths.h"

#include <cstdlib>
#include <filesystem>

#ifndef MINIMART_ASSET_DIR
#define MINIMART_ASSET_DIR "assets"
#endif

namespace mm {
namespace {
std::string& DataOverride() {
    static std::string folder;
    return folder;
}
std::string& AssetOverride() {
    static std::string folder;
    return folder;
}
}  // namespace

std::string DataPaths::DataFolder() {
    if (!DataOverride().empty()) return DataOverride();
    // A relative XDG_DATA_HOME is passed over and the HOME lookup below decides; without HOME the
    // path starts at the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        return (std::filesystem::path(xdg) / "minimart").string();
    }
    const char* home = std::getenv("HOME");
    const std::filesystem::path base =
        home && home[0] ? std::filesystem::path(home) : std::filesystem::path(".");
    return (base / ".local" / "share" / "minimart").string();
}

void DataPaths::SetDataFolder(const std::string& folder) {
    DataOverride() = folder;
}

bool DataPaths::EnsureDataFolder() {
    std::error_code ec;
    std::filesystem::create_directories(DataFolder(), ec);
    // Success is judged by the folder being there afterwards, so one that already existed counts
    // too.
    return std::filesystem::is_directory(DataFolder(), ec);
}

std::string DataPaths::AssetFolder() {
    if (!AssetOverride().empty()) return AssetOverride();
    if (const char* env = std::getenv("MINIMART_ASSETS"); env && env[0]) return env;
    return MINIMART_ASSET_DIR;
}

void DataPaths::SetAssetFolder(const std::string& folder) {
    AssetOverride() = folder;
}

}  // namespace mm
