#pragma once
// A sound asset (a file under assets/Audio/...): the clip the audio system loaded from it, shared with
// every source that plays it.

#include <memory>
#include <string>

#include "host/assets/Asset.h"

namespace mm {

class AudioClip;

class AudioClipAsset final : public Asset {
public:
    static constexpr const char* TypeName = "AudioClipAsset";

    AudioClipAsset(std::string key, std::shared_ptr<AudioClip> clip);

    // Loads the clip through the running engine's audio system; nullptr, logged, when it cannot be used.
    static std::shared_ptr<AudioClipAsset> FromFile(std::string key, const std::string& path);

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Seconds of sound.
    double duration() const;

private:
    std::shared_ptr<AudioClip> clip_;
};

}  // namespace mm
