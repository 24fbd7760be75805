// The command line as a newcomer tries it: every refused option stops before anything runs, with a clear
// message and its exit code; an unusable data folder stops the game instead of playing on in memory.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// exitCode stays -1 when no pipe could be opened or a signal ended the command; output holds both
// output streams together.
struct Result {
    int exitCode = -1;
    std::string output;
};

// Wraps a text so the shell passes it on as one word. Between single quotes nothing is special but
// the quote itself, so it is closed, escaped and reopened: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

Result RunGame(const std::string& args) {
    // args goes to the shell as it stands, so paths in it need Quote. 2>&1 folds the error stream
    // in, so a message is found whichever stream it uses.
    const std::string command = "MINIMART_QUIET=1 " + Quote(MINIMART_APP_PATH) + " " + args + " 2>&1";
    Result r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 512> buffer{};
    // Reads to the end before pclose, as a game still writing to a closed pipe would be cut off.
    // Lines longer than 511 characters arrive in pieces and are joined.
    while (std::fgets(buffer.data(), buffer.size(), pipe))
        r.output += buffer.data();
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side out of each other's folder;
        // removing it first clears what an aborted run with the same id left.
        dir = fs::temp_directory_path() / ("minimart-cli-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Already quoted, so it fits a command line and not a file call. The folder isn't made here,
    // which lets a test check whether the game made it.
    std::string Data(const std::string& name = "data") const { return Quote((dir / name).string()); }
    fs::path dir;
};

TEST_F(CommandLine, RefusesWhatCannotBeDoneBeforeAnythingRuns) {
    struct Case {
        std::string args;
        const char* says;
    };
    std::ofstream(dir / "afile") << "x";
    // Exit code 2 marks a refused command line, against 1 for an unusable data folder. The number
    // cases sit at the borders: 9223372036854775808 is one above the largest signed 64-bit value,
    // 18446744073709551616 one above the largest unsigned one.
    const Case cases[] = {
        {"--headless --frames 18446744073709551616",
         "--frames needs a whole number from 0 to 9223372036854775807"},
        {"--headless --frames 9223372036854775808", "--frames needs a whole number"},
        {"--headless --frames -1", "--frames needs a whole number"},
        {"--headless --frames 12x", "--frames needs a whole number"},
        {"--headless --seed -5", "--seed needs a whole number from 0 to 18446744073709551615"},
        {"--headless --seed 18446744073709551616", "--seed needs a whole number"},
        {"--headless --screenshot /tmp/x.png", "--screenshot needs the window"},
        {"--screenshot /tmp/x.png --at-frame 20 --frames 10", "--at-frame 20 lies beyond --frames 10"},
        {"--at-frame 3", "--at-frame goes with --screenshot"},
        {"--at-frame 0 --screenshot /tmp/x.png", "--at-frame needs a whole number of at least 1"},
        {"--headless --window 720x1280", "--window needs the window"},
        {"--window 100x100", "each side from 320 to 8192"},
        {"--window 1280*720", "--window needs WIDTHxHEIGHT"},
        {"--headless --fullscreen", "--fullscreen needs the window"},
        {"--headless --script " + Quote((dir / "none.mmscript").string()), "cannot read the script"},
        {"--headless --frames", "--frames needs a value"},
        {"--bogus", "unknown option --bogus"},
    };
    for (const Case& c : cases) {
        const Result r = RunGame("--data-dir " + Data() + " " + c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
        // A finished run prints a line such as "ran 0 frames headless", so the missing word shows
        // that no run was completed.
        EXPECT_EQ(r.output.find("ran "), std::string::npos) << c.args << ": nothing may run";
    }
    EXPECT_FALSE(fs::exists(dir / "data")) << "a refused command line touches no data folder";
}

TEST_F(CommandLine, AnUnusableDataFolderStopsTheGameInsteadOfPlayingInMemory) {
    std::ofstream(dir / "afile") << "x";
    struct Case {
        std::string folder;
        const char* says;
    };
    // A file in the folder's place, a path below a file, a folder that exists but takes no new
    // files, and an empty name; the quotes in the last one keep the shell from dropping the empty
    // argument.
    const Case cases[] = {
        {Quote((dir / "afile").string()), "it is not a folder"},
        {Quote((dir / "afile" / "below").string()), "it cannot be made"},
        {"/proc/self", "files cannot be written in it"},
        {"''", "an empty folder name"},
    };
    for (const Case& c : cases) {
        const Result r = RunGame("--headless --frames 1 --data-dir " + c.folder);
        EXPECT_EQ(r.exitCode, 1) << c.folder << "\n" << r.output;
        EXPECT_NE(r.output.find("cannot keep the game in the data folder"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.folder << "\n" << r.output;
        EXPECT_EQ(r.output.find("ran "), std::string::npos) << c.folder;
    }
    // A folder that does not exist yet is made.
    const Result made = RunGame("--headless --frames 1 --seed 3 --data-dir " + Data("new/deeper"));
    EXPECT_EQ(made.exitCode, 0) << made.output;
    EXPECT_TRUE(fs::exists(dir / "new" / "deeper" / "prefs.sqlite"));
}

TEST_F(CommandLine, ARunWithoutSeedPrintsTheOneItUsedAndASeedReplays) {
    const Result first = RunGame("--headless --frames 2 --data-dir " + Data());
    EXPECT_EQ(first.exitCode, 0) << first.output;
    const std::size_t at = first.output.find("minimart: seed ");
    ASSERT_NE(at, std::string::npos) << first.output;
    EXPECT_NE(first.output.find("(replay with --seed "), std::string::npos);
    const Result seeded = RunGame("--headless --frames 2 --seed 42 --data-dir " + Data());
    EXPECT_EQ(seeded.exitCode, 0) << seeded.output;
    EXPECT_EQ(seeded.output.find("minimart: seed "), std::string::npos) << "a given seed needs no reminder";
    const Result frames = RunGame("--headless --frames 0 --seed 1 --data-dir " + Data());
    // 0 is a valid count: the game starts, runs no frame and still reports.
    EXPECT_NE(frames.output.find("ran 0 frames headless"), std::string::npos) << frames.output;
}

TEST_F(CommandLine, TheHelpNamesTheDefaultsAndEveryEnvironmentVariable) {
    const Result help = RunGame("--help");
    EXPECT_EQ(help.exitCode, 0);
    // The list is kept by hand: a new option or variable is checked only once its name is added
    // here.
    for (const char* text :
         {"600 frames", "--script FILE", "--window WxH", "--fullscreen", "--data-dir DIR", "XDG_DATA_HOME",
          "LANG", "MINIMART_ASSETS", "MINIMART_FONT", "MINIMART_GL", "MINIMART_MSAA", "MINIMART_QUIET"})
        EXPECT_NE(help.output.find(text), std::string::npos) << text;
}

}  // namespace
