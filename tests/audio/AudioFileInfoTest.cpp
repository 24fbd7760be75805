/*
 * Feeds generated WAV and Ogg Vorbis bytes to AudioFileInfo and checks the length, sample rate and
 * channel count it reads from them. Parse works on bytes in memory and Read on a file; both return
 * an empty optional on failure and put the reason in the error string. The refused inputs are
 * mostly small changes to one good file, so each isolates a single fault.
 */
#include "host/audio/AudioFileInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/AudioTestFiles.h"

namespace mm {
namespace {

using test::Bytes;
using test::MakeOggVorbis;
using test::MakeWav;
using test::WavLayout;

constexpr double Tolerance = 1e-9;

struct WavCase {
    const char* what;
    WavLayout layout;
    double seconds;
    int rate;
    int channels;
};

TEST(AudioFileInfo, MeasuresWaveFilesOfEveryLayoutWeShip) {
    auto layout = [](int rate, int channels, int bits, std::uint16_t format, std::uint32_t frames) {
        WavLayout w;
        w.sampleRate = rate;
        w.channels = channels;
        w.bitsPerSample = bits;
        w.formatTag = format;
        w.frames = frames;
        return w;
    };
    // 2000 frames at 8000 a second give 0.25 seconds. RIFF pads a chunk of odd size with one byte,
    // so the reader must step over 6 bytes for these 5 to find the data chunk.
    WavLayout oddChunk = layout(8000, 1, 16, 1, 2000);
    oddChunk.oddChunkBytes = 5;
    WavLayout streamed = layout(8000, 1, 16, 1, 6000);
    // The declared size is far larger than the file, so the length has to come from the bytes
    // present: 6000 frames at 8000 a second, or 0.75 seconds.
    streamed.declaredDataSize = 0xFFFFFFFF;
    WavLayout adpcm = layout(8000, 1, 4, 2, 0);
    adpcm.blockAlign = 256;
    // Frames cannot be worked out from the bit depth of compressed data, so the length comes from
    // this count: 16000 / 8000 = 2.0 seconds.
    adpcm.factFrames = 16000;
    const std::vector<WavCase> cases = {
        {"8 kHz mono 16-bit PCM", layout(8000, 1, 16, 1, 4000), 0.5, 8000, 1},
        {"44.1 kHz stereo 16-bit PCM", layout(44100, 2, 16, 1, 22050), 0.5, 44100, 2},
        {"22.05 kHz mono 8-bit PCM", layout(22050, 1, 8, 1, 44100), 2.0, 22050, 1},
        {"48 kHz stereo float", layout(48000, 2, 32, 3, 12000), 0.25, 48000, 2},
        {"extensible 24-bit stereo", layout(16000, 2, 24, 0xFFFE, 8000), 0.5, 16000, 2},
        {"odd-sized chunk before the data", oddChunk, 0.25, 8000, 1},
        {"data size left at its maximum by a streaming writer", streamed, 0.75, 8000, 1},
        {"compressed with a sample count", adpcm, 2.0, 8000, 1},
    };
    for (const WavCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        const auto info = AudioFileInfo::Parse(MakeWav(c.layout), error);
        ASSERT_TRUE(info.has_value()) << error;
        EXPECT_NEAR(info->duration, c.seconds, Tolerance);
        EXPECT_EQ(info->sampleRate, c.rate);
        EXPECT_EQ(info->channels, c.channels);
    }
}

TEST(AudioFileInfo, MeasuresOggVorbisByItsLastPage) {
    std::string error;
    // The last argument is the final sample position, so 88200 / 44100 gives 2.0 seconds.
    auto info = AudioFileInfo::Parse(MakeOggVorbis(2, 44100, 88200), error);
    ASSERT_TRUE(info.has_value()) << error;
    EXPECT_NEAR(info->duration, 2.0, Tolerance);
    EXPECT_EQ(info->sampleRate, 44100);
    EXPECT_EQ(info->channels, 2);

    // A page of another stream at the end does not count.
    info = AudioFileInfo::Parse(MakeOggVorbis(1, 22050, 11025, true), error);
    ASSERT_TRUE(info.has_value()) << error;
    EXPECT_NEAR(info->duration, 0.5, Tolerance);
}

TEST(AudioFileInfo, RefusesWhatItCannotMeasure) {
    WavLayout good;
    good.frames = 100;
    const Bytes wav = MakeWav(good);
    auto cut = [](Bytes b, std::size_t size) {
        b.resize(size);
        return b;
    };
    // The bytes are taken by value, so each case alters its own copy and the good file stays
    // intact for the next.
    auto patched = [](Bytes b, std::size_t at, std::vector<std::uint8_t> with) {
        for (std::size_t i = 0; i < with.size(); ++i)
            b[at + i] = with[i];
        return b;
    };
    WavLayout noCount;
    noCount.formatTag = 2;
    noCount.bitsPerSample = 4;
    noCount.blockAlign = 256;
    noCount.frames = 4;
    Bytes noVorbis = MakeOggVorbis(1, 8000, 100);
    // An Ogg page header has 27 bytes, followed here by a one-entry segment table, so the first
    // packet starts at byte 28.
    noVorbis[28] = 0x03;  // first packet is not an identification header
    const Bytes ogg = MakeOggVorbis(1, 8000, 100);

    struct Case {
        const char* what;
        Bytes bytes;
        // A fragment the error text must contain, which proves the input was refused for the
        // intended reason and not by some earlier check.
        const char* reason;
    };
    // The offsets add up from the WAV layout: 12 bytes of RIFF header, 8 of chunk header, then 16
    // of format data. The sample rate sits 4 bytes into that data, at 24, and the block size 12
    // bytes in, at 32. A cut at 30 leaves 10 of the 16 format bytes; a cut at 36 ends right after
    // them.
    const std::vector<Case> cases = {
        {"empty file", {}, "empty"},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a WAV"},
        {"RIFF that is not WAVE", patched(wav, 8, {'A', 'V', 'I', ' '}), "not a WAV"},
        {"WAVE header only", cut(wav, 12), "no format chunk"},
        {"format chunk cut short", cut(wav, 12 + 8 + 10), "too short"},
        {"no data chunk", cut(wav, 12 + 8 + 16), "no data chunk"},
        {"no format chunk", patched(wav, 12, {'j', 'u', 'n', 'k'}), "no format chunk"},
        {"zero sample rate", patched(wav, 12 + 8 + 4, {0, 0, 0, 0}), "zero"},
        {"zero block size", patched(wav, 12 + 8 + 12, {0, 0}), "zero"},
        {"compressed without a sample count", MakeWav(noCount), "without a sample count"},
        {"Ogg cut inside the first page", cut(ogg, 20), "truncated"},
        {"Ogg without a Vorbis stream", noVorbis, "Vorbis"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(AudioFileInfo::Parse(c.bytes, error).has_value());
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(AudioFileInfo, ReadsFromDiskAndReportsAMissingFile) {
    test::TempDir dir;
    std::string error;
    const auto info = AudioFileInfo::Read(dir.WriteWav("tone.wav", 1.25), error);
    ASSERT_TRUE(info.has_value()) << error;
    EXPECT_NEAR(info->duration, 1.25, Tolerance);

    // The error string is reused from the successful read, so the exact match below also shows
    // that a failure replaces its content.
    EXPECT_FALSE(AudioFileInfo::Read(dir.File("absent.wav"), error).has_value());
    EXPECT_EQ(error, "cannot open the file");
}

}  // namespace
}  // namespace mm
