// The open route's path rules and the Save As rules.
#include <gtest/gtest.h>
#include <fnmatch.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "document/OpenFailure.h"
#include "document/OpenPath.h"
#include "document/SaveAsRules.h"
#include "picobject/PicObject.h"
#include "platform/RegularFile.h"
#include "platform/ShellLink.h"
#include "support/TempFolder.h"

namespace {

using document::NormalizeOpenPath;

TEST(OpenRoute, RelativePathsAndQuotesKept) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"/pics/cat.jpg", "/pics/cat.jpg"},
        {"cat.jpg", "/work/cat.jpg"},
        {"../other/./dog.bmp", "/other/dog.bmp"},
        // Quotes are part of the name on every route but the command line.
        {"/pics/say \"hi\".jpg", "/pics/say \"hi\".jpg"},
        {"\"q.jpg", "/work/\"q.jpg"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(NormalizeOpenPath(c.text, "/work"), c.expected) << c.text;
}

TEST(OpenRoute, CommandLineQuotes) {
    const auto dir = std::filesystem::temp_directory_path() / ("cmdline-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "\"odd\".jpg") << "x";
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"/my pics/cat.jpg", "/my pics/cat.jpg"},
        {"\"/my pics/cat.jpg\"", "/my pics/cat.jpg"},
        {"\"/my pics/cat.jpg", "/my pics/cat.jpg"},
        {"\"/a \"b\" c.jpg\" trailing", "/a \"b\" c.jpg"},
        {"\"sub dir/x.gif\"", "sub dir/x.gif"},
        // Not begun with a quote: the quotes belong to the name.
        {"/pics/say \"hi\".jpg", "/pics/say \"hi\".jpg"},
        {"/my pics/cat.jpg\"", "/my pics/cat.jpg\""},
        // A name that begins with a quote and exists as it stands is that file.
        {"\"odd\".jpg", "\"odd\".jpg"},
        {"", ""},
        {"\"\"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(document::CommandLinePath(c.text, dir.string()), c.expected) << c.text;
    std::filesystem::remove_all(dir);
}

// The GTK chooser matches each pattern as fnmatch does, case-sensitively.
// A wildcard's descriptions and patterns, in turn.
static std::vector<std::string> WildcardFields(const std::string& wildcard) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t bar; (bar = wildcard.find('|', start)) != std::string::npos; start = bar + 1)
        out.push_back(wildcard.substr(start, bar - start));
    out.push_back(wildcard.substr(start));
    return out;
}

// Whether one of the field's patterns matches the name: the GTK chooser matches each pattern as
// fnmatch does, case-sensitively.
bool Matches(const std::string& patterns, const char* name) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t semi = patterns.find(';', start);
        if (::fnmatch(patterns.substr(start, semi - start).c_str(), name, 0) == 0) return true;
        if (semi == std::string::npos) return false;
        start = semi + 1;
    }
}

TEST(OpenRoute, SupportedFilesMatchEverySpellingInAnyCase) {
    const std::vector<std::string> fields = WildcardFields(document::ImageFileWildcard());
    ASSERT_EQ(fields.size(), 26u);
    EXPECT_EQ(fields[0], "Supported files(*.bmp;*.gif;*.jpg;*.tga;*.pcx;*.tif;*.png;*.webp;*.avif;*.heic;*.jxl;*.svg)");
    auto matches = [&](std::size_t field, const char* name) { return Matches(fields[field], name); };
    for (const char* name : {"cat.jpg", "CAT.JPG", "a.jpeg", "b.JPEG", "c.jpe", "d.Jpe", "e.tif", "f.TIFF",
                             "g.tiff", "h.bmp", "i.BMP", "j.Gif", "k.pcx", "l.TGA", "m.png", "M.PNG", "r.webp", "R.WebP",
                             "s.avif", "t.AVIF", "u.heic", "v.HEIF", "w.Heif", "s.jxl", "S.JXL", "t.svg", "T.Svg", "u.svgz", "U.SVGZ"})
        EXPECT_TRUE(matches(1, name)) << name;
    for (const char* name : {"n.jpeg.txt", "o.tiffx", "jpg", "p.jp", "q.pngx"}) EXPECT_FALSE(matches(1, name)) << name;
    EXPECT_TRUE(matches(15, "shot.png")) << "PNG Files";
    EXPECT_TRUE(matches(17, "web.WEBP")) << "WebP Files";
    EXPECT_TRUE(matches(19, "web.Avif")) << "AVIF Files";
    EXPECT_TRUE(matches(21, "phone.HEIC")) << "HEIC Files";
    EXPECT_TRUE(matches(21, "phone.heif")) << "HEIC Files";
    EXPECT_FALSE(matches(19, "phone.heic")) << "AVIF Files";
    EXPECT_TRUE(matches(11, "photo.jpeg")) << "Jpeg Files";
    EXPECT_TRUE(matches(13, "scan.TIFF")) << "Tif Files";
    EXPECT_FALSE(matches(3, "anim.jpeg")) << "GIF Files";
    EXPECT_TRUE(matches(23, "photo.JXL")) << "JPEG XL Files";
    EXPECT_TRUE(matches(25, "icon.svgz")) << "SVG Files";
}

// Save As offers what can be written: Open's list without AVIF, HEIC, JPEG XL and SVG, every other
// filter at its index.
TEST(SaveAs, OffersOnlyTheFormatsItWrites) {
    const std::vector<std::string> open = WildcardFields(document::ImageFileWildcard());
    const std::vector<std::string> save = WildcardFields(document::SaveAsFileWildcard());
    ASSERT_EQ(save.size(), 18u);
    for (std::size_t i = 0; i < save.size(); ++i) EXPECT_EQ(save[i], open[i]) << i;
    EXPECT_EQ(save[16], "WebP Files(*.WEBP)");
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

// A file that cannot be opened names itself in the message; a cause without a text of its own
// (a loop of symbolic links) says the system's reason after the framework's words.
TEST(OpenRoute, AFileThatCannotBeOpenedIsNamedWithTheReason) {
    TempFolder folder;
    std::filesystem::create_symlink("loop-b.jpg", folder / "loop-a.jpg");
    std::filesystem::create_symlink("loop-a.jpg", folder / "loop-b.jpg");
    std::filesystem::create_directory(folder / "folder.jpg");
    const struct {
        std::string path;
        std::string message;
    } kCases[] = {
        {folder / "loop-a.jpg",
         "Failed to open document. " + (folder / "loop-a.jpg") + ": Too many levels of symbolic links"},
        {folder / "missing.jpg", (folder / "missing.jpg") + " was not found."},
        {folder / "folder.jpg", (folder / "folder.jpg") + " is not a picture file."},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(document::OpenFailureMessage(c.path, platform::RegularFile::Open(c.path)), c.message) << c.path;
}

TEST(SaveAs, FilterDecidesTheExtensionAndCaption) {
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
        {"/pics/shot.bmp", 8, "/pics/shot.png", "SHOT.PNG"},
        {"/pics/shot.png", 9, "/pics/shot.webp", "SHOT.WEBP"},
    };
    for (const Case& c : cases) {
        const int code = document::ExtensionCodeForFilter(c.filter);
        ASSERT_GE(code, 0);
        // The library's extension for the filter's code, as Save As asks for it.
        const auto target = document::PlanSaveAs(c.chosen, GetExtention(nullptr, code));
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
        {"untouched", {}, "Quality:50", 50},
        {"thumb at the top", {{A::ThumbReleased, 1}}, "Quality:100", 100},
        {"thumb at the bottom", {{A::ThumbReleased, 200}}, "Quality:0", 0},
        {"one line down", {{A::LineDown, 0}}, "Quality:49", 49},
        {"page down twice", {{A::PageDown, 0}, {A::PageDown, 0}}, "Quality:40", 40},
        {"page down past the end", std::vector<std::pair<A, int>>(25, {A::PageDown, 0}), "Quality:0", 0},
        {"page up past the top", std::vector<std::pair<A, int>>(25, {A::PageUp, 0}), "Quality:100", 100},
    };
    for (const Case& c : cases) {
        document::ValueScroller scroller;
        for (const auto& [action, pos] : c.actions) scroller.Scroll(action, pos);
        // The label always names the quality that OK writes.
        EXPECT_EQ(scroller.Label("Quality"), c.label) << c.name;
        EXPECT_EQ(document::QualityFromValue(scroller.Confirm()), c.quality) << c.name;
    }
}

}  // namespace
