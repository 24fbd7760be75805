// Synthesises every sound clip the game uses and writes them under assets/Audio/.
//
//   soundgen <repository root>           write all clips
//   soundgen --check <repository root>   read them back and report duration, peak and RMS
//
// Everything is computed from seeded noise and fixed parameters, so a rerun gives identical files.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "Effects.h"
#include "Music.h"
#include "Voices.h"
#include "WavFile.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* MusicFolder = "assets/Audio/Music";
constexpr const char* EffectFolder = "assets/Audio/Effect";

// Check limits.
constexpr double SilentBelowDb = -20.0;  // a clip whose peak is under this is broken
constexpr double MaxPeakDb = -0.5;       // above this it is too hot or clipped
// About 65 steps of 16-bit: a sample of 65 passes and 66 fails.
constexpr double EdgeLimit = 0.002;      // first / last sample of an effect: no click
constexpr double SeamLimit = 0.02;       // music: last sample to first sample
constexpr double MinLoopSeconds = 30.0;
constexpr double MaxLoopSeconds = 60.0;
constexpr double MinClipSeconds = 0.02;
constexpr int DeviceRate = 44100;        // the game's sound device: every clip is written at its rate
// What a sample written at 1.0 reads back as, because the writer scales by 32767 and the reader
// divides by 32768. Both sides are exact in a double, so the >= test below is reliable.
constexpr double FullScaleSample = 32767.0 / 32768.0;

enum class Kind { Music, Effect };

struct ClipSpec {
    Kind kind;
    // The bytes of the name also seed the clip's noise, so renaming a clip changes its sound as
    // well as its file.
    const char* name;  // file name without ".wav", exactly as the game looks it up
    // A plain function pointer, so a maker can carry no state of its own; whatever varies must be
    // fixed at compile time or come from the Rng.
    Clip (*make)(Rng&);
};

// Binds speaker and reaction at compile time, which gives each pair its own function with the
// signature ClipSpec::make expects.
template <Speaker S, Reaction Re>
Clip reaction(Rng& rng) {
    return makeReaction(S, Re, rng);
}

// The one table behind both modes, so check looks for exactly the files generate writes. Names
// must be unique within a kind: a duplicate would overwrite the earlier clip's file. Built on the
// first call and kept for the whole run.
const std::vector<ClipSpec>& clips() {
    static const std::vector<ClipSpec> all{
        {Kind::Music, "超市bgm", makeShopMusic},
        {Kind::Effect, "打开纸箱", makeBoxOpen},
        {Kind::Effect, "拿起纸箱", makeBoxPickUp},
        {Kind::Effect, "纸箱落在地上", makeBoxLand},
        {Kind::Effect, "扔纸箱（与垃圾桶交互）", makeBoxIntoBin},
        {Kind::Effect, "扔垃圾（消耗体力扔垃圾）", makeRubbishThrow},
        {Kind::Effect, "扫描商品价格", makeScannerBeep},
        {Kind::Effect, "收银托盘打开（收取顾客纸钱时）", makeCashDrawer},
        {Kind::Effect, "结账时点击硬币", makeCoin},
        {Kind::Effect, "结账时点击纸币", makeBanknote},
        {Kind::Effect, "（找零钱少了）", makeChangeShort},
        {Kind::Effect, "（结账时金额正确）", makeAmountCorrect},
        {Kind::Effect, "点击pos机按钮声音", makeTerminalKey},
        {Kind::Effect, "输入错误（pos金额不对时）", makeTerminalError},
        {Kind::Effect, "点击价格滑块", makeSliderTick},
        {Kind::Effect, "点击开店_关店", makeSignFlip},
        {Kind::Effect, "顾客进店", makeDoorChime},
        {Kind::Effect, "购买订单到达", makeOrderArrived},
        {Kind::Effect, "日终总结（点击结束一天后）", makeDayFanfare},
        {Kind::Effect, "脚步声", makeFootstep},
        {Kind::Effect, "将纸箱里的商品上架到货柜上", makeShelfPlace},
        {Kind::Effect, "顾客催促结账（顾客等待结账，同时收银处没有服务员或玩家）", makeServiceBell},
        {Kind::Effect, "肯定-男（结账时金额正确）", reaction<Speaker::Male, Reaction::MmHm>},
        {Kind::Effect, "肯定-女（结账时金额正确）", reaction<Speaker::Female, Reaction::MmHm>},
        {Kind::Effect, "生气-男（找零钱少了）", reaction<Speaker::Male, Reaction::Huh>},
        {Kind::Effect, "生气-女（找零钱少了）", reaction<Speaker::Female, Reaction::Huh>},
        {Kind::Effect, "肯定-男", reaction<Speaker::Male, Reaction::Okay>},
        {Kind::Effect, "肯定-女", reaction<Speaker::Female, Reaction::Okay>},
        {Kind::Effect, "生气-男", reaction<Speaker::Male, Reaction::Hmph>},
        {Kind::Effect, "生气-女", reaction<Speaker::Female, Reaction::Hmph>},
    };
    return all;
}

// Each clip gets its own seed from its name, so adding or changing one clip leaves the others alone.
std::uint64_t seedOf(std::string_view name) {
    std::uint64_t hash = 0xCBF29CE484222325ull;  // FNV-1a
    for (const char c : name) {
        // Without the cast, a platform with signed char would sign-extend the non-ASCII bytes of
        // these names and arrive at different seeds.
        hash ^= static_cast<unsigned char>(c);
        // The product wraps modulo 2^64, which is well defined for unsigned types and part of the
        // hash.
        hash *= 0x100000001B3ull;
    }
    return hash;
}

fs::path pathOf(const fs::path& root, const ClipSpec& entry) {
    const fs::path folder = root / (entry.kind == Kind::Music ? MusicFolder : EffectFolder);
    // Handing the path char8_t text marks it as UTF-8; from plain char, Windows would decode it
    // with the active code page and garble the name. The name literals must therefore be compiled
    // as UTF-8.
    return folder / fs::path(std::u8string(reinterpret_cast<const char8_t*>(entry.name)) + u8".wav");
}

double toDb(double gain) {
    // Zero has no logarithm, so silence gets a floor that still prints as a number and falls below
    // every limit. A gain of 0.5 gives about -6.0.
    return gain > 0.0 ? 20.0 * std::log10(gain) : -999.0;
}

// A folder that cannot be created ends the run at once, while a clip that fails is counted and the
// rest are still made. Either way the exit code is 1.
int generate(const fs::path& root) {
    for (const char* folder : {MusicFolder, EffectFolder}) {
        std::error_code ec;
        fs::create_directories(root / folder, ec);
        if (ec) {
            std::fprintf(stderr, "soundgen: cannot create %s: %s\n", (root / folder).string().c_str(),
                         ec.message().c_str());
            return 1;
        }
    }
    int failures = 0;
    for (const ClipSpec& entry : clips()) {
        // A fresh generator for each clip: sharing one would make every clip depend on how many
        // numbers the earlier ones drew.
        Rng rng(seedOf(entry.name));
        const Clip clip = entry.make(rng);
        std::string error;
        // An empty clip is how a maker reports failure, as the music does when its score does not
        // add up; writing it would leave a valid but soundless file.
        if (clip.size() == 0) {
            std::fprintf(stderr, "soundgen: %s: nothing was rendered\n", entry.name);
            ++failures;
        } else if (!writeWav(pathOf(root, entry), clip.data, clip.rate, error)) {
            std::fprintf(stderr, "soundgen: %s: %s\n", entry.name, error.c_str());
            ++failures;
        }
    }
    std::printf("soundgen: wrote %zu clips, %d failed\n", clips().size() - failures, failures);
    return failures == 0 ? 0 : 1;
}

// Judges the files on disk rather than fresh renders, so the figures include 16-bit rounding and
// clamping. Problems are gathered per clip, so one run shows everything wrong with it.
int check(const fs::path& root) {
    int failures = 0;
    std::uintmax_t totalBytes = 0;
    std::printf("%-8s %7s %9s %9s  %s\n", "rate", "seconds", "peak dB", "RMS dB", "name");
    for (const ClipSpec& entry : clips()) {
        const fs::path path = pathOf(root, entry);
        std::string error;
        const auto wav = readWav(path, error);
        if (!wav) {
            std::printf("FAIL %s: %s\n", entry.name, error.c_str());
            ++failures;
            continue;
        }
        std::error_code ec;
        totalBytes += fs::file_size(path, ec);

        const std::vector<double>& s = wav->samples;
        double peak = 0.0;
        double energy = 0.0;
        std::size_t clipped = 0;
        for (const double v : s) {
            peak = std::max(peak, std::abs(v));
            energy += v * v;
            if (std::abs(v) >= FullScaleSample) ++clipped;
        }
        // readWav has already refused a rate of zero or less, so this division is sound.
        const double seconds = static_cast<double>(s.size()) / wav->rate;
        // A file with an empty data chunk reads successfully with no samples. The guard avoids
        // 0/0, and the clip is then reported as too short and silent.
        const double rms = s.empty() ? 0.0 : std::sqrt(energy / static_cast<double>(s.size()));
        std::printf("%-8d %7.3f %9.1f %9.1f  %s", wav->rate, seconds, toDb(peak), toDb(rms), entry.name);

        std::vector<std::string> problems;
        if (wav->channels != 1) problems.push_back("not mono");
        if (wav->rate != DeviceRate) problems.push_back("not at the device's 44100 Hz");
        if (seconds < MinClipSeconds) problems.push_back("too short");
        if (toDb(peak) < SilentBelowDb) problems.push_back("silent");
        if (toDb(peak) > MaxPeakDb || clipped > 0) problems.push_back("clipped or too hot");
        // An effect starts from and returns to silence, so a first or last sample away from zero
        // is heard as a jump. Music is exempt because its end runs into its own start.
        if (!s.empty() && entry.kind == Kind::Effect &&
            (std::abs(s.front()) > EdgeLimit || std::abs(s.back()) > EdgeLimit)) {
            problems.push_back("clicks at an edge");
        }
        if (!s.empty() && entry.kind == Kind::Music) {
            // On looping, the first sample follows the last, so their difference is the step heard
            // at the seam. The largest step inside is printed only for comparison: a seam of 0.01
            // means little in music that moves by 0.1 between samples. Only the seam itself is
            // held to a limit.
            const double seam = std::abs(s.back() - s.front());
            double largestStep = 0.0;
            for (std::size_t i = 1; i < s.size(); ++i)
                largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
            std::printf("  [loop seam %.4f, largest step inside %.4f]", seam, largestStep);
            if (seam > SeamLimit) problems.push_back("loop seam jumps");
            if (seconds < MinLoopSeconds || seconds > MaxLoopSeconds)
                problems.push_back("loop length out of range");
        }
        for (const std::string& p : problems)
            std::printf("  FAIL: %s", p.c_str());
        std::printf("\n");
        // Counts clips, not problems: one that is both too short and silent adds 1.
        failures += problems.empty() ? 0 : 1;
    }
    std::printf("total %.2f MB in %zu clips; %d failed\n",
                static_cast<double>(totalBytes) / (1024.0 * 1024.0), clips().size(), failures);
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    // The flag is recognised only as the first argument; after the root it makes the argument
    // count wrong and brings up the usage text.
    const bool checkOnly = !args.empty() && args.front() == "--check";
    const std::size_t rootIndex = checkOnly ? 1 : 0;
    if (args.size() != rootIndex + 1) {
        std::fprintf(stderr, "usage: soundgen [--check] <repository root>\n");
        // 2 marks a bad command line, keeping it apart from the 1 that means clips failed.
        return 2;
    }
    const fs::path root(args[rootIndex]);
    // generate creates missing folders, so without this test a mistyped root would quietly gain
    // its own assets tree.
    if (!fs::is_directory(root)) {
        std::fprintf(stderr, "soundgen: %s is not a directory\n", root.string().c_str());
        return 2;
    }
    return checkOnly ? check(root) : generate(root);
}
