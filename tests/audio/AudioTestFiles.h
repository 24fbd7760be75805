#pragma once
// Small sound files made on the spot: WAV files of any layout and minimal Ogg Vorbis streams (headers and
// page positions only), written into a temporary folder removed with the fixture.

#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace mm::test {

using Bytes = std::vector<std::uint8_t>;

inline void PutU16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
inline void PutU32(Bytes& b, std::uint32_t v) {
    PutU16(b, v & 0xFFFF);
    PutU16(b, v >> 16);
}
inline void PutU64(Bytes& b, std::uint64_t v) {
    PutU32(b, static_cast<std::uint32_t>(v));
    PutU32(b, static_cast<std::uint32_t>(v >> 32));
}
inline void PutTag(Bytes& b, const char* tag) {
    b.insert(b.end(), tag, tag + 4);
}

struct WavLayout {
    int sampleRate = 8000;
    int channels = 1;
    int bitsPerSample = 16;
    std::uint16_t formatTag = 1;  // 1 PCM, 3 float, 0xFFFE extensible, others compressed
    std::uint32_t frames = 0;
    std::optional<std::uint32_t> blockAlign;        // default: channels × bytes per sample
    std::optional<std::uint32_t> factFrames;        // writes a "fact" chunk
    std::optional<std::uint32_t> declaredDataSize;  // what the data chunk claims (default: its real size)
    int oddChunkBytes = -1;                         // >= 0: an odd-sized "LIST" chunk before the data
};

// A WAV file holding a quiet saw tone (the samples do not matter to the length).
inline Bytes MakeWav(const WavLayout& w) {
    const std::uint32_t blockAlign =
        w.blockAlign.value_or(static_cast<std::uint32_t>(w.channels * w.bitsPerSample / 8));
    const std::uint32_t dataBytes = w.frames * blockAlign;
    Bytes fmt;
    PutU16(fmt, w.formatTag);
    PutU16(fmt, static_cast<std::uint32_t>(w.channels));
    PutU32(fmt, static_cast<std::uint32_t>(w.sampleRate));
    PutU32(fmt, static_cast<std::uint32_t>(w.sampleRate) * blockAlign);
    PutU16(fmt, blockAlign);
    PutU16(fmt, static_cast<std::uint32_t>(w.bitsPerSample));
    if (w.formatTag == 0xFFFE) {
        PutU16(fmt, 22);  // extension size
        PutU16(fmt, static_cast<std::uint32_t>(w.bitsPerSample));
        PutU32(fmt, 0);  // channel mask
        PutU16(fmt, 1);  // sub-format: PCM, then the rest of the GUID
        const std::uint8_t guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                           0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        fmt.insert(fmt.end(), guidTail, guidTail + 14);
    }
    Bytes body;
    PutTag(body, "WAVE");
    PutTag(body, "fmt ");
    PutU32(body, static_cast<std::uint32_t>(fmt.size()));
    body.insert(body.end(), fmt.begin(), fmt.end());
    if (w.factFrames) {
        PutTag(body, "fact");
        PutU32(body, 4);
        PutU32(body, *w.factFrames);
    }
    if (w.oddChunkBytes >= 0) {
        PutTag(body, "LIST");
        PutU32(body, static_cast<std::uint32_t>(w.oddChunkBytes));
        body.insert(body.end(), static_cast<std::size_t>(w.oddChunkBytes), 'x');
        if (w.oddChunkBytes % 2) body.push_back(0);
    }
    PutTag(body, "data");
    PutU32(body, w.declaredDataSize.value_or(dataBytes));
    for (std::uint32_t i = 0; i < dataBytes; ++i)
        body.push_back(static_cast<std::uint8_t>((i * 7) & 0x3F));
    Bytes file;
    PutTag(file, "RIFF");
    PutU32(file, static_cast<std::uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// One Ogg page carrying a single packet (no checksum: the length reader does not verify it).
inline void PutOggPage(Bytes& b, std::uint32_t serial, std::uint32_t sequence, std::uint64_t granule,
                       const Bytes& packet) {
    PutTag(b, "OggS");
    b.push_back(0);  // version
    b.push_back(sequence == 0 ? 0x02 : 0x00);
    PutU64(b, granule);
    PutU32(b, serial);
    PutU32(b, sequence);
    PutU32(b, 0);  // checksum
    std::size_t left = packet.size();
    Bytes lacing;
    do {
        const std::size_t n = left >= 255 ? 255 : left;
        lacing.push_back(static_cast<std::uint8_t>(n));
        left -= n;
    } while (lacing.back() == 255);
    b.push_back(static_cast<std::uint8_t>(lacing.size()));
    b.insert(b.end(), lacing.begin(), lacing.end());
    b.insert(b.end(), packet.begin(), packet.end());
}

inline Bytes VorbisIdHeader(int channels, std::uint32_t rate) {
    Bytes p{0x01, 'v', 'o', 'r', 'b', 'i', 's'};
    PutU32(p, 0);  // version
    p.push_back(static_cast<std::uint8_t>(channels));
    PutU32(p, rate);
    PutU32(p, 0);
    PutU32(p, 128000);
    PutU32(p, 0);
    p.push_back(0xB8);  // block sizes
    p.push_back(0x01);  // framing
    return p;
}

// A Vorbis stream of the given number of samples: the identification page, a data page, and a final page
// with the sample count. otherStreamAfter appends a page of another stream with a larger position.
inline Bytes MakeOggVorbis(int channels, std::uint32_t rate, std::uint64_t samples,
                           bool otherStreamAfter = false) {
    constexpr std::uint32_t Serial = 0x1234;
    Bytes b;
    PutOggPage(b, Serial, 0, 0, VorbisIdHeader(channels, rate));
    PutOggPage(b, Serial, 1, ~std::uint64_t{0}, Bytes(300, 0x55));
    PutOggPage(b, Serial, 2, samples, Bytes(40, 0x66));
    if (otherStreamAfter) PutOggPage(b, Serial + 1, 0, samples * 10, Bytes(10, 0x77));
    return b;
}

// A fresh folder under the system temp folder, removed with its content.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "minimart-audio-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string File(const std::string& name) const { return (path_ / name).string(); }
    std::string Write(const std::string& name, const Bytes& bytes) const {
        const std::string path = File(name);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    // A 16-bit mono PCM WAV of the given length.
    std::string WriteWav(const std::string& name, double seconds, int sampleRate = 8000) const {
        WavLayout w;
        w.sampleRate = sampleRate;
        w.frames = static_cast<std::uint32_t>(std::lround(seconds * sampleRate));
        return Write(name, MakeWav(w));
    }

private:
    std::filesystem::path path_;
};

}  // namespace mm::test
