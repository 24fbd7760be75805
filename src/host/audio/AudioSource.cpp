/*
 * Keeps a source's settings and the ids of the voices it started, while the audio system does the
 * playing. Play holds one voice in main_, and PlayOneShot collects its voices in oneShots_.
 * ComputeMix turns the settings and a listener into a volume and pan; effectiveVolume and pan read
 * back the mix held with a voice. Code that controls or queries existing voices finds the system
 * through Running and copes with there being none.
 */
#include "host/audio/AudioSource.h"

#include <algorithm>

#include "host/Engine.h"
#include "host/GameObject.h"
#include "host/Log.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioListener.h"
#include "host/audio/AudioSystem.h"

namespace mm {

// Lets a source be stopped or queried when there is no engine or audio system.
AudioSystem* AudioSource::Running() {
    return Engine::Exists() ? Engine::Get().FindSystem<AudioSystem>() : nullptr;
}

// --- clip and settings ---

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    // The old voice is stopped before its id is dropped; afterwards nothing here could reach it.
    if (AudioSystem* audio = Running()) audio->StopVoice(main_);
    main_ = {};
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    // Only stored here; it takes effect through ComputeMix.
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (AudioSystem* audio = Running()) audio->SetVoiceLoop(main_, loop);
}

void AudioSource::SetPanStereo(float pan) {
    panStereo_ = std::clamp(pan, -1.0f, 1.0f);
}

void AudioSource::SetSpatialBlend(float blend) {
    spatialBlend_ = std::clamp(blend, 0.0f, 1.0f);
}

void AudioSource::SetMinDistance(float distance) {
    minDistance_ = std::max(distance, 0.0f);
    // With the default maximum of 500, a new minimum of 600 makes both 600.
    maxDistance_ = std::max(maxDistance_, minDistance_);
}

void AudioSource::SetMaxDistance(float distance) {
    maxDistance_ = std::max(distance, minDistance_);
}

// --- playback ---

void AudioSource::Play() {
    if (!clip_) {
        Log::Warning("audio: " + name() + " has no clip to play");
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("audio: " + name() + " cannot play while it is switched off");
        return;
    }
    AudioSystem& audio = AudioSystem::Get();
    audio.StopVoice(main_);
    main_ = audio.StartVoice(*this, clip_, loop_, 1.0f, false);
}

void AudioSource::Pause() {
    AudioSystem* audio = Running();
    if (!audio) return;
    audio->PauseVoice(main_, true);
    // The list may hold ids of voices that have ended, since only PlayOneShot prunes it.
    for (const AudioVoiceId& id : oneShots_)
        audio->PauseVoice(id, true);
}

void AudioSource::UnPause() {
    AudioSystem* audio = Running();
    if (!audio) return;
    audio->PauseVoice(main_, false);
    for (const AudioVoiceId& id : oneShots_)
        audio->PauseVoice(id, false);
}

void AudioSource::Stop() {
    if (AudioSystem* audio = Running()) {
        audio->StopVoice(main_);
        for (const AudioVoiceId& id : oneShots_)
            audio->StopVoice(id);
    }
    main_ = {};
    oneShots_.clear();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) {
        Log::Warning("audio: " + name() + " was given no clip to play once");
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("audio: " + name() + " cannot play while it is switched off");
        return;
    }
    AudioSystem& audio = AudioSystem::Get();
    // Dropping ended voices first keeps the list from growing with every sound played.
    PruneOneShots(audio);
    // volumeScale goes with this voice alone and leaves volume_ as it is. An invalid id is not
    // kept.
    const AudioVoiceId id = audio.StartVoice(*this, clip, false, volumeScale, true);
    if (id.valid()) oneShots_.push_back(id);
}

void AudioSource::PruneOneShots(AudioSystem& audio) {
    std::erase_if(oneShots_, [&audio](const AudioVoiceId& id) { return !audio.IsVoiceActive(id); });
}

bool AudioSource::isPlaying() const {
    const AudioSystem* audio = Running();
    if (!audio) return false;
    auto sounding = [audio](const AudioVoiceId& id) {
        return audio->IsVoiceActive(id) && !audio->IsVoicePaused(id);
    };
    return sounding(main_) || std::any_of(oneShots_.begin(), oneShots_.end(), sounding);
}

// Voices are asked one by one, so a one-shot started after Pause can make isPlaying and isPaused
// both true.
bool AudioSource::isPaused() const {
    const AudioSystem* audio = Running();
    if (!audio) return false;
    auto paused = [audio](const AudioVoiceId& id) { return audio->IsVoicePaused(id); };
    return paused(main_) || std::any_of(oneShots_.begin(), oneShots_.end(), paused);
}

double AudioSource::time() const {
    const AudioSystem* audio = Running();
    return audio ? audio->voice(main_).time : 0.0;
}

// --- what the mixer hears ---

AudioVoiceId AudioSource::AudibleVoice() const {
    const AudioSystem* audio = Running();
    if (!audio) return {};
    if (audio->IsVoiceActive(main_)) return main_;
    // Goes from the newest to the oldest, as PlayOneShot appends at the back.
    for (auto it = oneShots_.rbegin(); it != oneShots_.rend(); ++it)
        if (audio->IsVoiceActive(*it)) return *it;
    return {};
}

float AudioSource::effectiveVolume() const {
    const AudioSystem* audio = Running();
    return audio ? audio->voice(AudibleVoice()).mix.volume : 0.0f;
}

float AudioSource::pan() const {
    const AudioSystem* audio = Running();
    return audio ? audio->voice(AudibleVoice()).mix.pan : 0.0f;
}

// Blends a flat 2D share with a 3D share. Volume 0.8, blend 0.5 and a distance gain of 0.5 give
// 0.8 * (0.5 + 0.25) = 0.6; a stereo pan of -1 against a 3D pan of 1 then cancels to 0. The scale
// given to PlayOneShot is not part of this result.
AudioMix AudioSource::ComputeMix(const AudioListener* listener) const {
    float gain3d = 0.0f;
    float pan3d = 0.0f;
    if (listener && spatialBlend_ > 0.0f) {
        const Transform* ears = listener->transform();
        const glm::vec3 here = transform()->Position();
        const glm::vec3 earsAt = ears->Position();
        gain3d = DistanceGain(rolloff_, minDistance_, maxDistance_, glm::length(here - earsAt));
        pan3d = SpatialPan(earsAt, ears->Right(), here);
    }
    const float flat = 1.0f - spatialBlend_;
    AudioMix mix;
    mix.volume = std::clamp(volume_ * (flat + spatialBlend_ * gain3d), 0.0f, 1.0f);
    mix.pan = std::clamp(flat * panStereo_ + spatialBlend_ * pan3d, -1.0f, 1.0f);
    return mix;
}

// --- lifecycle ---

void AudioSource::OnEnable() {
    // Testing the clip first avoids Play's warning. OnDisable drops the voices, so enabling the
    // source again starts the clip from its beginning.
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace mm
