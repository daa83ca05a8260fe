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

#include "support/RecordingHandler.h"

namespace {

namespace fs = std::filesystem;

class DefaultHandlerTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        s_record = InstallRecordingHandler(
            {"x-scheme-handler/http", "x-scheme-handler/https", "x-scheme-handler/ftp", "x-scheme-handler/mailto"});
        ASSERT_FALSE(s_record.empty());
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

}  // namespace
