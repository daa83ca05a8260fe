// The rules of a transfer are the same whether the wizard or the command line asks: where the
// files arrive, which collections and targets are refused before anything moves, and that a move
// never removes Favourites. Each case runs through both.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>

#include "platform/FolderListing.h"
#include "platform/ShellLink.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"
#include "transfer/Destination.h"
#include "transfer/TransferEngine.h"
#include "transfer/TransferWorker.h"

#include "ScratchMount.h"

namespace {

using transfer::TransferMode;

struct Outcome {
    bool refused = false;
    std::string message;  // why it was refused
    std::uint64_t transferred = 0;
    std::size_t failed = 0;
};

const char* ModeWord(TransferMode mode) { return mode == TransferMode::Move ? "move" : "copy"; }

// As the wizard runs it: page 1's check on Next, then page 2's plan on the worker; the wizard
// names the application's Favourites as kept.
Outcome ThroughTheWizard(const std::string& collection, const std::string& target, TransferMode mode,
                         const std::string& favourites) {
    Outcome outcome;
    std::string destination;
    if (!transfer::PrepareDestination(collection, target, destination, outcome.message)) {
        outcome.refused = true;
        return outcome;
    }
    transfer::TransferWorker worker;
    worker.Start(transfer::PlanTransfer({collection, destination, 0, mode, favourites}));
    worker.Join();
    const transfer::TransferReport report = worker.Report();
    outcome.transferred = report.transferred;
    outcome.failed = report.failures.size();
    return outcome;
}

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// As the command line runs it: its exit code, its summary line, its message.
Outcome ThroughTheTool(const std::string& collection, const std::string& target, TransferMode mode,
                       const std::string& scratch) {
    const std::string errors = scratch + "/tool-errors.txt";
    const std::string command = Quoted(KALIDROME_TRANSFER_TOOL) + " " + ModeWord(mode) + " " + Quoted(collection) +
                                " " + Quoted(target) + " 2>" + Quoted(errors);
    FILE* pipe = ::popen(command.c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    if (!pipe) return {};
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    const int status = ::pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status)) << command;
    const int code = WEXITSTATUS(status);
    Outcome outcome;
    unsigned long long transferred = 0;
    std::size_t failed = 0;
    if (std::sscanf(output.c_str(), "%llu transferred, %zu failed", &transferred, &failed) == 2) {
        outcome.transferred = transferred;
        outcome.failed = failed;
        EXPECT_EQ(code, failed == 0 ? 0 : 1) << output;
    } else {
        outcome.refused = true;
        outcome.message = ReadFile(errors);
        EXPECT_EQ(code, 1) << "a transfer that cannot start is an error: " << output << outcome.message;
        EXPECT_EQ(outcome.message.rfind("kalidrome-transfer: ", 0), 0u) << outcome.message;
    }
    return outcome;
}

// Everything under folder, as paths relative to it, with the bytes of the files.
std::map<std::string, std::string> Tree(const std::string& folder) {
    std::map<std::string, std::string> tree;
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec))
        tree[std::filesystem::relative(entry.path(), folder).string()] =
            entry.is_directory() ? "(folder)" : ReadFile(entry.path().string());
    return tree;
}

enum class Target { Writable, ReadOnly };

struct Case {
    const char* name;
    TransferMode mode;
    const char* collection;  // under the fixture
    const char* target;      // "@" stands for the fixture's folder
    Target kind;
    const char* refusedWith;                    // part of the reason, or nullptr for a transfer
    std::map<std::string, std::string> out;    // everything in "out" afterwards
    std::vector<std::string> gone, stay;       // fixture paths
};

const std::string kTrips = "store/Collection/Trips";
const std::string kFavourites = "store/Collection/Favourites";
const std::map<std::string, std::string> kUntouchedOut = {};

const Case kCases[] = {
    {"a copy goes into TARGET/<collection name>", TransferMode::Copy, "store/Collection/Trips", "@/out",
     Target::Writable, nullptr, {{"Trips", "(folder)"}, {"Trips/a.jpg", "red"}, {"Trips/b.gif", "gif"}}, {},
     {"pics/a.jpg", "store/Collection/Trips/a.jpg.lnk"}},
    {"a move removes the emptied collection", TransferMode::Move, "store/Collection/Trips", "@/out/",
     Target::Writable, nullptr, {{"Trips", "(folder)"}, {"Trips/a.jpg", "red"}, {"Trips/b.gif", "gif"}},
     {"pics/a.jpg", "store/Collection/Trips"}, {}},
    {"a move never removes Favourites", TransferMode::Move, "store/Collection/Favourites", "@/out",
     Target::Writable, nullptr, {{"Favourites", "(folder)"}, {"Favourites/a.jpg", "red"}, {"Favourites/b.gif", "gif"}},
     {"pics/a.jpg", "store/Collection/Favourites/a.jpg.lnk"}, {"store/Collection/Favourites"}},
    {"a collection that does not exist", TransferMode::Copy, "store/Collection/Nothing", "@/out", Target::Writable,
     "No such file or directory", kUntouchedOut, {}, {}},
    {"a collection that is a file", TransferMode::Move, "pics/a.jpg", "@/out", Target::Writable, "not a folder",
     kUntouchedOut, {}, {"pics/a.jpg"}},
    {"a relative target", TransferMode::Copy, "store/Collection/Trips", "out", Target::Writable, "full path",
     kUntouchedOut, {}, {}},
    {"a target folder that does not exist", TransferMode::Move, "store/Collection/Trips", "@/missing",
     Target::Writable, "No such file or directory", kUntouchedOut, {"missing"}, {"pics/a.jpg"}},
    {"a target that is a file", TransferMode::Copy, "store/Collection/Trips", "@/pics/a.jpg", Target::Writable,
     "not a folder", kUntouchedOut, {}, {}},
    {"a read-only target", TransferMode::Move, "store/Collection/Trips", "@/out", Target::ReadOnly,
     "cannot create the folder", kUntouchedOut, {}, {"pics/a.jpg", "store/Collection/Trips/a.jpg.lnk"}},
    {"the collection itself as the destination", TransferMode::Move, "store/Collection/Trips", "@/store/Collection",
     Target::Writable, "the collection itself", kUntouchedOut, {}, {"pics/a.jpg", "store/Collection/Trips/a.jpg.lnk"}},
};

using Runner = std::function<Outcome(const TempFolder& root, const Case& c, const std::string& target)>;

void RunCases(const char* how, const Runner& run) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(how) + ": " + c.name);
        TempFolder root;
        WriteFile(root / "pics/a.jpg", "red");
        WriteFile(root / "pics/b.gif", "gif");
        for (const std::string& collection : {kTrips, kFavourites}) {
            std::filesystem::create_directories(root / collection);
            for (const char* name : {"a.jpg", "b.gif"})
                ASSERT_TRUE(platform::CreateShortcut(root / ("pics/" + std::string(name)),
                                                     root / (collection + "/" + name + ".lnk")));
        }
        std::filesystem::create_directories(root / "out");
        std::unique_ptr<ScratchMount> readOnly;
        if (c.kind == Target::ReadOnly) {
            readOnly = std::make_unique<ScratchMount>(root / "out", ScratchMount::kReadOnly);
            if (!readOnly->mounted()) {
                if (::geteuid() == 0) continue;  // root writes anywhere but on a read-only mount
                ::chmod((root / "out").c_str(), 0555);
            }
        }
        std::string target = c.target;
        if (target[0] == '@') target = root.path() + target.substr(1);

        const Outcome outcome = run(root, c, target);
        if (c.refusedWith) {
            EXPECT_TRUE(outcome.refused);
            EXPECT_NE(outcome.message.find(c.refusedWith), std::string::npos) << outcome.message;
        } else {
            EXPECT_FALSE(outcome.refused) << outcome.message;
            EXPECT_EQ(outcome.transferred, 2u);
            EXPECT_EQ(outcome.failed, 0u);
        }
        EXPECT_EQ(Tree(root / "out"), c.out);
        for (const std::string& path : c.gone) EXPECT_FALSE(std::filesystem::exists(root / path)) << path;
        for (const std::string& path : c.stay) EXPECT_TRUE(std::filesystem::exists(root / path)) << path;
        if (c.kind == Target::ReadOnly && !readOnly->mounted()) ::chmod((root / "out").c_str(), 0755);
    }
}

TEST(TransferRules, ThroughTheWizard) {
    RunCases("wizard", [](const TempFolder& root, const Case& c, const std::string& target) {
        return ThroughTheWizard(root / c.collection, target, c.mode, root / kFavourites);
    });
}

TEST(TransferRules, ThroughTheTool) {
    RunCases("tool", [](const TempFolder& root, const Case& c, const std::string& target) {
        return ThroughTheTool(root / c.collection, target, c.mode, root.path());
    });
}

}  // namespace
