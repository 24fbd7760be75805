/*
 * Works out a sound's length, sample rate and channel count from its container, without decoding.
 * Read loads the whole file into memory and hands it to Parse, which picks ParseWave or ParseOgg
 * by the leading tags. Either way the duration is a sample count per channel divided by the rate.
 * Failures give nullopt with the reason in error, and nothing is logged here.
 */
#include "host/audio/AudioFileInfo.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace mm {
namespace {

constexpr std::uint16_t WaveFormatPcm = 0x0001;
constexpr std::uint16_t WaveFormatFloat = 0x0003;
constexpr std::uint16_t WaveFormatExtensible = 0xFFFE;
constexpr std::size_t RiffHeaderBytes = 12;
constexpr std::size_t ChunkHeaderBytes = 8;
constexpr std::size_t FmtMinBytes = 16;
constexpr std::size_t FmtExtensibleBytes = 26;  // up to and including the sub-format's first two bytes
constexpr std::size_t FmtSubFormatOffset = 24;

constexpr std::size_t OggPageHeaderBytes = 27;
constexpr std::size_t OggGranuleOffset = 6;
constexpr std::size_t OggSerialOffset = 14;
constexpr std::size_t OggSegmentCountOffset = 26;
constexpr std::size_t VorbisIdHeaderBytes = 16;  // type, "vorbis", version, channels, rate
// All 64 bits set marks an Ogg page on which no packet ends, so it has no position.
constexpr std::uint64_t OggNoGranule = ~std::uint64_t{0};
// Files larger than this are not sound clips we would ship; refuse rather than read them whole.
constexpr std::uintmax_t MaxFileBytes = 512ull * 1024 * 1024;

// Builds little-endian values byte by byte, so neither alignment nor the host's byte order
// matters: 0x44, 0xAC gives 0xAC44, which is 44100.
std::uint16_t U16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint64_t U64(const std::uint8_t* p) {
    return static_cast<std::uint64_t>(U32(p)) | (static_cast<std::uint64_t>(U32(p + 4)) << 32);
}
bool Tag(const std::uint8_t* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}

// Walks the chunks and stops at the data chunk, so the format chunk and any fact chunk have to
// come before it. Unknown chunks are skipped by their declared size.
std::optional<AudioFileInfo> ParseWave(std::span<const std::uint8_t> b, std::string& error) {
    bool haveFmt = false;
    std::uint16_t format = 0;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t blockAlign = 0;
    std::optional<std::uint32_t> factFrames;
    std::optional<std::uint64_t> dataBytes;

    std::size_t pos = RiffHeaderBytes;
    while (pos + ChunkHeaderBytes <= b.size() && !dataBytes) {
        const std::uint8_t* chunk = b.data() + pos;
        // Held in 64 bits so that adding a size near the 32-bit limit to an offset cannot wrap.
        const std::uint64_t declared = U32(chunk + 4);
        const std::size_t body = pos + ChunkHeaderBytes;
        const std::uint64_t available = b.size() - body;
        if (Tag(chunk, "fmt ")) {
            if (declared < FmtMinBytes || available < FmtMinBytes) {
                error = "WAV format chunk is too short";
                return std::nullopt;
            }
            const std::uint8_t* f = b.data() + body;
            format = U16(f);
            channels = U16(f + 2);
            rate = U32(f + 4);
            blockAlign = U16(f + 12);
            // The extensible format keeps the real encoding in the first two bytes of its
            // sub-format. When they are not there, format stays 0xFFFE and the length needs a fact
            // chunk.
            if (format == WaveFormatExtensible && declared >= FmtExtensibleBytes &&
                available >= FmtExtensibleBytes)
                format = U16(f + FmtSubFormatOffset);
            haveFmt = true;
        } else if (Tag(chunk, "fact") && declared >= 4 && available >= 4) {
            factFrames = U32(b.data() + body);
        } else if (Tag(chunk, "data")) {
            // Writers that stream leave the size at its maximum; what the file holds is what plays.
            dataBytes = declared < available ? declared : available;
            break;
        }
        // Chunks are padded to an even length.
        const std::uint64_t next = body + declared + (declared & 1u);
        // With body at 20 and a declared size of 5, the next chunk starts at 26. A chunk reaching
        // past the end stops the walk, and the checks below report what was not found.
        if (next > b.size()) break;
        pos = static_cast<std::size_t>(next);
    }
    if (!haveFmt) {
        error = "WAV file has no format chunk";
        return std::nullopt;
    }
    if (!dataBytes) {
        error = "WAV file has no data chunk";
        return std::nullopt;
    }
    if (channels == 0 || rate == 0 || blockAlign == 0) {
        error = "WAV format chunk has zero channels, rate or block size";
        return std::nullopt;
    }
    std::uint64_t frames = 0;
    // Uncompressed blocks hold one sample per channel: 176400 bytes in blocks of 4 are 44100
    // frames, 1 second at 44100 Hz. A partial last block is dropped. For other encodings the count
    // has to come from the fact chunk.
    if (format == WaveFormatPcm || format == WaveFormatFloat) {
        frames = *dataBytes / blockAlign;
    } else if (factFrames) {
        frames = *factFrames;
    } else {
        error = "WAV encoding " + std::to_string(format) + " without a sample count";
        return std::nullopt;
    }
    AudioFileInfo info;
    info.sampleRate = static_cast<int>(rate);
    info.channels = channels;
    info.duration = static_cast<double>(frames) / static_cast<double>(rate);
    return info;
}

// An Ogg page header at pos, or false when there is none (or it runs past the end).
bool OggPageAt(std::span<const std::uint8_t> b, std::size_t pos) {
    return pos + OggPageHeaderBytes <= b.size() && Tag(b.data() + pos, "OggS");
}

// Takes the channels and rate from the Vorbis header in the first page, then searches for the
// length from the end of the file.
std::optional<AudioFileInfo> ParseOgg(std::span<const std::uint8_t> b, std::string& error) {
    if (!OggPageAt(b, 0)) {
        error = "Ogg file is truncated";
        return std::nullopt;
    }
    const std::uint32_t serial = U32(b.data() + OggSerialOffset);
    // The page header is followed by one size byte per segment, so the first packet starts at 27
    // plus that count: 28 for one segment.
    const std::size_t segments = b[OggSegmentCountOffset];
    const std::size_t packet = OggPageHeaderBytes + segments;
    if (packet + VorbisIdHeaderBytes > b.size() || b[packet] != 1 ||
        std::memcmp(b.data() + packet + 1, "vorbis", 6) != 0) {
        error = "Ogg file does not start with a Vorbis stream";
        return std::nullopt;
    }
    const int channels = b[packet + 11];
    const std::uint32_t rate = U32(b.data() + packet + 12);
    if (channels == 0 || rate == 0) {
        error = "Vorbis header has zero channels or rate";
        return std::nullopt;
    }
    // The last page of the stream carries the position of its final sample.
    std::uint64_t lastGranule = OggNoGranule;
    // Starts at the last offset where a page header still fits and steps back one byte at a time.
    // pos is unsigned, so zero is tested inside the loop, before the decrement could wrap.
    for (std::size_t pos = b.size() >= OggPageHeaderBytes ? b.size() - OggPageHeaderBytes : 0;; --pos) {
        // The serial must match the first page's, which passes over pages of other streams.
        if (OggPageAt(b, pos) && U32(b.data() + pos + OggSerialOffset) == serial) {
            const std::uint64_t granule = U64(b.data() + pos + OggGranuleOffset);
            if (granule != OggNoGranule) {
                lastGranule = granule;
                break;
            }
        }
        if (pos == 0) break;
    }
    if (lastGranule == OggNoGranule) {
        error = "Ogg stream has no page with a sample position";
        return std::nullopt;
    }
    AudioFileInfo info;
    info.sampleRate = static_cast<int>(rate);
    info.channels = channels;
    // Vorbis positions count samples per channel: 96000 at 48000 Hz is 2 seconds.
    info.duration = static_cast<double>(lastGranule) / static_cast<double>(rate);
    return info;
}

}  // namespace

std::optional<AudioFileInfo> AudioFileInfo::Parse(std::span<const std::uint8_t> bytes, std::string& error) {
    if (bytes.size() >= RiffHeaderBytes && Tag(bytes.data(), "RIFF") && Tag(bytes.data() + 8, "WAVE"))
        return ParseWave(bytes, error);
    if (bytes.size() >= 4 && Tag(bytes.data(), "OggS")) return ParseOgg(bytes, error);
    error = bytes.empty() ? "file is empty" : "not a WAV or Ogg Vorbis file";
    return std::nullopt;
}

std::optional<AudioFileInfo> AudioFileInfo::Read(const std::string& path, std::string& error) {
    // Opening at the end makes tellg give the file size; seekg(0) then goes back for the read.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        error = "cannot open the file";
        return std::nullopt;
    }
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<std::uintmax_t>(size) > MaxFileBytes) {
        error = "file size is out of range";
        return std::nullopt;
    }
    in.seekg(0);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // An empty file skips the read and gets its error from Parse.
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        error = "cannot read the file";
        return std::nullopt;
    }
    return Parse(bytes, error);
}

}  // namespace mm
