/*
 * Loads sound clips through the audio system and checks their naming, length, caching and failure
 * reports, then plays one of the game's own effects to its end. It runs on the null backend, so no
 * sound device is needed and playback moves on as the engine is stepped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/AudioFixture.h"
#include "host/DataPaths.h"

namespace mm {
namespace {

namespace fs = std::filesystem;
using AudioClips = test::AudioFixture;

TEST_F(AudioClips, ClipIsNamedAfterItsFileAndKnowsItsLengthWithoutADevice) {
    const std::string path = files.WriteWav("拿起纸箱.wav", 0.75);
    const auto clip = audio().LoadClip(path);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "拿起纸箱");
    EXPECT_EQ(clip->path(), path);
    EXPECT_NEAR(clip->duration(), 0.75, 1e-6);
    // The length is known although no samples are held, so loading a clip does not keep decoded
    // sound in memory.
    EXPECT_FALSE(clip->hasSamples());
    EXPECT_FALSE(audio().hasDevice());
    EXPECT_STREQ(audio().backendName(), "null");
    EXPECT_TRUE(errors.empty());
}

TEST_F(AudioClips, EachFileIsLoadedOnce) {
    const std::string path = files.WriteWav("scan.wav", 0.2);
    const auto first = audio().LoadClip(path);
    const auto again = audio().LoadClip(path);
    // The same file by another spelling. The test makes no "sub" folder, so the path has to be
    // reduced before it serves as the cache key.
    const auto roundabout = audio().LoadClip(files.File("./sub/../scan.wav"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first, again);
    EXPECT_EQ(first, roundabout);
    EXPECT_EQ(audio().cachedClipCount(), 1u);
}

TEST_F(AudioClips, MissingOrUnreadableFileGivesNoClipAndLogsAnError) {
    fs::create_directories(files.File("folder.wav"));
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"missing file", files.File("absent.wav")},
        {"not a sound file",
         files.Write("notes.wav", test::Bytes{'j', 'u', 's', 't', ' ', 't', 'e', 'x', 't'})},
        {"a folder", files.File("folder.wav")},
        {"no path", ""},
    };
    for (const auto& [what, path] : cases) {
        SCOPED_TRACE(what);
        // Cleared for each case so that the count of one belongs to this load alone.
        errors.clear();
        EXPECT_EQ(audio().LoadClip(path), nullptr);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];
    }
    EXPECT_EQ(audio().cachedClipCount(), 0u);
}

TEST_F(AudioClips, AFileThatAppearsLaterLoadsThen) {
    const std::string path = files.File("late.wav");
    // The failed load must not be remembered, or the second call would keep answering none once
    // the file exists.
    EXPECT_EQ(audio().LoadClip(path), nullptr);
    files.WriteWav("late.wav", 0.1);
    EXPECT_NE(audio().LoadClip(path), nullptr);
}

TEST_F(AudioClips, AnEffectOfTheGamePlaysToItsEnd) {
    const fs::path folder = fs::path(DataPaths::AssetFolder()) / "Audio" / "Effect";
    std::vector<fs::path> effects;
    std::error_code ec;
    // With an error code the iterator does not throw on a missing folder; the list stays empty and
    // the assertion below explains why.
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".wav") effects.push_back(entry.path());
    ASSERT_FALSE(effects.empty()) << "no effect clips under " << folder << ": the game ships them";
    // Directory order is unspecified, so sorting makes every run pick the same clip.
    std::sort(effects.begin(), effects.end());

    const auto clip = audio().LoadClip(effects.front().string());
    ASSERT_TRUE(clip) << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ(clip->name(), effects.front().stem().string());
    ASSERT_GT(clip->duration(), 0.0);
    EXPECT_LT(clip->duration(), 30.0);

    AudioSource* player = Source("AudioSource_EffectObj");
    player->SetClip(clip);
    player->Play();
    StepSeconds(clip->duration() * 0.5);
    EXPECT_TRUE(player->isPlaying());
    // The second half plus 0.1 seconds carries playback just past the end.
    StepSeconds(clip->duration() * 0.5 + 0.1);
    EXPECT_FALSE(player->isPlaying());
}

}  // namespace
}  // namespace mm
