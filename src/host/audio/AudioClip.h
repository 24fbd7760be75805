#pragma once
// A sound loaded once from a file: its name (the file name without extension), its path, its length and
// the decoded samples of the backend that plays it. Shared by every source that plays it
// (std::shared_ptr<AudioClip>); AudioSystem::LoadClip makes and caches them by path.

#include <memory>
#include <string>

namespace mm {

class AudioClip {
public:
    AudioClip(std::string name, std::string path, double duration);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    // Seconds of sound.
    double duration() const { return duration_; }

    // The samples as the current backend decoded them (empty without a sound device). Opaque outside the
    // backend that filled them.
    const std::shared_ptr<void>& samples() const { return samples_; }
    bool hasSamples() const { return samples_ != nullptr; }

    // --- filled by the backend that loads the clip ---
    void SetSamples(std::shared_ptr<void> samples) { samples_ = std::move(samples); }
    void SetDuration(double seconds) { duration_ = seconds < 0.0 ? 0.0 : seconds; }

private:
    std::string name_;
    std::string path_;
    double duration_ = 0.0;
    std::shared_ptr<void> samples_;
};

}  // namespace mm
