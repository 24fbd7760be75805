#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// 16-bit PCM RIFF/WAVE reading and writing, enough for our own clips.
struct WavData {
    int rate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    std::vector<double> samples;  // first channel, in [-1, 1)
};

// Writes mono 16-bit PCM through a temporary file, so a failed run never leaves half a clip behind.
bool writeWav(const std::filesystem::path& path, const std::vector<double>& samples, int rate,
              std::string& error);

// Reads a PCM WAV file; walks the chunk list and refuses anything that is not 16-bit PCM.
std::optional<WavData> readWav(const std::filesystem::path& path, std::string& error);
