// The file-types rules over a real profile and mimeapps.list, and the registration of the six
// document classes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <sys/stat.h>

#include "desktop/AssociationStore.h"
#include "desktop/FileTypeAssociations.h"
#include "desktop/Registration.h"
#include "platform/ProfileStore.h"
#include "resources/FileTypesDialog.h"
#include "support/TempFolder.h"

namespace {

using desktop::FileTypeAssociations;

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The desktop's programs, as a test sets them: what it offers for each MIME type, in its order,
// and what is installed besides.
struct FakeDesktop {
    std::map<std::string, std::vector<std::string>> offered;
    std::set<std::string> installed{"eog.desktop", "display-im6.q16.desktop"};

    desktop::DesktopPrograms Programs() const {
        return {[this](const std::string& mime) {
                    const auto it = offered.find(mime);
                    return it == offered.end() ? std::vector<std::string>{} : it->second;
                },
                [this](const std::string& id) { return installed.count(id) > 0; }};
    }
};

desktop::DesktopPlaces PlacesIn(const TempFolder& dir) {
    return {dir / "data/applications", dir / "data/icons/hicolor/48x48/apps", dir / "config/mimeapps.list",
            dir / "config/kalidrome/mimeapps.list.lock",
            // The user's list, then one of the system's, as the desktop reads them.
            {dir / "config/mimeapps.list", dir / "system/applications/mimeapps.list"}};
}

class FileTypesTest : public ::testing::Test {
protected:
    TempFolder m_dir;
    desktop::DesktopPlaces m_places = PlacesIn(m_dir);
    FakeDesktop m_desktop;
    platform::ProfileStore m_profile{m_dir / "config/kalidrome/Kalidrome.ini"};
    desktop::AssociationStore m_store{m_places, m_desktop.Programs()};
    FileTypeAssociations m_types{m_profile, m_store};

    int Stored(const char* name) { return m_profile.GetInt("Types", name, 15); }
    bool Linked(const char* name) { return m_store.OpensWithUs(*desktop::TypeNamed(name)); }
    static int Index(const char* name) { return FileTypeAssociations::IndexOf(name); }
    void Register(const std::string& executable = "/usr/bin/kalidrome", const std::string& installedEntry = "");
};

// What the dialog's opening makes of each stored value and of the desktop's own state: a type is
// ticked only when the desktop opens it with us, and the profile follows.
TEST_F(FileTypesTest, ProfileRules) {
    const struct {
        const char* stored;  // null: absent
        bool ours;           // the desktop opens GIF with our class
        int shown;
    } cases[] = {{nullptr, false, 0}, {"15", false, 0}, {"0", false, 0}, {"1", true, 1}, {"7", true, 1},
                 {"-3", true, 1},     {"junk", false, 0},
                 // Given to another viewer since: no longer ours, whatever was recorded.
                 {"1", false, 0},     {"7", false, 0},
                 // Given to us in the desktop's settings: ours.
                 {"0", true, 1},      {nullptr, true, 1}};
    for (const auto& c : cases) {
        TempFolder dir;
        platform::ProfileStore profile(dir / "Kalidrome.ini");
        desktop::DesktopPlaces places{dir / "apps", dir / "icons", dir / "mimeapps.list", dir / "lock", {}};
        std::ofstream(places.mimeAppsList) << "[Default Applications]\nimage/gif="
                                           << (c.ours ? "GIF.Vantoscope.Document.desktop;eog.desktop;"
                                                      : "eog.desktop;GIF.Vantoscope.Document.desktop;")
                                           << "\n";
        const FakeDesktop desktop;
        desktop::AssociationStore store(places, desktop.Programs());
        FileTypeAssociations types(profile, store);
        if (c.stored) profile.WriteString("Types", "GIF", c.stored);

        const auto shown = types.Open();
        const int gif = Index("GIF");
        const std::string what = std::string(c.stored ? c.stored : "absent") + (c.ours ? ", ours" : ", theirs");
        EXPECT_EQ(shown[gif], c.shown) << what;
        EXPECT_EQ(profile.GetInt("Types", "GIF", 15), c.shown) << what;
        EXPECT_EQ(store.OpensWithUs(*desktop::TypeNamed("GIF")), c.shown == 1) << what;
        EXPECT_EQ(Read(places.mimeAppsList), c.ours ? "[Default Applications]\nimage/gif="
                                                      "GIF.Vantoscope.Document.desktop;eog.desktop;\n"
                                                    : "[Default Applications]\nimage/gif=eog.desktop;\n")
            << what << ": the other program keeps the type, our leftover goes";
        EXPECT_EQ(profile.GetInt("Types", "BMP", 15), 0) << "every type is decided after the opening";
    }
}

// A PNG's signature starts with a byte above 0x7f, as the real icons' do.
std::vector<std::uint8_t> FakeIcon(int index) { return {0x89, 'P', 'N', 'G', static_cast<std::uint8_t>('0' + index)}; }
std::string FakeIconText(int index) {
    const std::vector<std::uint8_t> bytes = FakeIcon(index);
    return std::string(bytes.begin(), bytes.end());
}

void FileTypesTest::Register(const std::string& executable, const std::string& installedEntry) {
    desktop::RegisterDocumentTypes(m_places, executable, FakeIcon, installedEntry, m_desktop.Programs());
}

// The very first start: registration claims nothing, the question's opening shows all clear, and
// only a tick makes a type ours.
TEST_F(FileTypesTest, FirstStartClaimsNothingThenClicksTakeEffectAtOnce) {
    Register();
    EXPECT_FALSE(std::filesystem::exists(m_places.mimeAppsList)) << "nothing claimed before the answer";
    const auto shown = m_types.Open();
    for (int i = 0; i < FileTypeAssociations::kTypeCount; ++i) {
        EXPECT_EQ(shown[i], 0);
        EXPECT_EQ(Stored(FileTypeAssociations::Type(i).profileName), 0);
        EXPECT_FALSE(m_store.OpensWithUs(FileTypeAssociations::Type(i)));
    }
    // Checking GIF (then Cancel, which undoes nothing): linked and recorded already.
    m_types.SetTypeAssociation(Index("GIF"), 1);
    EXPECT_EQ(Stored("GIF"), 1);
    EXPECT_TRUE(Linked("GIF"));
    // Clearing it again.
    m_types.SetTypeAssociation(Index("GIF"), 0);
    EXPECT_EQ(Stored("GIF"), 0);
    EXPECT_FALSE(Linked("GIF"));
    // OK: the profile decides.
    m_profile.WriteInt("Types", "TGA", 1);
    m_types.ApplyAll();
    EXPECT_TRUE(Linked("TGA"));
    EXPECT_FALSE(Linked("GIF"));
}

// A type the user gave to another viewer in the desktop's settings stays theirs at the next start,
// until it is ticked again.
TEST_F(FileTypesTest, AStartNeverTakesATypeBack) {
    m_profile.WriteInt("Types", "JPG", 1);
    m_types.AssociateType(Index("JPG"));
    std::ofstream(m_places.mimeAppsList) << "[Default Applications]\nimage/jpeg=eog.desktop;\n";
    Register();
    EXPECT_EQ(Read(m_places.mimeAppsList), "[Default Applications]\nimage/jpeg=eog.desktop;\n");
    EXPECT_EQ(m_types.Open()[Index("JPG")], 0) << "shown as it is: not ours";
    m_types.SetTypeAssociation(Index("JPG"), 1);
    EXPECT_TRUE(Linked("JPG")) << "ticked again";
    EXPECT_EQ(Read(m_places.mimeAppsList),
              "[Default Applications]\nimage/jpeg=JPG.Vantoscope.Document.desktop;eog.desktop;\n");
}

TEST_F(FileTypesTest, UndecidedTypeIgnoresClicks) {
    m_types.SetTypeAssociation(Index("JPG"), 1);
    EXPECT_EQ(Stored("JPG"), 15);
    EXPECT_FALSE(Linked("JPG"));
}

TEST_F(FileTypesTest, CheckBoxesSetTheirOwnTypes) {
    const struct {
        int control;
        const char* type;
    } cases[] = {{1001, "BMP"}, {1002, "JPG"}, {1003, "GIF"}, {1004, "TIF"}, {1005, "PCX"}, {1006, "TGA"}};
    for (const auto& c : cases) {
        const auto box = std::find_if(std::begin(res::kFileTypeCheckBoxes), std::end(res::kFileTypeCheckBoxes),
                                      [&](const res::FileTypeCheckBox& b) { return b.id == c.control; });
        ASSERT_NE(box, std::end(res::kFileTypeCheckBoxes));
        EXPECT_STREQ(box->typeName, c.type);
        EXPECT_NE(std::string(box->text).find(c.type), std::string::npos) << box->text;
    }
    EXPECT_STREQ(FileTypeAssociations::Type(Index("JPG")).profileName, "JPG");
    EXPECT_EQ(Index("JPG"), 2);
}

TEST_F(FileTypesTest, RegistrationWritesEveryClassAndTheApplicationAndLeavesTheLinksAlone) {
    std::filesystem::create_directories(m_dir / "config");
    const std::string links = "# other programs\n[Default Applications]\ntext/plain=gedit.desktop;\n"
                              "image/jpeg=eog.desktop;\n";
    std::ofstream(m_places.mimeAppsList) << links;
    m_profile.WriteInt("Types", "GIF", 1);
    Register("/opt/my apps/kalidrome");

    for (const desktop::DocumentType& t : desktop::RegisteredTypes()) {
        const std::string entry = Read(m_places.applicationsDir + "/" + desktop::DesktopFileId(t));
        EXPECT_NE(entry.find(std::string("\nName=") + t.description + "\n"), std::string::npos) << entry;
        EXPECT_NE(entry.find("\nExec=\"/opt/my apps/kalidrome\" %f\n"), std::string::npos) << entry;
        EXPECT_NE(entry.find("\nNoDisplay=true\n"), std::string::npos);
        EXPECT_EQ(entry.find("MimeType="), std::string::npos) << "a class is never a fallback: " << entry;
        EXPECT_EQ(Read(m_places.iconsDir + "/" + desktop::IconName(t) + ".png"),
                  FakeIconText(t.iconIndex));
    }
    EXPECT_EQ(Read(m_places.applicationsDir + "/org.example.kalidrome.desktop"),
              "[Desktop Entry]\nType=Application\nName=Kalidrome\nGenericName=Image Viewer\n"
              "Exec=\"/opt/my apps/kalidrome\" %f\nIcon=org.example.kalidrome\n"
              "MimeType=image/bmp;image/gif;image/jpeg;image/tiff;image/vnd.zbrush.pcx;image/x-pcx;image/x-tga;image/png;image/webp;"
              "image/avif;image/heic;image/heif;image/jxl;image/svg+xml;image/svg+xml-compressed;\n"
              "Categories=Graphics;Viewer;\nKeywords=picture;photo;slide show;collection;wallpaper;\n"
              "Terminal=false\n");
    EXPECT_EQ(Read(m_places.iconsDir + "/org.example.kalidrome.png"), FakeIconText(0));
    EXPECT_EQ(Read(m_places.mimeAppsList), links) << "which program opens a type is the user's to say";

    // The program moved: every entry names the new place.
    Register();
    EXPECT_NE(Read(m_places.applicationsDir + "/TGA.Vantoscope.Document.desktop").find("\nExec=/usr/bin/kalidrome %f\n"),
              std::string::npos);
    EXPECT_NE(Read(m_places.applicationsDir + "/org.example.kalidrome.desktop").find("\nExec=/usr/bin/kalidrome %f\n"),
              std::string::npos);
}

// A start with nothing to change writes nothing: each file replaced would cost a flush to the disk
// on the window's thread.
TEST_F(FileTypesTest, AStartWithNothingChangedRewritesNoFile) {
    Register();
    const auto inodes = [&] {
        std::map<std::string, std::uintmax_t> found;
        for (const auto& file : std::filesystem::recursive_directory_iterator(m_dir / "data"))
            if (file.is_regular_file()) {
                struct stat st {};
                ::stat(file.path().c_str(), &st);
                found[file.path().string()] = st.st_ino;
            }
        return found;
    };
    const auto before = inodes();
    ASSERT_GT(before.size(), 2 * desktop::RegisteredTypes().size());
    Register();
    EXPECT_EQ(inodes(), before);
}

// Installed with its own application entry, the program adds none to the user's folder (the menu
// would list it twice) and takes away the one a start from the build folder left; the classes stay.
// Installed into the user's folder itself, the installed files are kept.
TEST_F(FileTypesTest, InstalledProgramLeavesTheMenuToItsInstalledEntry) {
    const std::string own = m_places.applicationsDir + "/org.example.kalidrome.desktop";
    const std::string icon = m_places.iconsDir + "/org.example.kalidrome.png";
    const std::string system = m_dir / "system/applications/org.example.kalidrome.desktop";
    std::filesystem::create_directories(m_dir / "system/applications");
    std::ofstream(system) << "[Desktop Entry]\n";
    Register("/home/me/src/build/kalidrome");
    ASSERT_TRUE(std::filesystem::exists(own));
    ASSERT_TRUE(std::filesystem::exists(icon));

    Register("/usr/bin/kalidrome", system);
    EXPECT_FALSE(std::filesystem::exists(own));
    EXPECT_FALSE(std::filesystem::exists(icon));
    EXPECT_NE(Read(m_places.applicationsDir + "/JPG.Vantoscope.Document.desktop").find("\nExec=/usr/bin/kalidrome %f\n"),
              std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(system));

    Register("/home/me/.local/bin/kalidrome");
    const std::string installed = Read(own);
    Register("/home/me/.local/bin/kalidrome", own);
    EXPECT_EQ(Read(own), installed);
    EXPECT_TRUE(std::filesystem::exists(icon));
}

// An application entry an earlier build wrote under the program's own name would be a second
// "Kalidrome" in the menu: a start takes it (and its icon) away, from the build folder or installed.
// A file of that name the user wrote or changed stays.
TEST_F(FileTypesTest, AnEarlierBuildsApplicationEntryGoesAUsersOwnStays) {
    const auto earlier = [](const std::string& exec, const std::string& more = "") {
        return "[Desktop Entry]\nType=Application\nName=Kalidrome\nGenericName=Image Viewer\n"
               "Exec=" + exec + "\nIcon=kalidrome\n"
               "MimeType=image/bmp;image/gif;image/jpeg;image/tiff;image/vnd.zbrush.pcx;image/x-pcx;image/x-tga;\n"
               "Categories=Graphics;Viewer;\nTerminal=false\n" + more;
    };
    const struct {
        const char* what;
        std::string text;
        bool removed;
    } cases[] = {
        {"an earlier build's, from another folder", earlier("/home/me/src/kalidrome/build/kalidrome %f"), true},
        {"an earlier build's, its path quoted", earlier("\"/opt/my apps/kalidrome\" %f"), true},
        {"the user's, another program", earlier("/usr/bin/eog %f"), false},
        {"the user's, a program named alike", earlier("/usr/bin/notkalidrome %f"), false},
        {"the user's, another argument", earlier("/usr/bin/kalidrome --new %f"), false},
        {"the user's, a line added", earlier("/usr/bin/kalidrome %f", "Keywords=photo;\n"), false},
        {"the user's, another name",
         "[Desktop Entry]\nType=Application\nName=My viewer\nExec=/usr/bin/kalidrome %f\nIcon=kalidrome\n", false},
    };
    const std::string entry = m_places.applicationsDir + "/kalidrome.desktop";
    const std::string icon = m_places.iconsDir + "/kalidrome.png";
    const std::string system = m_dir / "system/applications/org.example.kalidrome.desktop";
    std::filesystem::create_directories(m_dir / "system/applications");
    std::ofstream(system) << "[Desktop Entry]\n";
    for (const std::string installed : {"", "installed"})
        for (const auto& c : cases) {
            const std::string what = std::string(c.what) + (installed.empty() ? "" : ", installed");
            std::filesystem::create_directories(m_places.iconsDir);
            std::filesystem::create_directories(m_places.applicationsDir);
            std::ofstream(entry) << c.text;
            std::ofstream(icon) << "PNG";
            Register("/usr/bin/kalidrome", installed.empty() ? "" : system);
            EXPECT_EQ(std::filesystem::exists(entry), !c.removed) << what;
            EXPECT_EQ(std::filesystem::exists(icon), !c.removed) << what;
            if (!c.removed) {
                EXPECT_EQ(Read(entry), c.text) << what << ": left byte for byte";
            }
            // The menu: one Kalidrome, ours or the installed one.
            int shown = 0;
            for (const auto& file : std::filesystem::directory_iterator(m_places.applicationsDir)) {
                const std::string text = Read(file.path());
                shown += text.find("\nName=Kalidrome\n") != std::string::npos &&
                         text.find("\nNoDisplay=true\n") == std::string::npos;
            }
            const bool keptKalidrome = !c.removed && c.text.find("\nName=Kalidrome\n") != std::string::npos;
            EXPECT_EQ(shown, (installed.empty() ? 1 : 0) + keptKalidrome) << what;
        }
}

// Unticking a JPG: our ids go, and where the desktop would then fall back to our application
// entry, the program it offers first besides us becomes the default.
TEST(FileTypesKeep, UntickedTypeKeepsTheDesktopsChoice) {
    const std::vector<std::string> offered = {"org.example.kalidrome.desktop", "display-im6.q16.desktop", "eog.desktop"};
    const struct {
        const char* what;
        const char* user;    // the user's mimeapps.list before
        const char* system;  // a list of the system's
        std::vector<std::string> offered;
        const char* after;   // the user's list after
    } cases[] = {
        {"no default anywhere: the desktop's first program but ours", "", "", offered,
         "[Default Applications]\nimage/jpeg=display-im6.q16.desktop;\n"},
        {"the user's default holds", "[Default Applications]\nimage/jpeg=eog.desktop;\n", "", offered,
         "[Default Applications]\nimage/jpeg=eog.desktop;\n"},
        {"a default of the system's lists holds", "", "[Default Applications]\nimage/jpeg=eog.desktop;\n", offered, ""},
        {"a default that is not installed counts for nothing", "[Default Applications]\nimage/jpeg=gone.desktop;\n", "",
         offered, "[Default Applications]\nimage/jpeg=display-im6.q16.desktop;gone.desktop;\n"},
        {"ticked before: the default it had comes back",
         "[Default Applications]\nimage/jpeg=JPG.Vantoscope.Document.desktop;eog.desktop;\n", "", offered,
         "[Default Applications]\nimage/jpeg=eog.desktop;\n"},
        {"given to our application entry in the desktop's settings: taken back as well",
         "# mine\n[Default Applications]\nimage/jpeg=org.example.kalidrome.desktop;\ntext/plain=gedit.desktop;\n", "", offered,
         "# mine\n[Default Applications]\ntext/plain=gedit.desktop;\nimage/jpeg=display-im6.q16.desktop;\n"},
        {"a type only we open: nothing to keep", "", "", {"org.example.kalidrome.desktop"}, ""},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        const desktop::DesktopPlaces places = PlacesIn(dir);
        std::filesystem::create_directories(dir / "config");
        std::filesystem::create_directories(dir / "system/applications");
        if (*c.user) std::ofstream(places.mimeAppsList) << c.user;
        std::ofstream(places.mimeAppsLookup.back()) << c.system;
        FakeDesktop desktop;
        desktop.offered["image/jpeg"] = c.offered;
        desktop::AssociationStore store(places, desktop.Programs());

        EXPECT_TRUE(store.Unpoint(*desktop::TypeNamed("JPG"))) << c.what;
        EXPECT_EQ(Read(places.mimeAppsList), c.after) << c.what;
        EXPECT_FALSE(store.OpensWithUs(*desktop::TypeNamed("JPG"))) << c.what;
    }
}

// A start keeps the desktop's choice of every type it would now give our application entry; it
// changes nothing more, the next start nothing at all; a tick gives the type to us, and the
// untick gives it back.
TEST_F(FileTypesTest, StartsKeepTheDesktopsDefaultsAndTicksComeAndGo) {
    std::filesystem::create_directories(m_dir / "config");
    const std::string mine = "# mine\n[Default Applications]\nimage/tiff=eog.desktop;\n";
    std::ofstream(m_places.mimeAppsList) << mine;
    m_desktop.offered = {{"image/jpeg", {"org.example.kalidrome.desktop", "display-im6.q16.desktop"}},
                         {"image/gif", {"display-im6.q16.desktop", "org.example.kalidrome.desktop"}},
                         {"image/tiff", {"org.example.kalidrome.desktop", "display-im6.q16.desktop"}},
                         {"image/bmp", {"org.example.kalidrome.desktop"}}};
    const std::string kept = mine +
                             "image/gif=display-im6.q16.desktop;\n"
                             "image/jpeg=display-im6.q16.desktop;\n";
    Register();
    EXPECT_EQ(Read(m_places.mimeAppsList), kept);
    Register();
    EXPECT_EQ(Read(m_places.mimeAppsList), kept) << "the next start changes nothing";
    for (const desktop::DocumentType& t : desktop::RegisteredTypes()) EXPECT_FALSE(m_store.OpensWithUs(t)) << t.profileName;

    m_types.Open();
    m_types.SetTypeAssociation(Index("JPG"), 1);
    EXPECT_TRUE(Linked("JPG"));
    EXPECT_FALSE(Linked("GIF"));
    m_types.SetTypeAssociation(Index("JPG"), 0);
    EXPECT_FALSE(Linked("JPG"));
    EXPECT_EQ(Read(m_places.mimeAppsList), kept) << "the untick gives JPG back to the program it had";
}

}  // namespace
