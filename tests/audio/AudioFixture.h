#pragma once
// An engine with its audio system on the null backend, a folder of generated clips and the error lines
// logged during the test.

#include <memory>
#include <string>
#include <vector>

#include "audio/AudioTestFiles.h"
#include "host/GameObject.h"
#include "host/Log.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/audio/AudioSystem.h"
#include "host/audio/NullAudioBackend.h"
#include "support/EngineFixture.h"

namespace mm::test {

class AudioFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        logListener_ = Log::AddListener([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error) errors.emplace_back(text);
            if (level == LogLevel::Warning) warnings.emplace_back(text);
        });
    }
    void TearDown() override {
        Log::RemoveListener(logListener_);
        EngineFixture::TearDown();
    }

    AudioSystem& audio() { return AudioSystem::Get(); }
    const NullAudioBackend& device() { return dynamic_cast<const NullAudioBackend&>(audio().backend()); }

    // A generated clip of the given length, loaded through the audio system.
    std::shared_ptr<AudioClip> Clip(const std::string& name, double seconds) {
        return audio().LoadClip(files.WriteWav(name + ".wav", seconds));
    }
    // An object with a sound player, 2D unless told otherwise.
    AudioSource* Source(const std::string& name, GameObject* parent = nullptr) {
        return GameObject::Create(name, parent)->AddComponent<AudioSource>();
    }
    // The channel a source's sound plays on in the device, or -1.
    int DeviceChannelPlaying(const std::string& clipName) {
        for (int ch = 0; ch < device().channelCount(); ++ch)
            if (device().channel(ch).busy && device().channel(ch).clipName == clipName) return ch;
        return -1;
    }

    TempDir files;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;

private:
    int logListener_ = -1;
};

}  // namespace mm::test
