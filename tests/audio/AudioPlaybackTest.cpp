/*
 * Drives two short-clip audio sources frame by frame and checks how they loop, end, pause, overlap
 * and give up channels. A test sets a source up, starts it, steps simulated time and then compares
 * three views of the same sound: what the source reports, how many channels the audio system
 * counts as busy, and what the device channel found by clip name was given. Changes to volume and
 * to the object's state are read after a step where the system needs a frame to pass them on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/AudioFixture.h"

namespace mm {
namespace {

// Half a second is 30 frames of 1/60 s, so offsets such as 0.1 s and 0.2 s fall on whole frames (6
// and 12) and stay clear of the clip's end.
constexpr double ClipSeconds = 0.5;

// The two players of the game's sound: music and effects on two children of one host.
class AudioPlayback : public test::AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        host = GameObject::Create("Singleton");
        music = Source("AudioSource_MusicObj", host);
        effects = Source("AudioSource_EffectObj", host);
        bgm = Clip("超市bgm", ClipSeconds);
        first = Clip("打开纸箱", ClipSeconds);
        second = Clip("拿起纸箱", ClipSeconds);
        // A fatal failure here keeps the test body from running, so no test goes on with a null
        // clip.
        ASSERT_TRUE(bgm && first && second);
    }

    // This class does not delete the objects behind these plain pointers; only the clips below are
    // held by shared ownership.
    GameObject* host = nullptr;
    AudioSource* music = nullptr;
    AudioSource* effects = nullptr;
    std::shared_ptr<AudioClip> bgm, first, second;
};

TEST_F(AudioPlayback, MusicLoopsOnPastThreeTimesItsLength) {
    music->SetClip(bgm);
    music->SetLoop(true);
    music->Play();
    // 1.7 s is three whole passes of 0.5 s and 0.2 s of the fourth, which is why time() must read
    // 0.2: the position wraps at each pass.
    StepSeconds(3 * ClipSeconds + 0.2);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->clip(), bgm);
    EXPECT_NEAR(music->time(), 0.2, 1e-3);
    // The lookup answers a negative number when no channel plays the clip, so it is checked before
    // it is used as an index.
    const int ch = DeviceChannelPlaying("超市bgm");
    ASSERT_GE(ch, 0);
    EXPECT_TRUE(device().channel(ch).loop);
    // One start for four passes shows that the channel loops by itself and is not started again at
    // each pass.
    EXPECT_EQ(device().channel(ch).starts, 1);
}

TEST_F(AudioPlayback, LoopingSwitchedOnAfterTheStartStillLoops) {
    music->SetClip(bgm);
    music->Play();
    // The order matters here: the voice has already started as a non-looping one and must pick up
    // the change.
    music->SetLoop(true);
    StepSeconds(3 * ClipSeconds + 0.2);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_NEAR(music->time(), 0.2, 1e-3);
}

TEST_F(AudioPlayback, LoopingSwitchedOffLetsTheCurrentPassFinish) {
    music->SetClip(bgm);
    music->SetLoop(true);
    music->Play();
    // This leaves the music 0.2 s into its second pass. With looping off it has 0.3 s left, so it
    // still plays after 0.2 s more (0.4 of 0.5) and has ended after another 0.2 s.
    StepSeconds(ClipSeconds + 0.2);
    music->SetLoop(false);
    StepSeconds(0.2);
    EXPECT_TRUE(music->isPlaying());
    StepSeconds(0.2);
    EXPECT_FALSE(music->isPlaying());
}

TEST_F(AudioPlayback, AClipThatDoesNotLoopEndsAfterItsLength) {
    effects->SetClip(first);
    effects->Play();
    StepSeconds(ClipSeconds - 0.1);
    EXPECT_TRUE(effects->isPlaying());
    EXPECT_NEAR(effects->time(), ClipSeconds - 0.1, 1e-3);
    StepSeconds(0.2);
    EXPECT_FALSE(effects->isPlaying());
    // Once the sound has ended, position and volume fall back to zero and do not keep their last
    // values.
    EXPECT_EQ(effects->time(), 0.0);
    EXPECT_EQ(effects->effectiveVolume(), 0.0f);
    EXPECT_EQ(audio().busyChannelCount(), 0);
    EXPECT_EQ(effects->clip(), first);  // the clip stays on the player
}

TEST_F(AudioPlayback, ASecondEffectCutsTheFirst) {
    // With 0 the second Play comes in the same frame as the first; with 5 the first clip has
    // already been mixed for a while. Both must end the same way.
    for (const int framesBetween : {0, 5}) {
        SCOPED_TRACE(framesBetween);
        effects->SetClip(first);
        effects->Play();
        Step(framesBetween);
        effects->SetClip(second);
        effects->Play();
        Step();
        EXPECT_EQ(effects->clip(), second);
        EXPECT_TRUE(effects->isPlaying());
        // One frame of the second clip has passed; a position carried over from the first would
        // read 6/60 in the second round.
        EXPECT_NEAR(effects->time(), 1.0 / 60.0, 1e-4);
        EXPECT_EQ(audio().busyChannelCount(), 1);
        EXPECT_GE(DeviceChannelPlaying("拿起纸箱"), 0);
        EXPECT_LT(DeviceChannelPlaying("打开纸箱"), 0);
        // Silences the source so that the next round starts with no busy channel.
        effects->Stop();
    }
}

TEST_F(AudioPlayback, PlayingAgainStartsFromTheBeginning) {
    music->SetClip(bgm);
    music->SetLoop(true);
    music->Play();
    StepSeconds(0.3);
    // There is no Stop before this second Play: it must rewind the sound and still leave a single
    // channel busy.
    music->Play();
    EXPECT_EQ(music->time(), 0.0);
    Step();
    EXPECT_NEAR(music->time(), 1.0 / 60.0, 1e-4);
    EXPECT_EQ(audio().busyChannelCount(), 1);
}

TEST_F(AudioPlayback, PauseHoldsThePlaceAndUnPauseGoesOnFromThere) {
    effects->SetClip(first);
    effects->Play();
    StepSeconds(0.2);
    effects->Pause();
    // The pause lasts twice the clip's length, so a position that kept running would end the
    // sound.
    StepSeconds(1.0);
    EXPECT_FALSE(effects->isPlaying());
    EXPECT_TRUE(effects->isPaused());
    EXPECT_NEAR(effects->time(), 0.2, 1e-3);
    EXPECT_TRUE(device().channel(DeviceChannelPlaying("打开纸箱")).paused);

    effects->UnPause();
    // The sound resumes at 0.2 s: it reaches 0.4 s here, and 0.55 s after the next step, past its
    // end at 0.5 s.
    StepSeconds(0.2);
    EXPECT_TRUE(effects->isPlaying());
    StepSeconds(0.15);
    EXPECT_FALSE(effects->isPlaying());
}

TEST_F(AudioPlayback, VolumeChangesReachTheMixerByTheNextFrame) {
    music->SetClip(bgm);
    music->SetLoop(true);
    music->SetVolume(0.25f);
    music->Play();
    EXPECT_FLOAT_EQ(music->effectiveVolume(), 0.25f);
    music->SetVolume(0.5f);
    // The new volume is read only after a frame, while the volume set before Play was already
    // there without one.
    Step();
    EXPECT_FLOAT_EQ(music->effectiveVolume(), 0.5f);
    EXPECT_FLOAT_EQ(device().channel(DeviceChannelPlaying("超市bgm")).volume, 0.5f);
    // Volumes above 1 are clamped when set, so 3 reads back as 1.
    music->SetVolume(3.0f);
    EXPECT_FLOAT_EQ(music->volume(), 1.0f);
}

TEST_F(AudioPlayback, OneShotsOverlapAndLeaveTheClipAlone) {
    effects->SetVolume(0.8f);
    effects->PlayOneShot(first, 0.5f);
    Step(3);
    effects->PlayOneShot(second);
    EXPECT_EQ(effects->clip(), nullptr);
    EXPECT_TRUE(effects->isPlaying());
    EXPECT_EQ(audio().busyChannelCount(), 2);
    // A one-shot's own scale multiplies the source's volume: 0.8 × 0.5 = 0.4.
    EXPECT_FLOAT_EQ(device().channel(DeviceChannelPlaying("打开纸箱")).volume, 0.4f);
    EXPECT_FLOAT_EQ(effects->effectiveVolume(), 0.8f);  // the newest one-shot
    // 0.6 s outlasts both one-shots, the second of which started three frames after the first.
    StepSeconds(ClipSeconds + 0.1);
    EXPECT_FALSE(effects->isPlaying());

    effects->PlayOneShot(first);
    effects->PlayOneShot(second);
    // A single Stop ends both overlapping one-shots of the source.
    effects->Stop();
    EXPECT_EQ(audio().busyChannelCount(), 0);
}

TEST_F(AudioPlayback, SwitchingOffOrDestroyingASourceEndsItsSound) {
    const std::vector<std::pair<const char*, std::function<void(AudioSource*)>>> cases = {
        {"component disabled", [](AudioSource* s) { s->SetEnabled(false); }},
        {"object switched off", [](AudioSource* s) { s->gameObject()->SetActive(false); }},
        {"object destroyed", [](AudioSource* s) { GameObject::Destroy(s->gameObject()); }},
        {"component destroyed", [](AudioSource* s) { GameObject::Destroy(s); }},
    };
    for (const auto& [what, switchOff] : cases) {
        SCOPED_TRACE(what);
        // Each case needs a source of its own, since two of them destroy it.
        AudioSource* s = Source("Item");
        s->SetClip(bgm);
        s->SetLoop(true);
        s->Play();
        // The looping clip and the one-shot take a channel each, so both kinds of sound are
        // checked; neither could run out within the two frames.
        s->PlayOneShot(first);
        Step();
        ASSERT_EQ(audio().busyChannelCount(), 2);
        switchOff(s);
        // The sounds have one frame to end. Only the system's count is read afterwards, because
        // the source may no longer exist.
        Step();
        EXPECT_EQ(audio().busyChannelCount(), 0);
    }
}

TEST_F(AudioPlayback, PlayOnAwakeStartsTheClipWhenTheSourceIsSwitchedOn) {
    for (const bool playOnAwake : {true, false}) {
        SCOPED_TRACE(playOnAwake);
        GameObject* g = GameObject::Create("Radio");
        // The object is switched off before the component is added, so the clip and the flag are
        // in place by the time the source first wakes.
        g->SetActive(false);
        auto* s = g->AddComponent<AudioSource>();
        s->SetClip(bgm);
        s->SetPlayOnAwake(playOnAwake);
        Step();
        EXPECT_FALSE(s->isPlaying());
        g->SetActive(true);
        // Read without a step: the sound must start within the call that switches the object on.
        EXPECT_EQ(s->isPlaying(), playOnAwake);
        GameObject::DestroyImmediate(g);
    }
}

TEST_F(AudioPlayback, NothingPlaysWithoutAClipOrWhileSwitchedOff) {
    effects->Play();
    EXPECT_FALSE(effects->isPlaying());
    effects->SetClip(first);
    effects->SetEnabled(false);
    effects->Play();
    effects->PlayOneShot(second);
    EXPECT_FALSE(effects->isPlaying());
    EXPECT_EQ(audio().busyChannelCount(), 0);
    // One warning for each refused call: Play without a clip, then Play and PlayOneShot on the
    // disabled source.
    EXPECT_EQ(warnings.size(), 3u);
    EXPECT_TRUE(errors.empty());
}

// The frame's passes over the voices stop past the last busy channel: a sound on a high channel, after the
// ones below it ended, is still remixed every frame and still ends when its clip does, and one that starts
// on a low channel then is heard too.
TEST_F(AudioPlayback, ASoundOnAHighChannelIsMixedAndEndsAfterTheOnesBelowItEnded) {
    std::vector<AudioSource*> below;
    for (int i = 0; i < 3; ++i) {
        AudioSource* s = Source("Below" + std::to_string(i));
        // Ten seconds keep these three sounding until they are stopped by hand, so the effect
        // started next lands above them.
        s->SetClip(Clip("long", 10.0));
        s->Play();
        below.push_back(s);
    }
    effects->SetClip(first);
    effects->Play();
    Step();
    for (AudioSource* s : below)
        s->Stop();
    Step();
    ASSERT_EQ(audio().busyChannelCount(), 1);
    effects->SetVolume(0.5f);
    Step();
    EXPECT_FLOAT_EQ(device().channel(DeviceChannelPlaying("打开纸箱")).volume, 0.5f);
    music->SetClip(bgm);
    music->SetLoop(true);
    music->Play();
    // With the three single steps before it, this takes the effect to 33 frames, past its 30,
    // while the looping music goes on.
    StepSeconds(ClipSeconds);
    EXPECT_FALSE(effects->isPlaying()) << "the effect ended by itself";
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(audio().busyChannelCount(), 1);
    music->SetVolume(0.25f);
    Step();
    EXPECT_FLOAT_EQ(device().channel(DeviceChannelPlaying("超市bgm")).volume, 0.25f);
}

TEST_F(AudioPlayback, WithEveryChannelTakenTheOldestSoundThatEndsByItselfMakesWay) {
    const auto longClip = Clip("long", 10.0);
    music->SetClip(bgm);
    music->SetLoop(true);
    music->Play();
    std::vector<AudioSource*> effectSources;
    // Counting from 1 leaves room for the music, which already holds one channel, so the loop
    // fills exactly the rest.
    for (int i = 1; i < AudioSystem::DefaultChannels; ++i) {
        AudioSource* s = Source("Effect" + std::to_string(i));
        s->SetClip(longClip);
        s->Play();
        effectSources.push_back(s);
        // A frame between starts gives each effect a different age, which makes the oldest one
        // unambiguous.
        Step();
    }
    ASSERT_EQ(audio().busyChannelCount(), AudioSystem::DefaultChannels);

    AudioSource* latest = Source("Latest");
    latest->SetClip(longClip);
    latest->Play();
    EXPECT_EQ(audio().busyChannelCount(), AudioSystem::DefaultChannels);
    EXPECT_TRUE(latest->isPlaying());
    // The music is the oldest sound of all but loops, so it is passed over and the first effect
    // loses its channel.
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(effectSources.front()->isPlaying());
    EXPECT_TRUE(effectSources[1]->isPlaying());
}

TEST_F(AudioPlayback, WithEveryChannelLoopingTheOldestLoopMakesWay) {
    std::vector<AudioSource*> loops;
    // The bound is inclusive on purpose: it makes one loop more than there are channels. No frame
    // passes between the starts, so the order of the Play calls alone decides which is oldest.
    for (int i = 0; i <= AudioSystem::DefaultChannels; ++i) {
        AudioSource* s = Source("Loop" + std::to_string(i));
        s->SetClip(bgm);
        s->SetLoop(true);
        s->Play();
        loops.push_back(s);
    }
    EXPECT_EQ(audio().busyChannelCount(), AudioSystem::DefaultChannels);
    EXPECT_FALSE(loops[0]->isPlaying());
    EXPECT_TRUE(loops[1]->isPlaying());
    EXPECT_TRUE(loops.back()->isPlaying());
}

}  // namespace
}  // namespace mm
