#pragma once
// The backend of windowed runs: plays clips through SDL2_mixer on its sound channels (chunks decoded once
// at load, one mixer channel per audio-system channel). One device is open at a time.

#include <string>
#include <vector>

#include "host/audio/AudioBackend.h"

namespace mm {

class SdlAudioBackend final : public AudioBackend {
public:
    SdlAudioBackend() = default;
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    // Opens the default sound device with the given number of mixer channels. False with the reason in
    // error when there is no device (or another one is already open).
    bool Open(int channels, std::string& error);
    // Stops every channel and closes the device. Chunks still held by clips are freed safely afterwards.
    void Close();

    const char* name() const override { return "SDL2_mixer"; }
    bool hasDevice() const override { return open_; }
    int channelCount() const override { return static_cast<int>(mix_.size()); }

    // Decodes the whole file into a mixer chunk in the device's format.
    bool LoadSamples(AudioClip& clip, std::string& error) override;

    bool Play(int channel, const AudioClip& clip, bool loop, float volume, float pan) override;
    void Stop(int channel) override;
    void Pause(int channel) override;
    void Resume(int channel) override;
    void SetMix(int channel, float volume, float pan) override;
    void SetLoop(int channel, bool loop, double remainingSeconds) override;
    bool IsBusy(int channel) const override;
    // A new frame: the sounds started in the last one have been heard.
    void Advance(double dt) override;

private:
    // The volume and panning last given to a mixer channel, so unchanged values are not sent again.
    struct Applied {
        int volume = -1;
        int left = -1;
        int right = -1;
        bool startedThisFrame = false;
    };

    bool Valid(int channel) const { return open_ && channel >= 0 && channel < channelCount(); }
    void Apply(int channel, float volume, float pan);

    bool open_ = false;
    bool subsystemStarted_ = false;
    int frequency_ = 0;
    int bytesPerFrame_ = 0;
    std::vector<Applied> mix_;
};

}  // namespace mm
