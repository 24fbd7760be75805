#pragma once
// The device side of the audio system: holds the samples of clips and plays them on numbered channels at a
// volume and pan. The audio system decides what plays where; a backend only carries it out.
// SdlAudioBackend plays through SDL2_mixer; NullAudioBackend keeps the same channel state without a device.

#include <string>

namespace mm {

class AudioClip;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual const char* name() const = 0;
    virtual bool hasDevice() const = 0;
    // Channels are numbered 0 .. channelCount() - 1.
    virtual int channelCount() const = 0;

    // --- clips ---
    // Reads the clip's file (clip.path()): fills its samples (when the backend keeps any) and its length.
    // False with the reason in error when the file cannot be used.
    virtual bool LoadSamples(AudioClip& clip, std::string& error) = 0;

    // --- channels ---
    // Starts the clip on the channel (cutting what played there) at the given volume (0..1) and pan
    // (-1 left .. 1 right). False when the device refused (logged by the caller).
    virtual bool Play(int channel, const AudioClip& clip, bool loop, float volume, float pan) = 0;
    virtual void Stop(int channel) = 0;
    virtual void Pause(int channel) = 0;
    virtual void Resume(int channel) = 0;
    virtual void SetMix(int channel, float volume, float pan) = 0;
    // Switches looping on a playing channel. Switching it off lets the current pass (remaining seconds)
    // finish; switching it on may let the device run out once, and the audio system restarts it.
    virtual void SetLoop(int channel, bool loop, double remainingSeconds) = 0;
    // False once the channel's sound has run out or was stopped (a paused sound is still busy).
    virtual bool IsBusy(int channel) const = 0;

    // --- time ---
    // Playback moved on by dt seconds (a real device moves by itself and ignores this).
    virtual void Advance(double dt) = 0;
};

}  // namespace mm
