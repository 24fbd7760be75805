#pragma once
// Localisation tests run on string tables of their own, written to a fresh folder per test; the
// localisation service starts over on that folder with no system language.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "data/ItemData.h"
#include "framework/GameTool.h"
#include "host/Log.h"
#include "host/l10n/LocalizationSystem.h"
#include "support/EngineFixture.h"

namespace mm::test {

// Collects the log lines written while it lives.
class LogCapture {
public:
    LogCapture() {
        id_ = Log::AddListener([this](LogLevel level, std::string_view text) {
            lines.push_back({level, std::string(text)});
        });
    }
    ~LogCapture() { Log::RemoveListener(id_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    int Count(std::string_view text) const {
        int n = 0;
        for (const auto& l : lines)
            n += l.text == text ? 1 : 0;
        return n;
    }
    bool Contains(std::string_view part) const {
        for (const auto& l : lines) {
            if (l.text.find(part) != std::string::npos) return true;
        }
        return false;
    }

    struct Line {
        LogLevel level;
        std::string text;
    };
    std::vector<Line> lines;

private:
    int id_ = 0;
};

class L10nFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        GameTool::needDebugLogShow = true;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::path(MINIMART_TEST_BINARY_DIR) / "l10n-fixtures" /
                 (std::string(info->test_suite_name()) + "." + info->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        ItemData::ForgetItemNameTable();
    }
    void TearDown() override {
        ItemData::ForgetItemNameTable();
        EngineFixture::TearDown();
    }

    void WriteFile(const std::filesystem::path& relative, std::string_view text) const {
        const auto path = folder / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // Writes the locale list: one record per name, display name = name.
    void WriteLocales(const std::vector<std::string>& names) const {
        std::string text = "name,displayName\n";
        for (const auto& n : names)
            text += n + "," + n + "\n";
        WriteFile(l10n::LocalizationSystem::LocaleListFile, text);
    }
    void WriteTable(const std::string& locale, const std::string& table, std::string_view csv) const {
        WriteFile(std::filesystem::path(locale) / (table + ".csv"), csv);
    }
    // Starts the service over on the fixture folder; the start-up locale is the first.
    void StartLocalization() const {
        l10n::LocalizationSystem::Get().Initialize(folder.string(), std::string());
    }

    std::filesystem::path folder;
};

}  // namespace mm::test
