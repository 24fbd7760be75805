/*
 * Converts between sample vectors and 16-bit PCM WAV bytes. The writer assembles the header and
 * samples in memory with the put helpers, then writes that buffer to a sibling file and renames it
 * onto the target. The reader loads the whole file and walks its chunks with the get helpers,
 * which do no bounds checks, so each size is tested against the buffer before a field is read.
 * Both report failure through the return value and put the reason in the error string.
 */
#include "WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>

namespace {

constexpr int PcmFormat = 1;
constexpr int Bits = 16;
constexpr double FullScale = 32767.0;
constexpr std::size_t ChunkHeaderSize = 8;
constexpr std::size_t FmtMinSize = 16;

void putU16(std::vector<char>& out, std::uint16_t v) {
    // Low byte first, as RIFF requires, whatever the host's byte order: 44100 is 0xAC44 and goes
    // out as 44 AC.
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void putU32(std::vector<char>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

void putTag(std::vector<char>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

std::uint32_t getU32(const std::vector<unsigned char>& in, std::size_t at) {
    // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more shifted by
    // 24 would run into the sign bit.
    return static_cast<std::uint32_t>(in[at]) | static_cast<std::uint32_t>(in[at + 1]) << 8 |
           static_cast<std::uint32_t>(in[at + 2]) << 16 | static_cast<std::uint32_t>(in[at + 3]) << 24;
}

std::uint16_t getU16(const std::vector<unsigned char>& in, std::size_t at) {
    return static_cast<std::uint16_t>(in[at] | in[at + 1] << 8);
}

bool tagIs(const std::vector<unsigned char>& in, std::size_t at, const char* tag) {
    return std::equal(tag, tag + 4, in.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

bool writeWav(const std::filesystem::path& path, const std::vector<double>& samples, int rate,
              std::string& error) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<char> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36. Two-byte samples keep the data even, so no pad byte is needed.
    putU32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    putU32(out, FmtMinSize);
    putU16(out, PcmFormat);
    putU16(out, 1);  // mono
    putU32(out, static_cast<std::uint32_t>(rate));
    putU32(out, static_cast<std::uint32_t>(rate * 2));  // bytes per second
    putU16(out, 2);                                     // block align
    putU16(out, Bits);
    putTag(out, "data");
    putU32(out, dataBytes);
    for (const double s : samples) {
        const double clamped = std::clamp(s, -1.0, 1.0);
        // 1.0 becomes 32767 and -1.0 becomes -32767, so -32768 is never produced. Going through
        // int16_t first keeps the two's complement bits: -1 is stored as FF FF.
        putU16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clamped * FullScale))));
    }

    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        if (!file) {
            error = "cannot open " + temp.string() + " for writing";
            return false;
        }
        file.write(out.data(), static_cast<std::streamsize>(out.size()));
        if (!file) {
            error = "cannot write " + temp.string();
            return false;
        }
    }
    // The inner scope has closed the stream by now; Windows can refuse to rename a file that is
    // still open. An existing target is replaced.
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        error = "cannot rename " + temp.string() + ": " + ec.message();
        return false;
    }
    return true;
}

std::optional<WavData> readWav(const std::filesystem::path& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "missing";
        return std::nullopt;
    }
    const std::vector<unsigned char> in((std::istreambuf_iterator<char>(file)),
                                        std::istreambuf_iterator<char>());
    if (in.size() < 12 || !tagIs(in, 0, "RIFF") || !tagIs(in, 8, "WAVE")) {
        error = "not a RIFF/WAVE file";
        return std::nullopt;
    }

    WavData wav;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + ChunkHeaderSize <= in.size()) {
        const std::uint32_t size = getU32(in, at + 4);
        const std::size_t body = at + ChunkHeaderSize;
        // Written as a subtraction so that a huge size cannot wrap the sum; the loop condition
        // guarantees body is at most in.size().
        if (size > in.size() - body) {
            error = "chunk runs past the end of the file";
            return std::nullopt;
        }
        if (tagIs(in, at, "fmt ")) {
            if (size < FmtMinSize) {
                error = "short fmt chunk";
                return std::nullopt;
            }
            if (getU16(in, body) != PcmFormat) {
                error = "not PCM";
                return std::nullopt;
            }
            wav.channels = getU16(in, body + 2);
            wav.rate = static_cast<int>(getU32(in, body + 4));
            wav.bitsPerSample = getU16(in, body + 14);
            // Rejecting zero channels also keeps the frame size below from being a zero divisor,
            // and a rate too large for int turns negative and fails here.
            if (wav.bitsPerSample != Bits || wav.channels < 1 || wav.rate <= 0) {
                error = "unsupported format (want 16-bit PCM)";
                return std::nullopt;
            }
            haveFormat = true;
        } else if (tagIs(in, at, "data")) {
            if (!haveFormat) {
                error = "data chunk before fmt chunk";
                return std::nullopt;
            }
            const std::size_t frame = static_cast<std::size_t>(wav.channels) * 2;
            // Whole frames only; a trailing partial frame is dropped. In stereo a frame is 4
            // bytes, so 10 bytes of data give 2 samples, both from the first channel.
            const std::size_t frames = size / frame;
            wav.samples.reserve(frames);
            for (std::size_t f = 0; f < frames; ++f) {
                const auto raw = static_cast<std::int16_t>(getU16(in, body + f * frame));
                wav.samples.push_back(raw / 32768.0);
            }
            return wav;
        }
        // A 5-byte chunk moves on by 6. If the pad byte is absent at the end of the file, at lands
        // one past the end and the loop condition stops the walk.
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    error = haveFormat ? "no data chunk" : "no fmt chunk";
    return std::nullopt;
}
