#pragma once
// A stepped engine with a fresh platform facade per test: its own data folder, the build's channel
// configuration and binding table, facade log off, and a capture of every log line.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "host/DataPaths.h"
#include "host/Log.h"
#include "platform/AppConfig.h"
#include "platform/TavroSdk.h"
#include "support/EngineFixture.h"

namespace mm::test {

class SdkFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        static int counter = 0;
        dataDir = std::filesystem::temp_directory_path() /
                  ("minimart-platform-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        DataPaths::SetDataFolder(dataDir.string());
        ResetPlatform();
        logId = Log::AddListener([this](LogLevel level, std::string_view text) {
            lines.emplace_back(text);
            if (level == LogLevel::Error) errors.emplace_back(text);
        });
    }

    void TearDown() override {
        Log::RemoveListener(logId);
        ResetPlatform();
        EngineFixture::TearDown();
        DataPaths::SetDataFolder("");
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    static void ResetPlatform() {
        TavroSdk::Shutdown();
        AppConfig::OverrideAsset(std::nullopt);
        TavroSdk::SdkBindings() = TavroSdk::DefaultBindings();
        TavroSdk::LOG_MODE = false;
        TavroSdk::UserPropertyIsEnable = true;
        TavroSdk::OnVideoRewardSuccessEvent.Clear();
        EventDispatcher::Cleanup();
        GameTool::onWatchRewardAD = nullptr;
        GameTool::needDebugLogShow = false;
    }

    // Configures the channel the next facade is built for.
    static void UseChannel(AppChannel channel) {
        AppConfigAsset asset = AppConfig::BuildAsset();
        asset.CHANNEL = channel;
        AppConfig::OverrideAsset(asset);
        TavroSdk::Shutdown();
    }

    // Log lines written since the last call (and forgets them).
    std::vector<std::string> TakeLines() {
        std::vector<std::string> taken;
        taken.swap(lines);
        return taken;
    }

    // A facade log line as written: the tag, a space, the text.
    static std::string Tagged(const std::string& text) { return std::string(TavroSdk::LogTag) + " " + text; }

    std::vector<std::string> ReadLines(const std::filesystem::path& file) const {
        std::vector<std::string> out;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }

    std::filesystem::path dataDir;
    std::vector<std::string> lines;
    std::vector<std::string> errors;
    int logId = 0;
};

}  // namespace mm::test
