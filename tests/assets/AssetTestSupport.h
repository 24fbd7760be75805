#pragma once
// Helpers for the asset tests: a scratch asset folder, a log recorder, scoped prefab registrations and a
// fixture that points the engine's asset folder at the scratch folder.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "framework/GameTool.h"
#include "host/DataPaths.h"
#include "host/Log.h"
#include "host/assets/AssetService.h"
#include "host/assets/ContentRegistry.h"
#include "support/EngineFixture.h"

namespace mm::test {

namespace fs = std::filesystem;

// The repository's assets and the small files that come with these tests.
inline fs::path RealAssetFolder() {
    return fs::path(MINIMART_ASSET_DIR);
}
inline fs::path TestDataFolder() {
    return RealAssetFolder().parent_path() / "tests" / "assets" / "data";
}

// A folder of its own under the test binary folder, removed again at the end.
class ScratchFolder {
public:
    ScratchFolder() {
        static int counter = 0;
        path_ = fs::path(MINIMART_TEST_BINARY_DIR) /
                ("asset-scratch-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const fs::path& path() const { return path_; }
    // Writes a file of size bytes (a repeating pattern) at the relative path, making its folders.
    fs::path Write(const std::string& relative, std::size_t size) const {
        return WriteText(relative, std::string(size, 'x'));
    }
    fs::path WriteText(const std::string& relative, const std::string& text) const {
        const fs::path file = path_ / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    // Copies a file into the folder at the relative path.
    fs::path Copy(const fs::path& from, const std::string& relative) const {
        const fs::path file = path_ / relative;
        fs::create_directories(file.parent_path());
        fs::copy_file(from, file, fs::copy_options::overwrite_existing);
        return file;
    }

private:
    fs::path path_;
};

// Records every log line written while it exists.
class LogRecorder {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogRecorder() {
        id_ = Log::AddListener([this](LogLevel level, std::string_view text) {
            lines.push_back({level, std::string(text)});
        });
    }
    ~LogRecorder() { Log::RemoveListener(id_); }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    bool Has(const std::string& text) const {
        for (const Line& l : lines)
            if (l.text == text) return true;
        return false;
    }
    int Count(const std::string& text) const {
        int n = 0;
        for (const Line& l : lines)
            n += l.text == text ? 1 : 0;
        return n;
    }
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const Line& l : lines)
            if (l.level == LogLevel::Error) out.push_back(l.text);
        return out;
    }

    std::vector<Line> lines;

private:
    int id_ = 0;
};

// Registers a prefab builder for the lifetime of the object.
class ScopedPrefab {
public:
    ScopedPrefab(std::string key, PrefabAsset::Builder builder) : key_(std::move(key)) {
        ContentRegistry::RegisterPrefab(key_, std::move(builder));
    }
    ~ScopedPrefab() { ContentRegistry::UnregisterPrefab(key_); }
    ScopedPrefab(const ScopedPrefab&) = delete;
    ScopedPrefab& operator=(const ScopedPrefab&) = delete;

private:
    std::string key_;
};

// A builder that makes root `name` with one child "内容".
inline PrefabAsset::Builder TwoLevelBuilder(std::string name) {
    return [name](GameObject* parent) {
        GameObject* root = GameObject::Create(name, parent);
        GameObject::Create("内容", root);
        return root;
    };
}

// An engine whose asset folder is a scratch folder; the diagnostic log is on.
class AssetFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        GameTool::needDebugLogShow = true;
        DataPaths::SetAssetFolder(scratch.path().string());
    }
    void TearDown() override {
        EngineFixture::TearDown();
        DataPaths::SetAssetFolder("");
        GameTool::needDebugLogShow = false;
    }

    // Steps frames until done() holds; false when it did not within maxFrames.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    // Small chunks and no time budget: one chunk per frame, so that progress is seen frame by frame.
    void ReadOneChunkPerFrame(std::size_t chunkBytes) {
        AssetService::Get().SetChunkBytes(chunkBytes);
        AssetService::Get().SetFrameBudgetSeconds(0.0);
    }

    ScratchFolder scratch;
};

}  // namespace mm::test
