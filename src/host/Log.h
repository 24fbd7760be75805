#pragma once
// The program log: three levels, to stderr and to minimart.log in the data folder (rotated at a few MB),
// with listeners that follow the stream (error forwarding, the debug console).

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace mm {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

class Log {
public:
    using Listener = std::function<void(LogLevel, std::string_view)>;

    // --- writing ---
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // --- quoting ---
    // A saved or table value as a log line quotes it: cut after MaxQuotedChars characters (never inside a
    // UTF-8 sequence) and marked with its full size, so that one huge value cannot flood the log.
    static std::string Quote(std::string_view value);
    static constexpr std::size_t MaxQuotedChars = 200;

    // --- sinks ---
    // Opens (appending) the log file in the given folder; an earlier file is closed. Empty closes it.
    static void OpenFile(const std::string& folder);
    static void CloseFile();
    // Lines of this level and above go to stderr (Info by default; MINIMART_QUIET=1 raises it to Warning).
    static void SetStderrLevel(LogLevel level);
    // Size after which the file is rotated to minimart.log.1.
    static constexpr long MaxFileBytes = 4L * 1024 * 1024;

    // --- listeners ---
    // Returns an id for RemoveListener. Listeners run on the calling thread, after the sinks.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
};

}  // namespace mm
