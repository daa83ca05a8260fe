// The open route's path rules and the Save As rules.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "document/OpenPath.h"
#include "document/SaveAsRules.h"
#include "platform/ShellLink.h"

namespace {

using document::NormalizeOpenPath;

TEST(OpenRoute, QuotesAndRelativePaths) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"/pics/cat.jpg", "/pics/cat.jpg"},
        {"\"/my pics/cat.jpg\"", "/my pics/cat.jpg"},
        {"\"/my pics/cat.jpg", "/my pics/cat.jpg"},
        {"/my pics/cat.jpg\"", "/my pics/cat.jpg"},
        {"\"/a \"b\" c.jpg\" trailing", "/a \"b\" c.jpg"},
        {"cat.jpg", "/work/cat.jpg"},
        {"../other/./dog.bmp", "/other/dog.bmp"},
        {"\"sub dir/x.gif\"", "/work/sub dir/x.gif"},
        {"", ""},
        {"\"\"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(NormalizeOpenPath(c.text, "/work"), c.expected) << c.text;
}

TEST(OpenRoute, AShortcutStandsForItsTarget) {
    const auto dir = std::filesystem::temp_directory_path() / ("open-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string lnk = (dir / "cat.jpg.LNK").string();
    ASSERT_TRUE(platform::CreateShortcut("/pics/cat.jpg", lnk));
    EXPECT_EQ(document::ResolveIfShortcut(lnk), "/pics/cat.jpg");

    const std::string broken = (dir / "broken.lnk").string();
    std::ofstream(broken) << "not a shortcut";
    EXPECT_EQ(document::ResolveIfShortcut(broken), broken) << "an unreadable shortcut is opened as itself";
    EXPECT_EQ(document::ResolveIfShortcut("/pics/cat.jpg"), "/pics/cat.jpg");
    std::filesystem::remove_all(dir);
}

TEST(SaveAs, FilterDecidesTheExtensionAndCaption) {
    const char* kExt[] = {".bmp", ".gif", ".pcx", ".tga", ".jpg", ".tif"};
    struct Case {
        const char* chosen;
        int filter;
        const char* path;
        const char* caption;
    };
    const Case cases[] = {
        {"/my.pics/cat.bmp", 3, "/my.pics/cat.gif", "CAT.GIF"},
        {"/pics/cat.bmp", 6, "/pics/cat.jpg", "CAT.JPG"},
        {"/pics/cat", 2, "/pics/cat.bmp", "CAT.BMP"},
        {"/pics/cat.tar.gz", 7, "/pics/cat.tif", "CAT.TIF"},
    };
    for (const Case& c : cases) {
        const int code = document::ExtensionCodeForFilter(c.filter);
        ASSERT_GE(code, 0);
        const auto target = document::PlanSaveAs(c.chosen, kExt[code]);
        EXPECT_EQ(target.path, c.path) << c.chosen;
        EXPECT_EQ(target.caption, c.caption) << c.chosen;
    }
    EXPECT_EQ(document::ExtensionCodeForFilter(1), -1) << "the first filter keeps the picture's own format";
}

TEST(SaveAs, QualityScroller) {
    using A = document::ValueScroller::Action;
    struct Case {
        const char* name;
        std::vector<std::pair<A, int>> actions;
        const char* label;
        int quality;
    };
    const Case cases[] = {
        {"untouched", {}, "Quality:100", 50},
        {"thumb at the top", {{A::ThumbReleased, 1}}, "Quality:200", 100},
        {"thumb at the bottom", {{A::ThumbReleased, 200}}, "Quality:1", 0},
        {"one line down", {{A::LineDown, 0}}, "Quality:99", 49},
        {"page down twice", {{A::PageDown, 0}, {A::PageDown, 0}}, "Quality:80", 40},
        {"page down past the end", std::vector<std::pair<A, int>>(25, {A::PageDown, 0}), "Quality:1", 0},
    };
    for (const Case& c : cases) {
        document::ValueScroller scroller;
        for (const auto& [action, pos] : c.actions) scroller.Scroll(action, pos);
        EXPECT_EQ(scroller.Label("Quality"), c.label) << c.name;
        EXPECT_EQ(document::QualityFromValue(scroller.Confirm()), c.quality) << c.name;
    }
}

}  // namespace
