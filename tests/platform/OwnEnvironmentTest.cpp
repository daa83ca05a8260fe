// Variables the viewer sets for itself: set only where the user has set nothing, and never passed
// on to the programs it starts, whichever way they are started.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/DefaultHandler.h"
#include "platform/OwnEnvironment.h"
#include "platform/ProgramStart.h"
#include "support/RecordingHandler.h"
#include "support/TempFolder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kOurs = "KALIDROME_TEST_OURS";
constexpr const char* kUsers = "KALIDROME_TEST_USERS";

// Set as the viewer's start does, before any thread.
class OwnEnvironmentTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        ::unsetenv(kOurs);
        ::setenv(kUsers, "the user's", 1);
        platform::SetForThisProcessOnly(kOurs, "ours");
        platform::SetForThisProcessOnly(kUsers, "ours");
    }
};

// A script that writes its environment to `record` (whole, then renamed).
std::string EnvironmentRecorder(const TempFolder& folder, const std::string& record) {
    const std::string script = folder / "record-environment";
    std::ofstream(script) << "#!/bin/sh\nenv > '" << record << ".tmp'\nmv '" << record << ".tmp' '"
                          << record << "'\n";
    ::chmod(script.c_str(), 0755);
    return script;
}

TEST_F(OwnEnvironmentTest, OursIsSetOnlyWhereTheUserSetNothing) {
    EXPECT_STREQ(std::getenv(kOurs), "ours");
    EXPECT_STREQ(std::getenv(kUsers), "the user's");
    EXPECT_EQ(platform::VariablesForThisProcessOnly(), std::vector<std::string>{kOurs});
}

// The toolkit adds a variable of its own while other threads may still be reading the
// environment they found: what they read stays valid (the sanitizer run sees a freed array).
TEST_F(OwnEnvironmentTest, TheEnvironmentOtherThreadsReadOutlivesTheNextVariableAdded) {
    char** const read = environ;
    ASSERT_EQ(::setenv("KALIDROME_TEST_ADDED_LATER", "1", 1), 0);
    std::size_t found = 0;
    for (char** entry = read; *entry; ++entry) found += std::string(*entry).rfind(kOurs, 0) == 0;
    EXPECT_EQ(found, 1u);
    ::unsetenv("KALIDROME_TEST_ADDED_LATER");
}

TEST_F(OwnEnvironmentTest, StartedProgramsGetTheEnvironmentAsTheUserLeftIt) {
    TempFolder folder;
    const std::string script = EnvironmentRecorder(folder, folder / "env");
    // A desktop entry of the test's own, the default for a scheme of its own.
    const fs::path data = std::getenv("XDG_DATA_HOME"), config = std::getenv("XDG_CONFIG_HOME");
    fs::create_directories(data / "applications");
    std::ofstream(data / "applications" / "environment-recorder.desktop")
        << "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" << script << " %u\n"
        << "MimeType=x-scheme-handler/x-kalidrome-env;\n";
    std::ofstream(config / "mimeapps.list")
        << "[Default Applications]\nx-scheme-handler/x-kalidrome-env=environment-recorder.desktop\n";

    const struct {
        const char* how;
        bool (*start)(const std::string& script, const std::string& folder);
    } starts[] = {
        {"StartProgram", [](const std::string& s, const std::string& f) { return platform::StartProgram(s, "", f); }},
        {"OpenWithDefaultHandler",
         [](const std::string&, const std::string&) {
             std::string error;
             return platform::OpenWithDefaultHandler("x-kalidrome-env:probe", error);
         }},
        {"OpenFileWith",
         [](const std::string&, const std::string& f) {
             std::string error;
             return platform::OpenFileWith("environment-recorder.desktop", f + "/env", error);
         }},
    };
    for (const auto& start : starts) {
        SCOPED_TRACE(start.how);
        fs::remove(folder / "env");
        ASSERT_TRUE(start.start(script, folder.path()));
        const std::string environment = RecordedLines(folder / "env", 1);
        ASSERT_FALSE(environment.empty()) << "the program did not run";
        EXPECT_EQ(environment.find(std::string(kOurs) + "="), std::string::npos) << environment;
        EXPECT_NE(environment.find(std::string(kUsers) + "=the user's\n"), std::string::npos) << environment;
        EXPECT_NE(environment.find("HOME="), std::string::npos) << "the rest of the environment is passed on";
    }
}

}  // namespace
