#pragma once
// The backend of runs without a sound device (headless runs, tests): no samples and no sound, but every
// channel keeps what a device would be doing — which clip, how far into it, looping, paused, volume and
// pan — and playback time moves on with the frames, so a clip runs out after its length.

#include <string>
#include <vector>

#include "host/audio/AudioBackend.h"

namespace mm {

class NullAudioBackend final : public AudioBackend {
public:
    // What one channel is doing.
    struct Channel {
        bool busy = false;
        bool paused = false;
        bool loop = false;
        std::string clipName;
        double duration = 0.0;
        double position = 0.0;  // seconds into the clip
        float volume = 0.0f;
        float pan = 0.0f;
        int starts = 0;  // how many sounds were started on this channel
    };

    explicit NullAudioBackend(int channels);

    const char* name() const override { return "null"; }
    bool hasDevice() const override { return false; }
    int channelCount() const override { return static_cast<int>(channels_.size()); }

    // Learns the clip's length from its file header; keeps no samples.
    bool LoadSamples(AudioClip& clip, std::string& error) override;

    bool Play(int channel, const AudioClip& clip, bool loop, float volume, float pan) override;
    void Stop(int channel) override;
    void Pause(int channel) override;
    void Resume(int channel) override;
    void SetMix(int channel, float volume, float pan) override;
    void SetLoop(int channel, bool loop, double remainingSeconds) override;
    bool IsBusy(int channel) const override;
    void Advance(double dt) override;

    // The state of a channel (a default one for numbers out of range).
    const Channel& channel(int index) const;

private:
    Channel* At(int index);

    std::vector<Channel> channels_;
};

}  // namespace mm
