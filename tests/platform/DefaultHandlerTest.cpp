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

namespace {

namespace fs = std::filesystem;

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

class DefaultHandlerTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        const fs::path data = Env("XDG_DATA_HOME"), config = Env("XDG_CONFIG_HOME");
        ASSERT_FALSE(data.empty());
        ASSERT_FALSE(config.empty());
        fs::create_directories(data / "applications");
        s_record = (data / "opened.txt").string();
        const fs::path script = data / "record-link";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << s_record << "'\n";
        fs::permissions(script, fs::perms::owner_all);
        std::ofstream(data / "applications" / "recorder.desktop")
            << "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" << script.string()
            << " %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;x-scheme-handler/ftp;"
               "x-scheme-handler/mailto;\n";
        std::ofstream(config / "mimeapps.list")
            << "[Default Applications]\nx-scheme-handler/http=recorder.desktop\n"
               "x-scheme-handler/https=recorder.desktop\nx-scheme-handler/ftp=recorder.desktop\n"
               "x-scheme-handler/mailto=recorder.desktop\n";
    }

    // The lines recorded once `count` have come (or after a few seconds).
    static std::string Recorded(std::size_t count) {
        std::string text;
        for (int i = 0; i < 100; ++i) {
            std::ifstream in(s_record);
            std::stringstream all;
            all << in.rdbuf();
            text = all.str();
            if (static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) >= count) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return text;
    }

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
