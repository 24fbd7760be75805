/*
 * Pairs an asset key with a clip loaded by the audio system, and makes no asset when that load
 * fails.
 */
#include "host/assets/AudioClipAsset.h"

#include "host/audio/AudioClip.h"
#include "host/audio/AudioSystem.h"

namespace mm {

AudioClipAsset::AudioClipAsset(std::string key, std::shared_ptr<AudioClip> clip)
    : Asset(std::move(key)), clip_(std::move(clip)) {}

std::shared_ptr<AudioClipAsset> AudioClipAsset::FromFile(std::string key, const std::string& path) {
    // The audio system logs why a file cannot be used.
    std::shared_ptr<AudioClip> clip = AudioSystem::Get().LoadClip(path);
    if (!clip) return nullptr;
    return std::make_shared<AudioClipAsset>(std::move(key), std::move(clip));
}

double AudioClipAsset::duration() const {
    // An asset constructed directly with a null clip has a length of 0 seconds.
    return clip_ ? clip_->duration() : 0.0;
}

}  // namespace mm
