// The SDL2_mixer backend on SDL's dummy output driver: a real mixer that consumes sound in real time
// without speakers, so the device path runs on machines without a sound card.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "audio/AudioFixture.h"

namespace mm {
namespace {

using namespace std::chrono_literals;

class SdlAudio : public test::AudioFixture {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        AudioFixture::SetUp();
    }
    void TearDown() override {
        AudioFixture::TearDown();
        unsetenv("SDL_AUDIODRIVER");
    }
    // Steps frames in real time until the condition holds or a generous limit passes.
    template <class Condition>
    bool StepUntil(Condition done) {
        constexpr int MaxFrames = 600;
        for (int i = 0; i < MaxFrames && !done(); ++i) {
            std::this_thread::sleep_for(16ms);
            Step();
        }
        return done();
    }
};

TEST_F(SdlAudio, TheSystemNeverOpensADeviceByItself) {
    const auto clip = Clip("beep", 0.1);
    AudioSource* s = Source("Player");
    s->SetClip(clip);
    s->Play();
    Step(10);
    EXPECT_FALSE(audio().hasDevice());
    EXPECT_STREQ(audio().backendName(), "null");
}

TEST_F(SdlAudio, PlaysThroughTheMixerWhenTheDeviceOpens) {
    const auto early = Clip("early", 0.3);
    ASSERT_TRUE(audio().OpenDevice()) << (warnings.empty() ? "" : warnings[0]);
    EXPECT_TRUE(audio().hasDevice());
    EXPECT_STREQ(audio().backendName(), "SDL2_mixer");
    EXPECT_EQ(audio().channelCount(), AudioSystem::DefaultChannels);

    // Clips loaded before the device opened are decoded for it; the lengths agree with the file headers.
    const auto late = audio().LoadClip(files.WriteWav("late.wav", 0.2, 22050));
    ASSERT_TRUE(early && late);
    EXPECT_TRUE(early->hasSamples());
    EXPECT_TRUE(late->hasSamples());
    EXPECT_NEAR(early->duration(), 0.3, 1e-3);
    EXPECT_NEAR(late->duration(), 0.2, 1e-3);

    AudioSource* music = Source("AudioSource_MusicObj");
    music->SetClip(early);
    music->Play();
    music->SetLoop(true);
    AudioSource* effect = Source("AudioSource_EffectObj");
    effect->SetClip(late);
    effect->Play();
    EXPECT_TRUE(effect->isPlaying());

    EXPECT_TRUE(StepUntil([&] { return !effect->isPlaying(); }));
    // Looping was switched on after the start: the music outlives its first pass and goes round.
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(StepUntil([&] { return std::chrono::steady_clock::now() - started > 700ms; }));
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(errors.empty()) << errors.front();

    // Back on the null backend the music goes on and the decoded samples are let go.
    audio().CloseDevice();
    EXPECT_FALSE(audio().hasDevice());
    EXPECT_FALSE(early->hasSamples());
    EXPECT_TRUE(music->isPlaying());
    EXPECT_GE(DeviceChannelPlaying("early"), 0);
}

// Follows the mixed output on the audio thread: the longest run of silent frames once sound has begun.
struct SilenceMeter {
    static void Listen(void*, Uint8* stream, int bytes) {
        const auto* s = reinterpret_cast<const Sint16*>(stream);
        const int frames = bytes / static_cast<int>(2 * sizeof(Sint16));
        for (int i = 0; i < frames; ++i) {
            const bool silent = s[2 * i] == 0 && s[2 * i + 1] == 0;
            if (!silent) heard = true;
            run = silent && heard ? run + 1 : 0;
            longest = std::max(longest.load(), run);
        }
    }
    static inline std::atomic<bool> heard{false};
    static inline std::atomic<long> longest{0};
    static inline long run = 0;
};

TEST_F(SdlAudio, MusicStartedAndThenLoopedRepeatsWithoutAGap) {
    // A 44.1 kHz clip at the device's own rate, played and then set to loop in the same frame (as the music
    // player does), repeated three times.
    const auto loop = audio().LoadClip(files.WriteWav("loop.wav", 0.25, 44100));
    ASSERT_TRUE(audio().OpenDevice()) << (warnings.empty() ? "" : warnings[0]);
    AudioSource* music = Source("AudioSource_MusicObj");
    music->SetClip(loop);
    Mix_SetPostMix(&SilenceMeter::Listen, nullptr);
    music->Play();
    music->SetLoop(true);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(StepUntil([&] { return std::chrono::steady_clock::now() - started > 900ms; }));
    Mix_SetPostMix(nullptr, nullptr);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(SilenceMeter::heard);
    // A restart a frame late leaves hundreds of silent frames (one frame is 735 at 60 Hz); the tone itself
    // is never silent for more than a sample or two.
    EXPECT_LT(SilenceMeter::longest, 8) << "silent frames in a row";
    audio().CloseDevice();
}

}  // namespace
}  // namespace mm
