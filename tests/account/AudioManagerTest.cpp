/*
 * Exercises AudioManager on the repository's real sound files: indexing, volumes, on/off flags,
 * playback and the messages for unknown clips. Saved settings are written through GameTool before
 * CreateHost, so that the new manager starts with them; LoadAudio then makes the clips available.
 * The assertions read the two audio sources and the captured log. The table tests destroy and
 * rebuild the host for each case, which stands in for restarting the game.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "account/AccountFixture.h"
#include "framework/AudioManager.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/audio/AudioSystem.h"

namespace mm {
namespace {

class AudioManagerTest : public test::AccountFixture {
protected:
    // Looked up on each call rather than kept, because some tests replace the host and its manager
    // midway. Needs a host.
    AudioManager& Audio() { return *AudioManager::Instance(); }
};

TEST_F(AudioManagerTest, EverySoundFileIsIndexedByItsName) {
    CreateHost();
    LoadAudio();
    std::size_t music = 0;
    std::size_t effects = 0;
    for (const auto& entry : test::fs::directory_iterator(test::RepositoryAssets() / "Audio" / "Music")) {
        ++music;
        // stem() drops the folder and the extension, so a file x.ogg is looked up as x.
        EXPECT_NE(Audio().GetAudioClip(entry.path().stem().string()), nullptr) << entry.path();
    }
    for (const auto& entry : test::fs::directory_iterator(test::RepositoryAssets() / "Audio" / "Effect")) {
        ++effects;
        EXPECT_NE(Audio().GetAudioClip(entry.path().stem().string()), nullptr) << entry.path();
    }
    // Every directory entry was counted, so the index must hold exactly as many clips as the
    // folder has entries; a stray file there fails the test.
    EXPECT_EQ(Audio().MusicClips().size(), music);
    EXPECT_EQ(Audio().EffectClips().size(), effects);
    // The names the game asks for.
    for (const char* name : {"超市bgm",
                             "打开纸箱",
                             "拿起纸箱",
                             "纸箱落在地上",
                             "扔纸箱（与垃圾桶交互）",
                             "扔垃圾（消耗体力扔垃圾）",
                             "扫描商品价格",
                             "收银托盘打开（收取顾客纸钱时）",
                             "结账时点击硬币",
                             "结账时点击纸币",
                             "（找零钱少了）",
                             "（结账时金额正确）",
                             "点击pos机按钮声音",
                             "输入错误（pos金额不对时）",
                             "点击价格滑块",
                             "点击开店_关店",
                             "顾客进店",
                             "购买订单到达",
                             "日终总结（点击结束一天后）",
                             "脚步声",
                             "肯定-男",
                             "肯定-女",
                             "生气-男",
                             "生气-女"}) {
        EXPECT_NE(Audio().GetAudioClip(name), nullptr) << name;
    }
    // The players are children of the singleton host.
    EXPECT_NE(host->FindChild(AudioManager::MusicObjName), nullptr);
    EXPECT_NE(host->FindChild(AudioManager::EffectObjName), nullptr);
    EXPECT_EQ(Audio().GetScriptsName(), "AudioManager");
}

TEST_F(AudioManagerTest, SavedVolumesApplyFromTheFirstNoteAfterARestart) {
    // Stored before the host exists, so the values can only reach the sources by being read back
    // from the saved settings.
    GameTool::SetFloat(AudioManager::MusicVolumeKey, 0.5f);
    GameTool::SetFloat(AudioManager::AudioVolumeKey, 0.5f);
    CreateHost();
    LoadAudio();
    Audio().PlayMusic("超市bgm");
    AudioSource* music = Audio().MusicSource();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->loop());
    // The source gets its own volume times the master volume: 0.5 * 0.5 = 0.25. The effect volume
    // was never saved and counts as 1, giving 1 * 0.5 = 0.5 below.
    EXPECT_FLOAT_EQ(music->volume(), 0.25f);
    EXPECT_FLOAT_EQ(Audio().EffectSource()->volume(), 0.5f);
}

TEST_F(AudioManagerTest, TheMasterVolumeSilencesAndRestoresBothPlayers) {
    CreateHost();
    LoadAudio();
    Audio().SetMusicValue(0.6f);
    Audio().SetEffectValue(0.4f);
    // A master volume of 0 scales both sources to 0 but must leave their own values alone, or
    // setting it back to 1 could not bring back 0.6 and 0.4.
    Audio().SetVolumeValue(0.0f);
    EXPECT_FLOAT_EQ(Audio().MusicSource()->volume(), 0.0f);
    EXPECT_FLOAT_EQ(Audio().EffectSource()->volume(), 0.0f);
    Audio().SetVolumeValue(1.0f);
    EXPECT_FLOAT_EQ(Audio().MusicSource()->volume(), 0.6f);
    EXPECT_FLOAT_EQ(Audio().EffectSource()->volume(), 0.4f);
    // The setters also save, and they save the separate values, not the products sent to the
    // sources.
    EXPECT_FLOAT_EQ(GameTool::GetFloat(AudioManager::AudioVolumeKey), 1.0f);
    EXPECT_FLOAT_EQ(GameTool::GetFloat(AudioManager::MusicVolumeKey), 0.6f);
    EXPECT_FLOAT_EQ(GameTool::GetFloat(AudioManager::FxVolumeKey), 0.4f);
}

TEST_F(AudioManagerTest, OfTwoEffectsInOneFrameOnlyTheSecondIsHeard) {
    CreateHost();
    LoadAudio();
    Audio().PlayFXAudio("扫描商品价格");
    Audio().PlayFXAudio("结账时点击硬币");
    // Both requests fall before this step, within one frame. They share one effect source, so the
    // second replaces the first, and a single busy channel shows that the first is not still
    // sounding.
    Step();
    AudioSource* effect = Audio().EffectSource();
    EXPECT_EQ(effect->clip()->name(), "结账时点击硬币");
    EXPECT_TRUE(effect->isPlaying());
    EXPECT_EQ(AudioSystem::Get().busyChannelCount(), 1);
}

TEST_F(AudioManagerTest, PlayingTheMusicThatPlaysStartsItAgain) {
    CreateHost();
    LoadAudio();
    Audio().PlayMusic("超市bgm");
    StepSeconds(1.0);
    AudioSource* music = Audio().MusicSource();
    // Proves that the position really advanced; without it the check for a restart below would
    // also pass on a clip that never moved.
    EXPECT_GT(music->time(), 0.5);
    Audio().PlayMusic("超市bgm");
    EXPECT_LT(music->time(), 0.05);
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(AudioManagerTest, UnknownClipsAreLoggedAndPlayNothing) {
    CreateHost();
    // Creates the players without indexing any clip, so even a name that exists is unknown at this
    // point. LoadAudio later fills the index.
    Audio().InitAudioManager();
    // Before the indexing every request misses.
    Audio().PlayFXAudio("扫描商品价格");
    EXPECT_TRUE(Logged("播放音源出错，无此音源，文件名：扫描商品价格", LogLevel::Error));
    LoadAudio();
    // Drops the error from before the indexing, so the checks below see only what the loaded
    // manager logs.
    lines.clear();
    Audio().PlayMusic("没有这首");
    Audio().PlayFXAudio("超市bgm");  // a music clip is no effect
    EXPECT_EQ(Audio().GetAudioClip("nothing"), nullptr);
    EXPECT_TRUE(Logged("播放音源出错，无此音源，文件名：没有这首", LogLevel::Error));
    EXPECT_TRUE(Logged("播放音源出错，无此音源，文件名：超市bgm", LogLevel::Error));
    // A failed lookup is worded differently from a failed play. The searches use the literal text,
    // so a change to either message must be made here too.
    EXPECT_TRUE(Logged("获取音源出错，无此音源，文件名：nothing", LogLevel::Error));
    EXPECT_FALSE(Audio().MusicSource()->isPlaying());
    EXPECT_FALSE(Audio().EffectSource()->isPlaying());
    // A clip that is only music is still handed out.
    ASSERT_NE(Audio().GetAudioClip("超市bgm"), nullptr);
    EXPECT_EQ(Audio().GetAudioClip("超市bgm")->name(), "超市bgm");
}

TEST_F(AudioManagerTest, SavedFlagsThatAreNoBooleanCountAsOn) {
    struct Case {
        const char* name;
        // Writes the saved value for the case; it runs after the key is deleted and before the
        // manager is created.
        std::function<void()> store;
        bool expected;
    };
    // Only the two spellings of false turn the music off; other text and even the integer 0 leave
    // it on. The key is written out, so renaming the constant alone makes the false cases fail, as
    // saved settings would no longer be found.
    const Case cases[] = {
        {"absent", [] {}, true},
        {"False", [] { GameTool::SetString("IS_OPEN_MUSIC", "False"); }, false},
        {"false", [] { GameTool::SetString("IS_OPEN_MUSIC", "false"); }, false},
        {"True", [] { GameTool::SetString("IS_OPEN_MUSIC", "True"); }, true},
        {"garbage", [] { GameTool::SetString("IS_OPEN_MUSIC", "off"); }, true},
        {"empty", [] { GameTool::SetString("IS_OPEN_MUSIC", ""); }, true},
        {"an int", [] { GameTool::SetInt("IS_OPEN_MUSIC", 0); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Saved settings outlive the host, so the value of the previous case would otherwise carry
        // over.
        GameTool::DeleteKey(AudioManager::IsOpenMusicKey);
        c.store();
        CreateHost();
        LoadAudio();
        EXPECT_EQ(Audio().IsOpenMusicAudio(), c.expected);
        // The general sound switch has a key of its own and must not follow the music flag.
        EXPECT_TRUE(Audio().IsOpenAudio());
        Audio().PlayMusic("超市bgm");
        EXPECT_EQ(Audio().MusicSource()->isPlaying(), c.expected);
        // The next case needs a new manager that reads the settings again.
        DestroyHost();
    }
}

TEST_F(AudioManagerTest, SwitchedOffSoundPlaysNothing) {
    // The general switch is off while the effects' own switch is on, which shows that the general
    // one wins. The music flag is not saved and so counts as on.
    GameTool::SetString(AudioManager::IsOpenAudioKey, "False");
    GameTool::SetString(AudioManager::IsOpenFxKey, "True");
    CreateHost();
    LoadAudio();
    Audio().PlayMusic("超市bgm");
    Audio().PlayFXAudio("顾客进店");
    EXPECT_FALSE(Audio().MusicSource()->isPlaying());
    EXPECT_FALSE(Audio().EffectSource()->isPlaying());
    // Sound that is switched off is not an error, unlike an unknown clip. The lines are never
    // cleared here, so loading must be free of errors as well.
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(AudioManagerTest, SavedVolumesOutsideTheRangeAreLimited) {
    struct Case {
        const char* name;
        std::function<void()> store;
        float expected;
        bool error;
    };
    // Numbers are limited to 0 to 1 and a correction is logged as an error: -1 becomes 0, while 5
    // and infinity become 1. A value stored as text is not parsed; \"0.2\" gives the default of 1
    // without an error.
    const Case cases[] = {
        {"absent", [] {}, 1.0f, false},
        {"half", [] { GameTool::SetFloat("FX_VOLUME", 0.5f); }, 0.5f, false},
        {"negative", [] { GameTool::SetFloat("FX_VOLUME", -1.0f); }, 0.0f, true},
        {"above one", [] { GameTool::SetFloat("FX_VOLUME", 5.0f); }, 1.0f, true},
        {"infinite", [] { GameTool::SetFloat("FX_VOLUME", INFINITY); }, 1.0f, true},
        {"text", [] { GameTool::SetString("FX_VOLUME", "0.2"); }, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last case expects no error and follows one that logs some, so the log must start
        // empty each time.
        lines.clear();
        GameTool::DeleteKey(AudioManager::FxVolumeKey);
        c.store();
        CreateHost();
        // The volumes apply when the players are set up, so this test needs no clips and skips
        // LoadAudio.
        Audio().InitAudioManager();
        EXPECT_FLOAT_EQ(Audio().EffectValue(), c.expected);
        // Equal to the setting itself because no master volume is saved, which leaves the factor
        // at 1.
        EXPECT_FLOAT_EQ(Audio().EffectSource()->volume(), c.expected);
        // Checks only whether an error was logged, not how many.
        EXPECT_EQ(ErrorCount() > 0, c.error);
        DestroyHost();
    }
}

}  // namespace
}  // namespace mm
