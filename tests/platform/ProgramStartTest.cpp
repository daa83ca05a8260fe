// Starting a program without a shell: one argument exactly as given, its own working folder, with
// or without waiting for its end, and its end collected.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "platform/ProgramStart.h"
#include "support/TempFolder.h"

namespace {

using namespace std::chrono_literals;

std::string ReadWhenThere(const std::string& path) {
    for (int i = 0; i < 300; ++i) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        if (text.str().find('\n') != std::string::npos) return text.str();
        std::this_thread::sleep_for(10ms);
    }
    return {};
}

bool AllCollected() {
    for (int i = 0; i < 300; ++i) {
        if (platform::ReapStartedPrograms() == 0) return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

TEST(StartProgram, PassesOneArgumentInTheGivenFolderAndCollectsTheEnd) {
    TempFolder folder;
    std::filesystem::create_directories(folder / "work dir");
    const std::string script = folder / "report";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s|%s|%s\\n' \"$#\" \"$1\" \"$(pwd)\" > \"" << folder / "out.tmp"
                          << "\"\nmv \"" << folder / "out.tmp" << "\" \"" << folder / "out" << "\"\n";
    ::chmod(script.c_str(), 0755);

    // Spaces, quotes and shell characters reach the program as one argument, untouched.
    const std::string argument = "/pics/My \"Trip\"; $(echo x) *.jpg";
    ASSERT_TRUE(platform::StartProgram(script, argument, folder / "work dir"));
    EXPECT_EQ(ReadWhenThere(folder / "out"), "1|" + argument + "|" + (folder / "work dir") + "\n");
    EXPECT_TRUE(AllCollected()) << "an ended program is collected, not left a zombie";
}

TEST(StartProgram, DoesNotWaitForTheProgram) {
    TempFolder folder;
    ASSERT_TRUE(platform::StartProgram("/bin/sleep", "1", folder.path()));
    EXPECT_EQ(platform::ReapStartedPrograms(), 1u) << "returned while it still runs";
    EXPECT_TRUE(AllCollected());
}

// Children of this process that have ended but were not collected.
int Zombies() {
    int zombies = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in(entry.path() / "stat");
        std::string stat((std::istreambuf_iterator<char>(in)), {});
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream fields(stat.substr(close + 2));
        char state = 0;
        long parent = 0;
        fields >> state >> parent;
        if (state == 'Z' && parent == ::getpid()) ++zombies;
    }
    return zombies;
}

// Nothing is started afterwards and nobody asks: the ends are still collected.
TEST(StartProgram, EndsAreCollectedWithoutBeingAsked) {
    TempFolder folder;
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(platform::StartProgram("/bin/true", "x", folder.path()));
    int left = -1;
    for (int i = 0; i < 300 && left != 0; ++i) {
        std::this_thread::sleep_for(10ms);
        left = Zombies();
    }
    EXPECT_EQ(left, 0);
}

TEST(RunProgram, WaitsForTheEndAndTellsSuccess) {
    EXPECT_TRUE(platform::RunProgram("true", {}, 5s)) << "found in PATH";
    EXPECT_FALSE(platform::RunProgram("false", {}, 5s));
    EXPECT_TRUE(platform::RunProgram("test", {"a b", "=", "a b"}, 5s)) << "arguments as they are";
    EXPECT_FALSE(platform::RunProgram("no-such-program-here", {}, 5s));
    const auto before = std::chrono::steady_clock::now();
    EXPECT_FALSE(platform::RunProgram("sleep", {"2"}, 100ms)) << "still running at the timeout";
    EXPECT_LT(std::chrono::steady_clock::now() - before, 1s);
    EXPECT_TRUE(AllCollected()) << "the one left running is collected when it ends";
}

TEST(StartProgram, MissingProgramOrFolderIsAFailure) {
    TempFolder folder;
    errno = 0;
    EXPECT_FALSE(platform::StartProgram(folder / "no such program", "x", folder.path()));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(platform::StartProgram("/bin/true", "x", folder / "no such folder"));
    EXPECT_EQ(platform::ReapStartedPrograms(), 0u);
}

// The slide show's hand-offs: the program has done its work and is gone (no zombie) when the
// call returns; a stop ends the wait early and the program is still collected later.
TEST(StartProgramAndWait, ReturnsOnceTheProgramHasEndedAndCollectsIt) {
    TempFolder folder;
    const std::string script = folder / "late";
    std::ofstream(script) << "#!/bin/sh\nsleep 0.3\necho \"$1\" > \"" << folder / "out" << "\"\n";
    ::chmod(script.c_str(), 0755);
    ASSERT_TRUE(platform::StartProgramAndWait(script, "done", folder.path(), [] { return false; }));
    std::ifstream in(folder / "out");
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "done") << "its work is finished on return";
    EXPECT_EQ(platform::ReapStartedPrograms(), 0u);
    errno = 0;
    EXPECT_FALSE(platform::StartProgramAndWait(folder / "no such program", "x", folder.path(), [] { return false; }));
    EXPECT_EQ(errno, ENOENT);
}

TEST(StartProgramAndWait, AStopEndsTheWaitAndTheProgramIsCollectedLater) {
    TempFolder folder;
    const auto start = std::chrono::steady_clock::now();
    const auto stopAt = start + 100ms;
    ASSERT_TRUE(platform::StartProgramAndWait("/bin/sleep", "1", folder.path(),
                                              [&] { return std::chrono::steady_clock::now() >= stopAt; }));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 700ms) << "did not wait for the end";
    EXPECT_EQ(platform::ReapStartedPrograms(), 1u) << "still runs, and is known";
    EXPECT_TRUE(AllCollected());
}

}  // namespace
