#pragma once
// What a sound file says about itself without decoding it: the length in seconds, the sample rate and the
// channel count. Reads RIFF WAVE (PCM, float, extensible, and compressed encodings that carry a "fact"
// chunk) and Ogg Vorbis. Lets runs without a sound device know how long every clip plays.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace mm {

struct AudioFileInfo {
    double duration = 0.0;  // seconds
    int sampleRate = 0;
    int channels = 0;

    // Reads the file's header; nullopt with the reason in error when the file is missing, unreadable or not
    // a sound file of a kind we know.
    static std::optional<AudioFileInfo> Read(const std::string& path, std::string& error);
    // The same on bytes already in memory (the whole file).
    static std::optional<AudioFileInfo> Parse(std::span<const std::uint8_t> bytes, std::string& error);
};

}  // namespace mm
