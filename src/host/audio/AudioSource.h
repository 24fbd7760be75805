#pragma once
// A sound player on an object: one clip it plays (Play, Pause, UnPause, Stop), any number of overlapping
// one-shots (PlayOneShot), a volume, looping, and a spatial blend from 2D (0: heard the same everywhere,
// panned by panStereo) to 3D (1: faded by the distance to the listener between minDistance and
// maxDistance, panned by the listener's orientation). The game's music and effect players are two of these.

#include <memory>
#include <vector>

#include "host/Component.h"
#include "host/audio/AudioSpatial.h"
#include "host/audio/AudioVoiceId.h"

namespace mm {

class AudioClip;
class AudioListener;
class AudioSystem;

class AudioSource final : public Component {
public:
    static constexpr float DefaultMinDistance = 1.0f;
    static constexpr float DefaultMaxDistance = 500.0f;

    AudioSource() = default;

    // --- clip ---
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Giving the source another clip stops the sound it plays (one-shots go on).
    void SetClip(std::shared_ptr<AudioClip> clip);

    // --- settings ---
    float volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0..1
    bool loop() const { return loop_; }
    // Applies to the sound already playing as well.
    void SetLoop(bool loop);
    // Plays the clip whenever the source becomes enabled (added to an active object, or switched on).
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool value) { playOnAwake_ = value; }
    // Pan of the 2D share of the sound, -1 left .. 1 right.
    float panStereo() const { return panStereo_; }
    void SetPanStereo(float pan);
    // 0 = 2D, 1 = fully 3D; in between mixes the two.
    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend);
    float minDistance() const { return minDistance_; }
    // Raises the maximum distance when it would fall below the new minimum.
    void SetMinDistance(float distance);
    float maxDistance() const { return maxDistance_; }
    // Never below the minimum distance.
    void SetMaxDistance(float distance);
    AudioRolloffMode rolloffMode() const { return rolloff_; }
    void SetRolloffMode(AudioRolloffMode mode) { rolloff_ = mode; }

    // --- playback ---
    // Plays the clip from its beginning (restarting it when it already plays).
    void Play();
    // Holds the clip and the one-shots where they are; UnPause goes on from there.
    void Pause();
    void UnPause();
    // Ends the clip and the one-shots.
    void Stop();
    // Plays a clip once over whatever the source plays, at volume × volumeScale; leaves clip() alone.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    // True while the clip or a one-shot sounds (not while paused).
    bool isPlaying() const;
    bool isPaused() const;
    // Seconds into the clip (0 when it does not play).
    double time() const;

    // --- what the mixer hears ---
    // The volume the clip is mixed at after 3D attenuation (that of the newest one-shot when only one-shots
    // play); 0 when the source plays nothing.
    float effectiveVolume() const;
    // The pan the clip is mixed at, as effectiveVolume.
    float pan() const;
    // The volume and pan of this source's settings as the given listener (may be null) hears them now.
    // Without a listener the 3D share is silent.
    AudioMix ComputeMix(const AudioListener* listener) const;

    // --- lifecycle ---
    void OnEnable() override;
    void OnDisable() override;

private:
    // The running audio system, without creating one.
    static AudioSystem* Running();
    // The voice whose mix effectiveVolume and pan report.
    AudioVoiceId AudibleVoice() const;
    void PruneOneShots(AudioSystem& audio);

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = true;
    float panStereo_ = 0.0f;
    float spatialBlend_ = 0.0f;
    float minDistance_ = DefaultMinDistance;
    float maxDistance_ = DefaultMaxDistance;
    AudioRolloffMode rolloff_ = AudioRolloffMode::Logarithmic;

    AudioVoiceId main_;
    std::vector<AudioVoiceId> oneShots_;
};

}  // namespace mm
