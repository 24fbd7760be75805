/*
 * Gives table tests two scoped objects, one collecting log output and one supplying table files.
 * Constructing either takes hold of something global, the log's listener list or the game's asset
 * folder, and its destructor lets go again. A test writes its CSV bytes into the scratch folder,
 * runs the code under test, then compares the recorded lines by level and text.
 */
#pragma once
// Helpers for the table tests: a log recorder and a scratch assets folder holding "Cfg/<name>.csv" files.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/GameTool.h"
#include "host/DataPaths.h"
#include "host/Log.h"

namespace mm::test {

// Records every log line written while it lives.
class LogRecorder {
public:
    LogRecorder() {
        // The listener holds this object's address, so the recorder must stay where it was built;
        // that is why copying is deleted. Each text is stored as a string of its own, since the
        // view may not outlive the call.
        id_ = Log::AddListener(
            [this](LogLevel level, std::string_view text) { lines.emplace_back(level, text); });
    }
    ~LogRecorder() { Log::RemoveListener(id_); }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    std::vector<std::pair<LogLevel, std::string>> lines;

    std::vector<std::string> Texts(LogLevel level) const {
        std::vector<std::string> out;
        for (const auto& [l, t] : lines) {
            if (l == level) out.push_back(t);
        }
        return out;
    }
    int Count(LogLevel level, std::string_view text) const {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const auto& line) {
            return line.first == level && line.second == text;
        }));
    }
    void Clear() { lines.clear(); }

private:
    int id_ = 0;
};

// A scratch assets folder, made the game's asset folder while it lives.
class ScratchAssets {
public:
    explicit ScratchAssets(std::string_view tag) {
        // Outside a running test there is no test info, and "x" stands in. The process id keeps
        // parallel runs apart: tag "a" in test Foo under process 42 gives
        // minimart_tables_a_Foo_42.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(tag) + "_" + (info ? std::string(info->name()) : "x") + "_" +
                           std::to_string(::getpid());
        root_ = std::filesystem::temp_directory_path() / ("minimart_tables_" + name);
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "Cfg");
        DataPaths::SetAssetFolder(root_.string());
    }
    ~ScratchAssets() {
        DataPaths::SetAssetFolder("");
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    ScratchAssets(const ScratchAssets&) = delete;
    ScratchAssets& operator=(const ScratchAssets&) = delete;

    // Writes the bytes of text as table cfgName.
    void Write(std::string_view cfgName, std::string_view text) const {
        std::ofstream out(TablePath(cfgName), std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    std::string TablePath(std::string_view cfgName) const {
        return (root_ / "Cfg" / (std::string(cfgName) + ".csv")).string();
    }
    const std::filesystem::path& Root() const { return root_; }

private:
    std::filesystem::path root_;
};

}  // namespace mm::test
