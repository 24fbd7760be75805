/*
 * Appends events to a file that stays open between calls and is reopened when the path changes or
 * a write has failed.
 */
#include "platform/AnalyticsLog.h"

#include <nlohmann/json.hpp>

#include <filesystem>

#include "host/DataPaths.h"
#include "platform/TavroSdk.h"

namespace mm {

std::string AnalyticsLog::Path() {
    return (std::filesystem::path(DataPaths::DataFolder()) / FileName).string();
}

bool AnalyticsLog::Append(std::int64_t unixSeconds, const std::string& eventName, const KVItems& properties) {
    const std::string path = Path();
    if (path != openPath_ || !out_.is_open()) {
        out_.close();
        // Closing a stream that is not open sets its fail bit, so the state is reset before the
        // next open.
        out_.clear();
        openPath_.clear();
        DataPaths::EnsureDataFolder();
        out_.open(path, std::ios::app | std::ios::binary);
        if (!out_) {
            if (failedPath_ != path) TavroSdk::LogError("[DesktopSdk] 无法写入埋点文件：" + path);
            failedPath_ = path;
            return false;
        }
        openPath_ = path;
        failedPath_.clear();
    }
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["time"] = unixSeconds;
    line["event"] = eventName;
    line["properties"] = properties.ToJson();
    // Invalid UTF-8 is replaced instead of throwing, and the indent of -1 keeps the event on one
    // line.
    out_ << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    out_.flush();
    if (!out_) {
        TavroSdk::LogError("[DesktopSdk] 写入埋点文件失败：" + path);
        // Closed so that the next Append opens the file again.
        out_.close();
        return false;
    }
    return true;
}

}  // namespace mm
