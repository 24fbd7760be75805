/*
 * Writes each log line to stderr and an optional file, then passes it to the registered listeners.
 * One mutex guards the shared state: Write holds it for the sinks and a copy of the listener map,
 * then releases it before calling out. The file is rotated by a running byte count, checked on
 * opening and after each line.
 */
#include "host/Log.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>

namespace mm {
namespace {

struct LogState {
    std::mutex mutex;
    FILE* file = nullptr;
    std::string path;
    long written = 0;
    LogLevel stderrLevel = LogLevel::Info;
    std::map<int, Log::Listener> listeners;
    int nextId = 1;
    bool inListener = false;

    LogState() {
        // Read once, when the state is first used; a later SetStderrLevel overrides it.
        const char* quiet = std::getenv("MINIMART_QUIET");
        if (quiet && quiet[0] == '1') stderrLevel = LogLevel::Warning;
    }
    ~LogState() {
        if (file) std::fclose(file);
    }
};

LogState& State() {
    static LogState state;
    return state;
}

const char* LevelTag(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "I";
        case LogLevel::Warning:
            return "W";
        case LogLevel::Error:
            return "E";
    }
    return "?";
}

// Call with the mutex held. The limit is checked after a write, so a file may exceed it by part of
// its last line. If reopening fails, file is null and lines go on to stderr alone.
void RotateIfNeeded(LogState& s) {
    if (!s.file || s.written < Log::MaxFileBytes) return;
    std::fclose(s.file);
    std::error_code ec;
    std::filesystem::rename(s.path, s.path + ".1", ec);
    s.file = std::fopen(s.path.c_str(), "w");
    s.written = 0;
}

}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::map<int, Listener> listeners;
    {
        std::lock_guard lock(s.mutex);
        if (level >= s.stderrLevel) {
            // The precision is needed because a string_view need not end in a null byte.
            std::fprintf(stderr, "[%s] %.*s\n", LevelTag(level), static_cast<int>(text.size()), text.data());
        }
        if (s.file) {
            char stamp[32];
            const std::time_t now = std::time(nullptr);
            std::tm tm{};
            localtime_r(&now, &tm);
            std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
            const int n = std::fprintf(s.file, "%s [%s] %.*s\n", stamp, LevelTag(level),
                                       static_cast<int>(text.size()), text.data());
            if (n > 0) s.written += n;
            // Flushed line by line so that a crash of the program doesn't lose the last lines in
            // the stdio buffer.
            std::fflush(s.file);
            RotateIfNeeded(s);
        }
        if (s.inListener || s.listeners.empty()) return;
        // Listeners run from this copy without the lock, so they may log, add or remove listeners
        // without deadlocking on the non-recursive mutex. One removed during the pass can still
        // get this line.
        listeners = s.listeners;
        s.inListener = true;
    }
    // A listener that logs again does not reach the listeners a second time (no feedback loops).
    for (auto& [id, listener] : listeners)
        listener(level, text);
    std::lock_guard lock(s.mutex);
    s.inListener = false;
}

// Stops at the first byte of character 201, so the cut falls between characters. 300 ASCII letters
// give the first 200 and "300 bytes in all"; 150 two-byte characters, also 300 bytes, come back
// whole.
std::string Log::Quote(std::string_view value) {
    std::size_t chars = 0;
    std::size_t end = 0;
    for (; end < value.size(); ++end) {
        // A character starts at every byte that is not a UTF-8 continuation byte.
        if ((static_cast<unsigned char>(value[end]) & 0xC0) != 0x80 && chars++ == MaxQuotedChars) break;
    }
    if (end >= value.size()) return std::string(value);
    return std::string(value.substr(0, end)) + "…(" + std::to_string(value.size()) + " bytes in all)";
}

void Log::OpenFile(const std::string& folder) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    s.written = 0;
    if (folder.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    s.path = (std::filesystem::path(folder) / "minimart.log").string();
    s.file = std::fopen(s.path.c_str(), "a");
    if (s.file) {
        // The position after opening for append isn't guaranteed to be the end, so seek first;
        // ftell then gives the existing size, and a file already at the limit rotates at once.
        std::fseek(s.file, 0, SEEK_END);
        s.written = std::ftell(s.file);
        RotateIfNeeded(s);
    }
}

void Log::CloseFile() {
    OpenFile("");
}

void Log::SetStderrLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().stderrLevel = level;
}

// Ids count up from 1 and aren't reused, so an old id can't remove a newer listener.
int Log::AddListener(Listener listener) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    const int id = s.nextId++;
    s.listeners.emplace(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.listeners.erase(id);
}

}  // namespace mm
