// The default handlers are the test's own: a desktop entry in $XDG_DATA_HOME/applications made
// the default for http, https, ftp and mailto in $XDG_CONFIG_HOME/mimeapps.list (tests/isolated
// gives fresh folders), whose program records the one argument it was given.
#include "platform/DefaultHandler.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/RecordingHandler.h"

namespace {

namespace fs = std::filesystem;

class DefaultHandlerTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        s_record = InstallRecordingHandler(
            {"x-scheme-handler/http", "x-scheme-handler/https", "x-scheme-handler/ftp", "x-scheme-handler/mailto"});
        ASSERT_FALSE(s_record.empty());
        // Two viewers of a type of our own, the second of them its default, and an editor of
        // plain text: all before the desktop's programs are first looked up.
        const fs::path applications = fs::path(std::getenv("XDG_DATA_HOME")) / "applications";
        const auto entry = [&](const char* id, const char* types) {
            std::ofstream(applications / id) << "[Desktop Entry]\nType=Application\nName=" << id
                                             << "\nExec=true %f\nMimeType=" << types << "\n";
        };
        entry("first-viewer.desktop", "image/x-kalidrome-test;");
        entry("second-viewer.desktop", "image/x-kalidrome-test;");
        entry("text-editor.desktop", "text/plain;");
        ASSERT_EQ(std::system(("update-desktop-database -q '" + applications.string() + "'").c_str()), 0);
        std::ofstream(fs::path(std::getenv("XDG_CONFIG_HOME")) / "mimeapps.list", std::ios::app)
            << "image/x-kalidrome-test=second-viewer.desktop;\n";
    }

    static std::string Recorded(std::size_t count) { return RecordedLines(s_record, count); }

    static inline std::string s_record;
};

TEST_F(DefaultHandlerTest, EachSchemeGoesToItsHandlerAsOneArgument) {
    std::string error;
    // Characters a shell would act on reach the handler as they are.
    const std::string links[] = {"https://kalidrome.example.org/a b;$(touch x)&c=1", "ftp://ftp.example.org/pub/",
                                 "mailto:someone@example.org"};
    for (const std::string& link : links) EXPECT_TRUE(platform::OpenWithDefaultHandler(link, error)) << error;
    const std::string text = Recorded(3);
    for (const std::string& link : links) EXPECT_NE(text.find(link + "\n"), std::string::npos) << text;
    EXPECT_FALSE(fs::exists("x"));
}

TEST_F(DefaultHandlerTest, LinkNoHandlerTakesIsAnErrorWithAReason) {
    std::string error;
    EXPECT_FALSE(platform::OpenWithDefaultHandler("kalidrome-nothing:opens-this", error));
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_FALSE(platform::OpenWithDefaultHandler("", error));
    EXPECT_FALSE(error.empty());
}

TEST_F(DefaultHandlerTest, ProgramsOfATypeComeDefaultFirst) {
    EXPECT_EQ(platform::ProgramsFor("image/x-kalidrome-test"),
              (std::vector<std::string>{"second-viewer.desktop", "first-viewer.desktop"}));
    // C source is plain text too (the system may have programs of its own for it).
    const std::vector<std::string> source = platform::ProgramsFor("text/x-csrc");
    EXPECT_EQ(std::count(source.begin(), source.end(), "text-editor.desktop"), 1);
    EXPECT_EQ(platform::ProgramsFor("application/x-kalidrome-nothing"), std::vector<std::string>{});
}

}  // namespace
