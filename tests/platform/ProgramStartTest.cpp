// Starting a program without a shell: one argument exactly as given, its own working folder, with
// or without waiting for its end, and its end collected.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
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
TEST(RunProgram, ReturnsOnceTheProgramHasEndedAndCollectsIt) {
    TempFolder folder;
    const std::string script = folder / "late";
    std::ofstream(script) << "#!/bin/sh\nsleep 0.3\necho \"$1\" > \"" << folder / "out" << "\"\n";
    ::chmod(script.c_str(), 0755);
    ASSERT_TRUE(platform::RunProgram(script, "done", folder.path(), [] { return false; }));
    std::ifstream in(folder / "out");
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "done") << "its work is finished on return";
    EXPECT_EQ(platform::ReapStartedPrograms(), 0u);
    errno = 0;
    EXPECT_FALSE(platform::RunProgram(folder / "no such program", "x", folder.path(), [] { return false; }));
    EXPECT_EQ(errno, ENOENT);
}

TEST(RunProgram, AStopEndsTheWaitAndTheProgramIsCollectedLater) {
    TempFolder folder;
    const auto start = std::chrono::steady_clock::now();
    const auto stopAt = start + 100ms;
    ASSERT_TRUE(platform::RunProgram("/bin/sleep", "1", folder.path(),
                                     [&] { return std::chrono::steady_clock::now() >= stopAt; }));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 700ms) << "did not wait for the end";
    EXPECT_EQ(platform::ReapStartedPrograms(), 1u) << "still runs, and is known";
    EXPECT_TRUE(AllCollected());
}

}  // namespace
