#pragma once
// The audio service of the engine (Engine::Get().GetSystem<AudioSystem>()): loads and caches clips, gives
// sources channels to play on (stealing the oldest sound when all are taken), moves playback time on with
// the frames and mixes every playing source for the listener once per frame.
//
// It starts on the null backend, which keeps all the state a device would have without making a sound, so
// headless runs and tests never touch a device. OpenDevice() moves it onto SDL2_mixer (windowed runs);
// when no device opens it stays on the null backend.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/Object.h"
#include "host/System.h"
#include "host/audio/AudioBackend.h"
#include "host/audio/AudioSpatial.h"
#include "host/audio/AudioVoiceId.h"

namespace mm {

class AudioClip;
class AudioListener;
class AudioSource;

class AudioSystem final : public System {
public:
    static constexpr int DefaultChannels = 32;
    // Position among the engine's systems (after the tweens and navigation that move sources).
    static constexpr int SystemOrder = 50;

    // What one channel plays.
    struct VoiceState {
        bool busy = false;
        bool paused = false;
        bool loop = false;
        bool oneShot = false;
        std::shared_ptr<AudioClip> clip;
        AudioSource* source = nullptr;  // null once the source is gone
        double time = 0.0;              // seconds into the clip
        AudioMix mix;                   // as last sent to the backend
    };

    AudioSystem();
    explicit AudioSystem(int channels);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The running engine's audio system, created on first use.
    static AudioSystem& Get();

    // --- device ---
    // Opens the sound device through SDL2_mixer and moves everything onto it (clips are decoded, sounds
    // that play restart on it). False, with a warning, when there is no device; the null backend stays.
    bool OpenDevice();
    // Back to the null backend (sounds that play go on there).
    void CloseDevice();
    bool hasDevice() const { return backend_->hasDevice(); }
    const char* backendName() const { return backend_->name(); }
    AudioBackend& backend() { return *backend_; }

    // --- clips ---
    // The clip of a sound file (WAV; Ogg Vorbis too), loaded once and cached by path. Null, with an error
    // logged, when the file is missing or unreadable.
    std::shared_ptr<AudioClip> LoadClip(const std::string& path);
    std::size_t cachedClipCount() const { return clips_.size(); }

    // --- listener ---
    // The listener that hears (the most recently enabled), or null.
    AudioListener* listener() const;
    void AddListener(AudioListener* listener);
    void RemoveListener(AudioListener* listener);

    // --- channels ---
    int channelCount() const { return static_cast<int>(voices_.size()); }
    int busyChannelCount() const;
    VoiceState voice(int channel) const;
    VoiceState voice(AudioVoiceId id) const;

    // --- voices (used by AudioSource) ---
    // Starts the clip for the source on a free channel, or on the oldest sound's (non-looping sounds are
    // taken before looping ones). An invalid id when the backend refused.
    AudioVoiceId StartVoice(AudioSource& source, const std::shared_ptr<AudioClip>& clip, bool loop,
                            float volumeScale, bool oneShot);
    void StopVoice(AudioVoiceId id);
    void PauseVoice(AudioVoiceId id, bool paused);
    void SetVoiceLoop(AudioVoiceId id, bool loop);
    // True while the voice holds its channel (playing or paused).
    bool IsVoiceActive(AudioVoiceId id) const;
    bool IsVoicePaused(AudioVoiceId id) const;

    // --- frame ---
    // Moves playback time on and frees the channels whose sounds ran out.
    void PreUpdate() override;
    // Mixes every playing source for the listener's pose of this frame.
    void LateUpdate() override;

private:
    struct Voice {
        bool busy = false;
        bool paused = false;
        bool loop = false;
        bool oneShot = false;
        std::uint64_t serial = 0;
        Handle<AudioSource> source;
        std::shared_ptr<AudioClip> clip;
        float volumeScale = 1.0f;
        double elapsed = 0.0;
        AudioMix mix;
    };

    Voice* Find(AudioVoiceId id);
    const Voice* Find(AudioVoiceId id) const;
    int AllocateChannel();
    void Free(int channel);
    AudioMix MixFor(const Voice& voice) const;
    void SwitchBackend(std::unique_ptr<AudioBackend> next);

    std::unique_ptr<AudioBackend> backend_;
    std::vector<Voice> voices_;
    // No voice at or past this channel is busy (raised when one starts, lowered past free channels each
    // frame): the frame's passes over the voices stop there, so a quiet game walks none.
    std::size_t busyEnd_ = 0;
    std::size_t VoicesInUse() const { return std::min(busyEnd_, voices_.size()); }
    std::uint64_t nextSerial_ = 1;
    std::unordered_map<std::string, std::shared_ptr<AudioClip>> clips_;
    std::vector<Handle<AudioListener>> listeners_;
};

}  // namespace mm
