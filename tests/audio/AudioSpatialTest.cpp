/*
 * Checks how distance, direction and the blend between 2D and 3D turn into the volume and pan of a
 * source. One looping source is moved around a listener, a frame is stepped so that the mix is
 * worked out again, and the result is read from the source and compared with the device channel.
 * Most tests run a table of positions with volumes or pans worked out by hand. The rest move,
 * remove or add listeners to see whose position counts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "audio/AudioFixture.h"
#include "host/audio/AudioListener.h"

namespace mm {
namespace {

// Tolerance for mixed values, which come out of float distance and angle arithmetic.
constexpr float Near = 1e-4f;

// A listener at the origin looking along +Z, and a fully 3D source playing a looping clip.
class AudioSpatial : public test::AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        ears = GameObject::Create("PlayerCamera");
        ears->AddComponent<AudioListener>();
        source = Source("Item");
        source->SetSpatialBlend(1.0f);
        // Looping keeps the clip sounding however many frames a test steps through its cases.
        source->SetLoop(true);
        source->SetClip(Clip("hum", 1.0));
        source->Play();
    }
    // Moves the source, lets a frame pass and answers what the mixer was given.
    AudioMix HeardAt(const glm::vec3& position) {
        // The position must be set before the step, as the mix is taken from where things stand
        // during the frame.
        source->transform()->SetPosition(position);
        Step();
        const int ch = DeviceChannelPlaying("hum");
        EXPECT_GE(ch, 0);
        EXPECT_FLOAT_EQ(device().channel(ch).volume, source->effectiveVolume());
        EXPECT_FLOAT_EQ(device().channel(ch).pan, source->pan());
        return {source->effectiveVolume(), source->pan()};
    }

    GameObject* ears = nullptr;
    AudioSource* source = nullptr;
};

// A distance from the listener and the volume expected there at full source volume.
struct FadeCase {
    float distance;
    float volume;
};

TEST_F(AudioSpatial, LinearRolloffFadesFromFullAtMinimumToSilentAtMaximum) {
    source->SetRolloffMode(AudioRolloffMode::Linear);
    source->SetMinDistance(2.0f);
    source->SetMaxDistance(10.0f);
    // Between the limits the volume is (maximum - distance) / (maximum - minimum): at 4 it is (10
    // - 4) / (10 - 2) = 0.75. Nearer than 2 it stays at 1, beyond 10 at 0.
    const std::vector<FadeCase> cases = {
        {0.0f, 1.0f}, {1.0f, 1.0f},  {2.0f, 1.0f},  {4.0f, 0.75f},
        {6.0f, 0.5f}, {8.0f, 0.25f}, {10.0f, 0.0f}, {25.0f, 0.0f},
    };
    for (const FadeCase& c : cases) {
        SCOPED_TRACE(c.distance);
        EXPECT_NEAR(HeardAt({0.0f, 0.0f, c.distance}).volume, c.volume, Near);
    }
}

TEST_F(AudioSpatial, LogarithmicRolloffFallsWithTheInverseDistanceUpToTheMaximum) {
    source->SetRolloffMode(AudioRolloffMode::Logarithmic);
    source->SetMinDistance(1.0f);
    source->SetMaxDistance(8.0f);
    // The volume is minimum / distance, so 1 / 4 = 0.25 at 4. Past the maximum it holds its last
    // value, 1 / 8 = 0.125, and does not drop to silence as the linear mode does.
    const std::vector<FadeCase> cases = {
        {0.5f, 1.0f}, {1.0f, 1.0f}, {2.0f, 0.5f}, {4.0f, 0.25f}, {8.0f, 0.125f}, {40.0f, 0.125f},
    };
    for (const FadeCase& c : cases) {
        SCOPED_TRACE(c.distance);
        EXPECT_NEAR(HeardAt({c.distance, 0.0f, 0.0f}).volume, c.volume, Near);
    }
}

TEST_F(AudioSpatial, VolumeAndSpatialBlendScaleTheFade) {
    source->SetRolloffMode(AudioRolloffMode::Linear);
    source->SetMinDistance(2.0f);
    source->SetMaxDistance(10.0f);
    struct Case {
        float volume;
        float blend;
        float distance;
        float heard;
    };
    // The heard volume is volume × ((1 - blend) + blend × fade). In the last row the fade at 6 is
    // 0.5, which gives 0.8 × (0.5 + 0.5 × 0.5) = 0.6.
    const std::vector<Case> cases = {
        {0.5f, 1.0f, 6.0f, 0.25f},   // volume times fade
        {1.0f, 0.0f, 100.0f, 1.0f},  // 2D: distance does not matter
        {1.0f, 0.5f, 10.0f, 0.5f},   // half 2D, half silent 3D
        {0.8f, 0.5f, 6.0f, 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.volume << " " << c.blend << " " << c.distance);
        source->SetVolume(c.volume);
        source->SetSpatialBlend(c.blend);
        EXPECT_NEAR(HeardAt({0.0f, 0.0f, c.distance}).volume, c.heard, Near);
    }
}

TEST_F(AudioSpatial, PanFollowsTheListenersOrientation) {
    struct Case {
        float listenerYaw;
        glm::vec3 source;
        float pan;
    };
    // A source at (2, 0, 2) lies 45 degrees to the right; the sideways part of its direction is 2
    // / √8, about 0.707.
    const float diagonal = std::sqrt(0.5f);
    // Pan is the part of the unit direction to the source that lies along the listener's right, so
    // straight ahead, behind and above all give 0. At yaw 90 the listener looks along +X and its
    // right is -Z, hence +1 for (0, 0, -3). A source at the listener's own position has no
    // direction and must give 0.
    const std::vector<Case> cases = {
        {0.0f, {3, 0, 0}, 1.0f},    {0.0f, {-3, 0, 0}, -1.0f},   {0.0f, {0, 0, 5}, 0.0f},
        {0.0f, {0, 0, -5}, 0.0f},   {0.0f, {2, 0, 2}, diagonal}, {0.0f, {0, 4, 0}, 0.0f},
        {180.0f, {3, 0, 0}, -1.0f}, {180.0f, {-3, 0, 0}, 1.0f},  {90.0f, {0, 0, -3}, 1.0f},
        {90.0f, {0, 0, 3}, -1.0f},  {-90.0f, {0, 0, 3}, 1.0f},   {0.0f, {0, 0, 0}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "yaw " << c.listenerYaw << " source " << c.source.x << ","
                                        << c.source.y << "," << c.source.z);
        ears->transform()->SetEulerAngles({0.0f, c.listenerYaw, 0.0f});
        EXPECT_NEAR(HeardAt(c.source).pan, c.pan, Near);
    }
}

TEST_F(AudioSpatial, TurningOrMovingTheListenerRemixesTheSourceEachFrame) {
    const glm::vec3 right{3.0f, 0.0f, 0.0f};
    EXPECT_GT(HeardAt(right).pan, 0.9f);
    // Only the listener changes from here on; the source stays put, so a mix refreshed only when
    // the source moves would fail.
    ears->transform()->SetEulerAngles({0.0f, 180.0f, 0.0f});
    Step();
    EXPECT_LT(source->pan(), -0.9f);

    source->SetRolloffMode(AudioRolloffMode::Linear);
    source->SetMaxDistance(10.0f);
    const float before = HeardAt(right).volume;
    // The distance grows from 3 to 8, still within the maximum of 10.
    ears->transform()->SetPosition({-5.0f, 0.0f, 0.0f});
    Step();
    EXPECT_LT(source->effectiveVolume(), before);
    // This puts the listener right on the source, where the fade is at its full 1.
    ears->transform()->SetPosition({3.0f, 0.0f, 0.0f});
    Step();
    EXPECT_FLOAT_EQ(source->effectiveVolume(), 1.0f);
}

TEST_F(AudioSpatial, WithoutAListenerOnlyThe2DShareIsHeard) {
    // Removed at once, so that the first case already runs without a listener.
    GameObject::DestroyImmediate(ears);
    ears = nullptr;
    // The expected volume is 1 - blend: the 3D share is silent even for a source half a unit from
    // the origin.
    const std::vector<std::pair<float, float>> blendToVolume = {{1.0f, 0.0f}, {0.5f, 0.5f}, {0.0f, 1.0f}};
    for (const auto& [blend, volume] : blendToVolume) {
        SCOPED_TRACE(blend);
        source->SetSpatialBlend(blend);
        EXPECT_NEAR(HeardAt({0.0f, 0.0f, 0.5f}).volume, volume, Near);
    }
}

TEST_F(AudioSpatial, TheNewestEnabledListenerHears) {
    GameObject* checkoutCamera = GameObject::Create("CheckoutCamera");
    checkoutCamera->transform()->SetPosition({20.0f, 0.0f, 0.0f});
    auto* second = checkoutCamera->AddComponent<AudioListener>();
    // The new listener takes over as soon as it is added, with no frame in between.
    EXPECT_EQ(audio().listener(), second);
    EXPECT_EQ(warnings.size(), 1u);
    source->SetRolloffMode(AudioRolloffMode::Linear);
    source->SetMaxDistance(10.0f);
    // The source is at the first listener's position but 20 units from the second, beyond the
    // maximum of 10, so silence proves which one hears.
    EXPECT_FLOAT_EQ(HeardAt({0.0f, 0.0f, 0.0f}).volume, 0.0f);

    checkoutCamera->SetActive(false);
    // Switching the newer listener off hands hearing back to the older one, again without a step.
    EXPECT_EQ(audio().listener(), ears->GetComponent<AudioListener>());
    EXPECT_FLOAT_EQ(HeardAt({0.0f, 0.0f, 0.0f}).volume, 1.0f);
}

}  // namespace
}  // namespace mm
