#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <array>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>

#include "picobject/ImageFile.h"
#include "support/PictureFiles.h"
#include "support/TempFolder.h"
#include "thumbnails/TaggedPng.h"
#include "thumbnails/ThumbnailCache.h"
#include "thumbnails/ThumbnailWorkers.h"

using thumbnails::Thumbnail;
using thumbnails::ThumbnailCache;
using From = Thumbnail::From;
using platform::ThumbnailSize;

namespace {

// A command's standard output (ImageMagick and md5sum, the outside readers of our files).
std::string Output(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
    ::pclose(pipe);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

std::string Quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The name by md5sum, not by our own code.
std::string Md5Name(const TempFolder& scratch, const std::string& uri) {
    const std::string file = scratch / "uri.txt";
    std::ofstream(file, std::ios::binary) << uri;
    return Output("md5sum < " + Quoted(file) + " | cut -c1-32") + ".png";
}

// ImageMagick's reading of a PNG: its size and one text tag.
std::string Identify(const std::string& png, const std::string& format) {
    return Output("identify -format " + Quoted(format) + " " + Quoted("png:" + png) + " 2>&1");
}

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

time_t MTimeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mtime : 0;
}

// Moves the file's change time on, as a later edit does.
void Age(const std::string& path, time_t seconds) {
    const timespec times[2] = {{MTimeOf(path) + seconds, 0}, {MTimeOf(path) + seconds, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

class ThumbnailCacheTest : public ::testing::Test {
protected:
    TempFolder pictures;
    TempFolder cacheHome;
    std::string home = cacheHome / "thumbnails";
    ThumbnailCache cache{ThumbnailSize::Normal, home};
};

TEST_F(ThumbnailCacheTest, NameTagsSizeAndModeForEveryKindOfPath) {
    static const struct {
        const char* name;
        const char* escaped;
        int width, height;
        int thumbWidth, thumbHeight;
    } kCases[] = {
        {"plain.jpg", "plain.jpg", 400, 300, 128, 96},
        {"summer day 1.jpg", "summer%20day%201.jpg", 300, 400, 96, 128},
        {"\xc3\xa9t\xc3\xa9 \xe6\x97\xa5.bmp", "%C3%A9t%C3%A9%20%E6%97%A5.bmp", 1000, 500, 128, 64},
        {"\xe9t\xe9.tif", "%E9t%E9.tif", 64, 40, 64, 40},  // a Latin-1 name; smaller than a thumbnail
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.escaped);
        const std::string path = picobject::test::WritePicture(pictures / c.name, c.width, c.height);
        const Thumbnail made = cache.Get(path);
        ASSERT_EQ(made.from, From::Made) << made.reason;
        EXPECT_EQ(made.image.width, c.thumbWidth);
        EXPECT_EQ(made.image.height, c.thumbHeight);

        const std::string uri = "file://" + pictures.path() + "/" + c.escaped;
        const std::string png = home + "/normal/" + Md5Name(cacheHome, uri);
        ASSERT_TRUE(std::filesystem::exists(png)) << png;
        EXPECT_EQ(cache.ThumbnailPath(uri), png);
        EXPECT_EQ(ModeOf(png), 0600u);
        EXPECT_EQ(ModeOf(home), 0700u);
        EXPECT_EQ(ModeOf(home + "/normal"), 0700u);
        EXPECT_EQ(Identify(png, "%w %h"), std::to_string(c.thumbWidth) + " " + std::to_string(c.thumbHeight));
        EXPECT_EQ(Identify(png, "%[Thumb::URI]"), uri);
        EXPECT_EQ(Identify(png, "%[Thumb::MTime]"), std::to_string(MTimeOf(path)));
        EXPECT_EQ(Identify(png, "%[Thumb::Size]"), std::to_string(std::filesystem::file_size(path)));
        EXPECT_EQ(Identify(png, "%[Thumb::Image::Width] %[Thumb::Image::Height]"),
                  std::to_string(c.width) + " " + std::to_string(c.height));
        EXPECT_EQ(Identify(png, "%[Software]"), "Kalidrome 1.0.0");

        EXPECT_EQ(cache.Get(path).from, From::Cache);
    }
    // Nothing but the thumbnails themselves is left in the folder (no temporary files).
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home + "/normal"), {}), 4);
}

TEST_F(ThumbnailCacheTest, StaleThumbnailIsRemadeAfterTheFileChanges) {
    const std::string path = picobject::test::WritePicture(pictures / "cat.jpg", 400, 300);
    ASSERT_EQ(cache.Get(path).from, From::Made);
    picobject::test::WritePicture(path, 200, 400);
    Age(path, 5);
    const Thumbnail again = cache.Get(path);
    ASSERT_EQ(again.from, From::Made) << again.reason;
    EXPECT_EQ(again.image.width, 64);
    EXPECT_EQ(again.image.height, 128);
    const std::string png = cache.ThumbnailPath(platform::ThumbnailUri(path));
    EXPECT_EQ(Identify(png, "%[Thumb::MTime] %w"), std::to_string(MTimeOf(path)) + " 64");
    EXPECT_EQ(cache.Get(path).from, From::Cache);
}

TEST_F(ThumbnailCacheTest, BrokenFileGetsAFailureEntryAndNoSecondTryWhileUnchanged) {
    const std::string path = pictures / "broken.jpg";
    std::ofstream(path, std::ios::binary) << "\xff\xd8\xff\xe0 not really a JPEG";
    const Thumbnail first = cache.Get(path);
    EXPECT_EQ(first.from, From::Failed);
    EXPECT_NE(first.reason.find("JPEG"), std::string::npos) << first.reason;

    const std::string uri = platform::ThumbnailUri(path);
    const std::string entry = home + "/fail/kalidrome-1.0.0/" + Md5Name(cacheHome, uri);
    ASSERT_TRUE(std::filesystem::exists(entry));
    EXPECT_EQ(ModeOf(entry), 0600u);
    EXPECT_EQ(ModeOf(home + "/fail"), 0700u);
    EXPECT_EQ(Identify(entry, "%[Thumb::URI] %[Thumb::MTime]"), uri + " " + std::to_string(MTimeOf(path)));
    EXPECT_FALSE(std::filesystem::exists(cache.ThumbnailPath(uri)));

    // Unchanged, it is not read again: the entry answers.
    const Thumbnail second = cache.Get(path);
    EXPECT_EQ(second.from, From::Failed);
    EXPECT_NE(second.reason.find("unchanged"), std::string::npos) << second.reason;

    // Mended, it gets its thumbnail.
    picobject::test::WritePicture(path, 40, 30);
    Age(path, 5);
    EXPECT_EQ(cache.Get(path).from, From::Made);
}

TEST_F(ThumbnailCacheTest, MissingFileIsNoFailureEntry) {
    const Thumbnail none = cache.Get(pictures / "gone.jpg");
    EXPECT_EQ(none.from, From::Failed);
    EXPECT_FALSE(std::filesystem::exists(home + "/fail"));
}

TEST_F(ThumbnailCacheTest, ThumbnailOfAnotherProgramIsUsedAsItIs) {
    const std::string path = picobject::test::WritePicture(pictures / "dog.jpg", 400, 300);
    const std::string uri = platform::ThumbnailUri(path);
    const std::string png = cache.ThumbnailPath(uri);
    std::filesystem::create_directories(home + "/normal");
    // A red thumbnail of the wrong shape: only its tags tie it to the file.
    Output("convert -size 100x50 xc:red -set Thumb::URI " + Quoted(uri) + " -set Thumb::MTime " +
        std::to_string(MTimeOf(path)) + " " + Quoted("png32:" + png));
    ASSERT_EQ(Identify(png, "%[Thumb::URI]"), uri);
    const Thumbnail found = cache.Get(path);
    ASSERT_EQ(found.from, From::Cache);
    ASSERT_EQ(found.image.width, 100);
    ASSERT_EQ(found.image.height, 50);
    const std::uint8_t* bgra = found.image.row(25) + 4 * 50;
    EXPECT_EQ((std::array<int, 4>{bgra[0], bgra[1], bgra[2], bgra[3]}), (std::array<int, 4>{0, 0, 255, 255}));

    // Its time no longer the file's, it is replaced by ours.
    Age(path, 5);
    EXPECT_EQ(cache.Get(path).from, From::Made);
    EXPECT_EQ(Identify(png, "%w %h %[Software]"), "128 96 Kalidrome 1.0.0");
}

TEST_F(ThumbnailCacheTest, ExifOrientationIsHeeded) {
    const std::string path = pictures / "turned.jpg";
    // Stored landscape, meant to be seen turned a quarter: the fixture's EXIF block (orientation
    // 6) kept by ImageMagick on a larger copy.
    Output("convert " + Quoted(std::string(KALIDROME_FIXTURES) + "/orient6.jpg") + " -resize '400x200!' " + Quoted(path));
    ASSERT_EQ(Output("identify -format %[orientation] " + Quoted(path)), "RightTop");
    const Thumbnail made = cache.Get(path);
    ASSERT_EQ(made.from, From::Made) << made.reason;
    EXPECT_EQ(made.image.width, 64);
    EXPECT_EQ(made.image.height, 128);
    EXPECT_EQ(Identify(cache.ThumbnailPath(platform::ThumbnailUri(path)), "%[Thumb::Image::Width]x%[Thumb::Image::Height]"),
              "200x400");
}

TEST_F(ThumbnailCacheTest, AWideGamutPictureIsThumbnailedInSrgb) {
    const std::string path = pictures / "wide.png";
    // Adobe RGB's green (32, 160, 64) is (0, 161, 52) in sRGB, as ImageMagick converts it.
    Output("convert -size 300x200 xc:'#20a040' -profile /usr/share/color/icc/compatibleWithAdobeRGB1998.icc " +
           Quoted(path));
    const Thumbnail made = cache.Get(path);
    ASSERT_EQ(made.from, From::Made) << made.reason;
    const std::string thumbnail = cache.ThumbnailPath(platform::ThumbnailUri(path));
    EXPECT_EQ(Output("exiftool -s3 -ProfileDescription " + Quoted(thumbnail)), "") << "the cache's pictures are sRGB";
    const std::string pixel = Output("convert " + Quoted("png:" + thumbnail) + " -format '%[fx:int(255*p{10,10}.r+.5)],%[fx:int(255*p{10,10}.g+.5)],%[fx:int(255*p{10,10}.b+.5)]' info:");
    int r = -1, g = -1, b = -1;
    ASSERT_EQ(std::sscanf(pixel.c_str(), "%d,%d,%d", &r, &g, &b), 3) << pixel;
    EXPECT_LE(r, 2);
    EXPECT_NEAR(g, 161, 2);
    EXPECT_NEAR(b, 52, 2);
}

TEST_F(ThumbnailCacheTest, UnwritableCacheStillGivesTheThumbnail) {
    // A file where the cache's folder should be: no folder can be made there, whoever runs.
    std::ofstream(home) << "in the way";
    const std::string path = picobject::test::WritePicture(pictures / "a.jpg", 400, 300);
    const Thumbnail made = cache.Get(path);
    EXPECT_EQ(made.from, From::Made);
    EXPECT_EQ(made.image.width, 128);
}

TEST(ThumbnailWorkers, TakeFilesInOrderAndDropWhatIsNoLongerWanted) {
    TempFolder pictures, cacheHome;
    const ThumbnailCache cache(ThumbnailSize::Normal, cacheHome / "thumbnails");
    std::vector<std::string> paths;
    for (int i = 0; i < 6; ++i)
        paths.push_back(picobject::test::WritePicture(pictures / ("p" + std::to_string(i) + ".bmp"), 200, 100));

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> done;
    bool held = true;
    {
        thumbnails::ThumbnailWorkers workers(
            cache,
            [&](const std::string& path, Thumbnail thumbnail) {
                std::unique_lock lock(mutex);
                EXPECT_EQ(thumbnail.from, From::Made) << path;
                done.push_back(path);
                changed.notify_all();
                // The first file holds the one worker while the test changes what it wants.
                changed.wait(lock, [&] { return !held; });
            },
            1);
        workers.Want(paths);
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return !done.empty(); });
        }
        workers.Want({paths[5], paths[3]});
        {
            std::lock_guard lock(mutex);
            held = false;
        }
        changed.notify_all();
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return done.size() == 3; });
    }
    EXPECT_EQ(done, (std::vector<std::string>{paths[0], paths[5], paths[3]}));
}

TEST(ThumbnailWorkers, EveryFileGetsAnAnswer) {
    TempFolder pictures, cacheHome;
    const ThumbnailCache cache(ThumbnailSize::Large, cacheHome / "thumbnails");
    std::vector<std::string> paths;
    for (int i = 0; i < 24; ++i)
        paths.push_back(picobject::test::WritePicture(pictures / ("p" + std::to_string(i) + ".jpg"), 600, 400));
    paths.push_back(pictures / "missing.jpg");
    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::string, From> answers;
    thumbnails::ThumbnailWorkers workers(cache, [&](const std::string& path, Thumbnail thumbnail) {
        std::lock_guard lock(mutex);
        answers[path] = thumbnail.from;
        changed.notify_all();
    });
    workers.Want(paths);
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return answers.size() == paths.size(); });
    for (int i = 0; i < 24; ++i) EXPECT_EQ(answers[paths[i]], From::Made) << paths[i];
    EXPECT_EQ(answers[paths.back()], From::Failed);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cacheHome / "thumbnails/large"), {}), 24);
}

}  // namespace

// Workers let go while a file is being made return at once; the file's answer goes nowhere,
// and its thread ends on its own once the file is done.
TEST(ThumbnailWorkers, LetGoWithoutWaitingForTheFileBeingMade) {
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false, released = false, finished = false;
    int answers = 0;
    {
        thumbnails::ThumbnailWorkers workers(
            [&](const std::string&) {
                std::unique_lock lock(mutex);
                started = true;
                changed.notify_all();
                changed.wait(lock, [&] { return released; });
                finished = true;
                changed.notify_all();
                return Thumbnail{};
            },
            [&](const std::string&, Thumbnail) {
                std::lock_guard lock(mutex);
                ++answers;
            },
            1);
        workers.Want({"a", "b", "c"});
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return started; });
    }
    // Had the owner waited for the file, it would never have come here: the file waits for us.
    std::unique_lock lock(mutex);
    EXPECT_FALSE(finished);
    released = true;
    changed.notify_all();
    changed.wait(lock, [&] { return finished; });
    lock.unlock();
    // The next workers join the ended thread; "b" and "c" were dropped, "a" answered nowhere.
    thumbnails::ThumbnailWorkers later([](const std::string&) { return Thumbnail{}; }, {}, 1);
    EXPECT_EQ(answers, 0);
}
