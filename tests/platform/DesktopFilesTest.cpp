// Desktop entry texts and the line-by-line editing of mimeapps.list, which other programs share.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/DesktopEntry.h"
#include "platform/MimeAppsList.h"
#include "support/TempFolder.h"

namespace {

using platform::MimeAppsList;

TEST(DesktopEntry, ExecArgumentsAreQuotedOnlyWhenNeeded) {
    const struct {
        const char* argument;
        const char* quoted;
    } cases[] = {
        {"/usr/bin/kalidrome", "/usr/bin/kalidrome"},
        {"/opt/my apps/kalidrome", "\"/opt/my apps/kalidrome\""},
        {"/opt/it's/k", "\"/opt/it's/k\""},
        {"/opt/a\"b/k", "\"/opt/a\\\"b/k\""},
        {"/opt/$HOME/`x`/k", "\"/opt/\\$HOME/\\`x\\`/k\""},
        {"/opt/back\\slash/k", "\"/opt/back\\\\slash/k\""},
        {"/opt/100%/k", "/opt/100%%/k"},
        {"/opt/50% off/k", "\"/opt/50%% off/k\""},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::QuoteExecArgument(c.argument), c.quoted) << c.argument;
}

TEST(DesktopEntry, WholeFileWithStringEscapes) {
    platform::DesktopEntry entry;
    entry.name = "JPG Document";
    entry.executable = "/opt/back\\slash dir/kalidrome";
    entry.icon = "vantoscope-jpg-document";
    entry.mimeTypes = {"image/vnd.zbrush.pcx", "image/x-pcx"};
    entry.noDisplay = true;
    // The quoting's backslashes are doubled again by the string escapes of the file.
    EXPECT_EQ(platform::EntryText(entry),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=JPG Document\n"
              "Exec=\"/opt/back\\\\\\\\slash dir/kalidrome\" %f\n"
              "Icon=vantoscope-jpg-document\n"
              "MimeType=image/vnd.zbrush.pcx;image/x-pcx;\n"
              "Terminal=false\n"
              "NoDisplay=true\n");
    EXPECT_EQ(platform::EscapeEntryValue(" lead\ttab\nline"), "\\slead\\ttab\\nline");
}

constexpr const char* kOurs = "JPG.Vantoscope.Document.desktop";

TEST(MimeAppsList, OnlyOurEntriesChange) {
    const struct {
        const char* what;
        const char* before;
        bool associate;
        const char* after;
    } cases[] = {
        {"empty file", "", true, "[Default Applications]\nimage/jpeg=JPG.Vantoscope.Document.desktop;\n"},
        {"other groups, comments and programs stay",
         "# my defaults\n[Added Associations]\nimage/jpeg=gimp.desktop;\n\n[Default Applications]\n"
         "text/plain=gedit.desktop;\n\n[Removed Associations]\nimage/png=eog.desktop;\n",
         true,
         "# my defaults\n[Added Associations]\nimage/jpeg=gimp.desktop;\n\n[Default Applications]\n"
         "text/plain=gedit.desktop;\nimage/jpeg=JPG.Vantoscope.Document.desktop;\n\n[Removed Associations]\n"
         "image/png=eog.desktop;\n"},
        {"another default goes behind ours", "[Default Applications]\nimage/jpeg=eog.desktop;gimp.desktop;\n", true,
         "[Default Applications]\nimage/jpeg=JPG.Vantoscope.Document.desktop;eog.desktop;gimp.desktop;\n"},
        {"already first: untouched, even unusual spacing",
         "[Default Applications]\nimage/jpeg = JPG.Vantoscope.Document.desktop\n", true,
         "[Default Applications]\nimage/jpeg = JPG.Vantoscope.Document.desktop\n"},
        {"ours later in the list moves first", "[Default Applications]\nimage/jpeg=eog.desktop;JPG.Vantoscope.Document.desktop;\n",
         true, "[Default Applications]\nimage/jpeg=JPG.Vantoscope.Document.desktop;eog.desktop;\n"},
        {"malformed lines, CRLF and no final newline stay byte for byte",
         "garbage without group\r\n[Default Applications]\r\nno equals sign\r\n\x01\xff=\xfe\r\nimage/jpeg=eog.desktop;\r\n[broken",
         true,
         "garbage without group\r\n[Default Applications]\r\nno equals sign\r\n\x01\xff=\xfe\r\n"
         "image/jpeg=JPG.Vantoscope.Document.desktop;eog.desktop;\r\n[broken"},
        {"a group of its own at the end when there is none", "[Added Associations]\nimage/png=eog.desktop;", true,
         "[Added Associations]\nimage/png=eog.desktop;\n\n[Default Applications]\n"
         "image/jpeg=JPG.Vantoscope.Document.desktop;\n"},
        {"the same type in another group is not ours to change", "[Added Associations]\nimage/jpeg=eog.desktop;\n",
         false, "[Added Associations]\nimage/jpeg=eog.desktop;\n"},
        {"dissociation removes only our id", "[Default Applications]\nimage/jpeg=JPG.Vantoscope.Document.desktop;eog.desktop;\n",
         false, "[Default Applications]\nimage/jpeg=eog.desktop;\n"},
        {"an entry left empty goes, the rest stays",
         "# keep\n[Default Applications]\nimage/jpeg=JPG.Vantoscope.Document.desktop;\ntext/plain=gedit.desktop;\n", false,
         "# keep\n[Default Applications]\ntext/plain=gedit.desktop;\n"},
        {"duplicate entries all lose us",
         "[Default Applications]\nimage/jpeg=JPG.Vantoscope.Document.desktop;\n[Default Applications]\n"
         "image/jpeg=JPG.Vantoscope.Document.desktop;eog.desktop;\n",
         false, "[Default Applications]\n[Default Applications]\nimage/jpeg=eog.desktop;\n"},
        {"nothing of ours: nothing changes", "[Default Applications]\nimage/jpeg=eog.desktop;\n", false,
         "[Default Applications]\nimage/jpeg=eog.desktop;\n"},
    };
    for (const auto& c : cases) {
        MimeAppsList list(c.before);
        const bool changed = c.associate ? list.MakeDefault("image/jpeg", kOurs) : list.RemoveDefault("image/jpeg", kOurs);
        EXPECT_EQ(list.ToString(), c.after) << c.what;
        EXPECT_EQ(changed, std::string(c.before) != c.after) << c.what;
        if (c.associate) {
            EXPECT_EQ(MimeAppsList(list.ToString()).Defaults("image/jpeg").front(), kOurs) << c.what;
        }
    }
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(MimeAppsList, FileIsNeverLostOrReplacedByALink) {
    TempFolder dir;
    const std::string lock = dir / "lock";
    auto associate = [](MimeAppsList& list) { return list.MakeDefault("image/jpeg", kOurs); };
    std::string error;

    // A link (a dotfiles folder, say) stays a link; its target gets the change and keeps its mode.
    const std::string target = dir / "dotfiles-mimeapps.list";
    std::ofstream(target) << "# mine\n";
    ::chmod(target.c_str(), 0640);
    const std::string link = dir / "mimeapps.list";
    std::filesystem::create_symlink(target, link);
    ASSERT_TRUE(platform::EditMimeAppsList(link, lock, associate, error)) << error;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(Read(target), "# mine\n\n[Default Applications]\nimage/jpeg=JPG.Vantoscope.Document.desktop;\n");
    struct stat st;
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    // Something that cannot be read is left exactly as it is.
    const std::string unreadable = dir / "folder-in-the-way";
    std::filesystem::create_directories(unreadable + "/inside");
    EXPECT_FALSE(platform::EditMimeAppsList(unreadable, lock, associate, error));
    EXPECT_NE(error, "");
    EXPECT_TRUE(std::filesystem::is_directory(unreadable + "/inside"));
}

// The desktop's lists in its order, from the environment (tests/isolated gives this process one
// of its own): relative folders are ignored, empty variables take their defaults.
TEST(MimeAppsList, ListsInTheDesktopsOrder) {
    ::setenv("XDG_CONFIG_HOME", "/home/u/.config", 1);
    ::setenv("XDG_CONFIG_DIRS", "/etc/site:relative:/etc/xdg/", 1);
    ::setenv("XDG_DATA_HOME", "/home/u/.local/share", 1);
    ::setenv("XDG_DATA_DIRS", "", 1);
    ::setenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME", 1);
    std::vector<std::string> expected;
    for (const char* folder : {"/home/u/.config", "/etc/site", "/etc/xdg/", "/home/u/.local/share/applications",
                               "/usr/local/share/applications", "/usr/share/applications"})
        for (const char* name : {"/ubuntu-mimeapps.list", "/gnome-mimeapps.list", "/mimeapps.list"})
            expected.push_back(std::string(folder) + name);
    EXPECT_EQ(platform::MimeAppsListsInLookupOrder(), expected);

    ::unsetenv("XDG_CURRENT_DESKTOP");
    ::unsetenv("XDG_CONFIG_DIRS");
    ::setenv("XDG_DATA_DIRS", "/opt/share", 1);
    EXPECT_EQ(platform::MimeAppsListsInLookupOrder(),
              (std::vector<std::string>{"/home/u/.config/mimeapps.list", "/etc/xdg/mimeapps.list",
                                        "/home/u/.local/share/applications/mimeapps.list",
                                        "/opt/share/applications/mimeapps.list"}));
}

TEST(DesktopEntry, InstalledEntriesInEveryApplicationFolder) {
    TempFolder dir;
    ::setenv("XDG_DATA_HOME", (dir / "home").c_str(), 1);
    ::setenv("XDG_DATA_DIRS", (dir / "system" + ":" + dir / "other").c_str(), 1);
    for (const std::string file : {"home/applications/mine.desktop", "other/applications/viewer.desktop",
                                   "system/applications/kde4/okular.desktop"}) {
        std::filesystem::create_directories(std::filesystem::path(dir / file).parent_path());
        std::ofstream(dir / file) << "[Desktop Entry]\n";
    }
    std::filesystem::create_directories(dir / "home/applications/folder.desktop");
    const struct {
        const char* id;
        bool installed;
    } cases[] = {{"mine.desktop", true},          {"viewer.desktop", true},  {"kde4-okular.desktop", true},
                 {"okular.desktop", false},       {"kde4/okular.desktop", false},
                 {"folder.desktop", false},       {"missing.desktop", false}, {"", false}};
    for (const auto& c : cases) EXPECT_EQ(platform::IsInstalledEntry(c.id), c.installed) << c.id;
}

}  // namespace
