// Shortcuts written here read back, read by liblnk's lnkinfo, and shortcuts made on Windows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/ShellLink.h"
#include "platform/WindowsShortcuts.h"
#include "support/TempFolder.h"

extern char** environ;

namespace {

using platform::CreateShortcut;
using platform::ResolveShortcut;

struct Target {
    const char* name;
    std::string path;
    std::string fileName;
    // liblnk 20181227 (Debian 12) decodes UTF-16 surrogate pairs to the wrong characters.
    bool lnkinfoDecodes = true;
};

std::string LongPath() {
    std::string path;
    for (int i = 0; i < 30; ++i) path += "/a rather long folder name " + std::to_string(i);
    return path + "/picture.jpg";
}

const std::vector<Target>& Targets() {
    static const std::vector<Target> targets = {
        {"ascii", "/pics/a.jpg", "a.jpg"},
        {"spaces", "/home/ana/My Pictures/summer day.jpg", "summer day.jpg"},
        {"accented", "/home/ana/Café/Été à Noël.jpg", "Été à Noël.jpg"},
        {"non-latin", "/home/ana/Фото/日本の写真.png", "日本の写真.png"},
        {"outside the BMP", "/home/ana/😀/🎉 party.png", "🎉 party.png", false},
        {"long", LongPath(), "picture.jpg"},
        {"folder", "/pics/Trip", "Trip"},
        {"backslash in a Linux name", "/pics/a\\b.jpg", "a\\b.jpg"},
        // Linux names are bytes: those that are not UTF-8 come back as they were.
        {"Latin-1 bytes", "/pics/\xE9t\xE9/caf\xE9.jpg", "caf\xE9.jpg", false},
        {"lone continuation byte", "/pics/a\x80" "b.jpg", "a\x80" "b.jpg", false},
    };
    return targets;
}

// Runs argv and returns what it printed on stdout.
std::string Capture(const std::vector<std::string>& argv) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    std::string out;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, n);
    ::close(fds[0]);
    if (spawned == 0) ::waitpid(pid, nullptr, 0);
    if (spawned != 0) ADD_FAILURE() << "cannot run " << argv[0] << " (scripts/install-deps installs it)";
    return out;
}

// The value lnkinfo prints for a field ("\tLocal path\t\t\t: value").
std::string LnkinfoField(const std::string& report, const std::string& field) {
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t start = line.find_first_not_of('\t');
        if (start == std::string::npos || line.compare(start, field.size(), field) != 0) continue;
        const std::size_t colon = line.find(": ", start + field.size());
        if (colon != std::string::npos &&
            line.find_first_not_of('\t', start + field.size()) == colon) {
            return line.substr(colon + 2);
        }
    }
    return "<no " + field + ">";
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename());
    return names;
}

TEST(ShellLink, TargetsReadBackAsWritten) {
    TempFolder dir;
    for (const Target& t : Targets()) {
        SCOPED_TRACE(t.name);
        const std::string lnk = dir / (std::string(t.name) + ".lnk");
        ASSERT_TRUE(CreateShortcut(t.path, lnk));
        const auto read = ResolveShortcut(lnk);
        EXPECT_EQ(read.path, t.path);
        EXPECT_EQ(read.fileName, t.fileName);
    }
}

TEST(ShellLink, LnkinfoReadsTheTargetAndDescription) {
    TempFolder dir;
    for (const Target& t : Targets()) {
        if (!t.lnkinfoDecodes) continue;
        SCOPED_TRACE(t.name);
        const std::string lnk = dir / (std::string(t.name) + ".lnk");
        ASSERT_TRUE(CreateShortcut(t.path, lnk));
        const std::string report = Capture({"lnkinfo", lnk});
        EXPECT_EQ(LnkinfoField(report, "Local path"), t.path) << report;
        EXPECT_EQ(LnkinfoField(report, "Description"), "Descriptor") << report;
    }
}

// The header describes a target that exists: its size and times as Windows would record them.
TEST(ShellLink, LnkinfoSeesTheFactsOfAnExistingTarget) {
    TempFolder dir;
    const std::string image = dir / "five.jpg";
    std::ofstream(image) << "12345";
    ASSERT_TRUE(CreateShortcut(image, dir / "five.jpg.lnk"));
    const std::string report = Capture({"lnkinfo", dir / "five.jpg.lnk"});
    EXPECT_EQ(LnkinfoField(report, "File size"), "5 bytes") << report;
    EXPECT_NE(LnkinfoField(report, "Modification time").find("UTC"), std::string::npos) << report;
    EXPECT_EQ(LnkinfoField(report, "Local path"), image) << report;
}

TEST(ShellLink, EmptyTargetWritesAShortcutWithoutTarget) {
    TempFolder dir;
    const std::string lnk = dir / ".lnk";
    ASSERT_TRUE(CreateShortcut("", lnk));
    ASSERT_TRUE(std::filesystem::is_regular_file(lnk));
    const auto read = ResolveShortcut(lnk);
    EXPECT_EQ(read.path, "");
    EXPECT_EQ(read.fileName, "");
    const std::string report = Capture({"lnkinfo", lnk});
    EXPECT_EQ(LnkinfoField(report, "Description"), "Descriptor") << report;
    EXPECT_EQ(LnkinfoField(report, "Local path"), "<no Local path>") << report;
}

TEST(ShellLink, ReplacesAnExistingFileWithoutLeavingTemporaries) {
    TempFolder dir;
    const std::string lnk = dir / "a.jpg.lnk";
    std::ofstream(lnk) << "not a shortcut at all";
    ASSERT_TRUE(CreateShortcut("/A/a.jpg", lnk));
    ASSERT_TRUE(CreateShortcut("/B/a.jpg", lnk));
    EXPECT_EQ(ResolveShortcut(lnk).path, "/B/a.jpg");
    EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"a.jpg.lnk"});
}

TEST(ShellLink, RefusedTargetsWriteNothingAndKeepTheOldShortcut) {
    TempFolder dir;
    const std::string lnk = dir / "keep.lnk";
    ASSERT_TRUE(CreateShortcut("/pics/old.jpg", lnk));
    const struct {
        const char* why;
        std::string target;
    } refused[] = {
        {"longer than Windows paths", "/" + std::string(32767, 'x')},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.why);
        EXPECT_FALSE(CreateShortcut(r.target, lnk));
        EXPECT_EQ(ResolveShortcut(lnk).path, "/pics/old.jpg");
        // Asked for, the reason comes back instead of going to stderr.
        std::string error;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(CreateShortcut(r.target, lnk, platform::kShortcutDescription, &error));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_FALSE(error.empty());
    }
    EXPECT_FALSE(CreateShortcut("/pics/a.jpg", dir / "missing folder/a.jpg.lnk"));
    EXPECT_FALSE(CreateShortcut("/pics/a.jpg", dir / "new.lnk", "caf\xE9"));
    EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"keep.lnk"});
}

TEST(ShellLink, ReadsShortcutsMadeOnWindows) {
    TempFolder dir;
    std::filesystem::create_directories(dir / "Collection/Favourites");
    for (const WindowsShortcut& s : WindowsShortcuts()) {
        SCOPED_TRACE(s.name);
        const std::string lnk = dir / ("Collection/Favourites/" + s.name + ".lnk");
        WriteFile(lnk, s.bytes.bytes());
        const std::string expected =
            s.relative ? (std::filesystem::path(dir / "Collection/Favourites") / s.expectedPath)
                             .lexically_normal()
                             .string()
                       : s.expectedPath;
        const auto read = ResolveShortcut(lnk);
        EXPECT_EQ(read.path, expected);
        EXPECT_EQ(read.fileName, s.expectedFileName);
    }
}

// The fixtures are sound by a reader no one here wrote: lnkinfo sees the same local path.
TEST(ShellLink, LnkinfoAgreesWithTheWindowsFixtures) {
    TempFolder dir;
    for (const WindowsShortcut& s : WindowsShortcuts()) {
        if (s.relative) continue;
        SCOPED_TRACE(s.name);
        const std::string lnk = dir / (s.name + ".lnk");
        WriteFile(lnk, s.bytes.bytes());
        const std::string report = Capture({"lnkinfo", lnk});
        EXPECT_EQ(LnkinfoField(report, "Local path"), s.expectedPath) << report;
    }
    const WindowsShortcut relative = WindowsShortcuts().back();
    const std::string lnk = dir / "relative.lnk";
    WriteFile(lnk, relative.bytes.bytes());
    const std::string report = Capture({"lnkinfo", lnk});
    EXPECT_EQ(LnkinfoField(report, "Relative path"), "..\\Pics\\a.jpg") << report;
}

}  // namespace
