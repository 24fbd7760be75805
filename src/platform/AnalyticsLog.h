#pragma once
// The desktop channel's analytics: every event becomes one JSON line in analytics.jsonl in the data folder,
//   {"time":1798027200,"event":"Load","properties":{"load_start":1}}
// written and flushed at once, so that a player or a tester can read what the game reported.

#include <cstdint>
#include <fstream>
#include <string>

#include "platform/KVItems.h"

namespace mm {

class AnalyticsLog {
public:
    static constexpr const char* FileName = "analytics.jsonl";
    // The event name of user-property reports.
    static constexpr const char* UserPropertyEvent = "user_property";

    // Appends one line; false when the file cannot be written (logged once per file).
    bool Append(std::int64_t unixSeconds, const std::string& eventName, const KVItems& properties);
    // analytics.jsonl in the current data folder.
    static std::string Path();

private:
    std::ofstream out_;
    std::string openPath_;
    std::string failedPath_;
};

}  // namespace mm
