// The loader keeps the last pictures it decoded: going back to one needs no second decode, but a
// file changed since, or a picture changed by an operation, never comes back stale.
#include "document/DecodedCache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "document/ImageLoader.h"
#include "support/PictureFiles.h"
#include "support/TempFolder.h"

namespace {

using namespace std::chrono_literals;

using picobject::test::WritePicture;

// The library's own decoding, counted; the window thread's part done by the test.
class CountingLoader {
public:
    CountingLoader()
        : m_loader([this](PicHandle h, const std::string& path) {
              {
                  std::lock_guard lock(m_mutex);
                  m_decoded.push_back(path);
              }
              return Load(h, path.c_str(), nullptr, -1, -1);
          }) {}

    // Loads path and takes the picture in, as the view does; its size then.
    std::pair<int, int> Show(const std::string& path) {
        std::unique_lock lock(m_mutex);
        const std::size_t before = m_passes;
        lock.unlock();
        m_loader.RequestLoad(path, [this](const CImageLoader::PassResult&) {
            std::lock_guard guard(m_mutex);
            ++m_passes;
            m_reportedOn = std::this_thread::get_id();
            m_done.notify_all();
        });
        lock.lock();
        EXPECT_TRUE(m_done.wait_for(lock, 5s, [&] { return m_passes > before; })) << path;
        lock.unlock();
        m_loader.AdoptLoaded();
        return {GetWidth(m_loader.m_hImage), GetHeight(m_loader.m_hImage)};
    }
    std::vector<std::string> Decoded() {
        std::lock_guard lock(m_mutex);
        return m_decoded;
    }
    PicHandle Shown() { return m_loader.m_hImage; }
    void Replace(PicHandle changed) { m_loader.ReplaceShown(changed); }
    void ReadAhead(const std::string& path) { m_loader.ReadAhead(path); }
    // The thread the last pass was reported on.
    std::thread::id ReportedOn() {
        std::lock_guard lock(m_mutex);
        return m_reportedOn;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    std::size_t m_passes = 0;
    std::thread::id m_reportedOn;
    std::vector<std::string> m_decoded;
    CImageLoader m_loader;
};

TEST(DecodedPictures, BackToAPictureNeedsNoSecondDecode) {
    TempFolder folder;
    const std::string a = WritePicture(folder / "a.bmp", 30, 20), b = WritePicture(folder / "b.bmp", 10, 40);
    CountingLoader loader;
    EXPECT_EQ(loader.Show(a), std::make_pair(30, 20));
    const PicHandle first = loader.Shown();
    EXPECT_EQ(loader.Show(b), std::make_pair(10, 40));
    EXPECT_EQ(loader.Show(a), std::make_pair(30, 20));
    EXPECT_EQ(loader.Decoded(), (std::vector<std::string>{a, b}));
    // The kept picture itself comes back, not a copy: nothing is held twice.
    EXPECT_EQ(loader.Shown(), first);
    // And it comes at once, without waiting for the worker.
    EXPECT_EQ(loader.ReportedOn(), std::this_thread::get_id());
}

TEST(DecodedPictures, AFileReadAheadIsShownWithoutASecondDecode) {
    TempFolder folder;
    const std::string a = WritePicture(folder / "a.bmp", 30, 20), b = WritePicture(folder / "b.bmp", 10, 40);
    CountingLoader loader;
    loader.ReadAhead(a);
    EXPECT_EQ(loader.Show(a), std::make_pair(30, 20));
    loader.ReadAhead(b);
    EXPECT_EQ(loader.Show(b), std::make_pair(10, 40));
    EXPECT_EQ(loader.Decoded(), (std::vector<std::string>{a, b}));

    // A file read ahead and changed before it is shown is decoded again.
    const std::string c = WritePicture(folder / "c.bmp", 5, 5);
    loader.ReadAhead(c);
    for (int i = 0; i < 500 && loader.Decoded().size() < 3; ++i) std::this_thread::sleep_for(5ms);
    ASSERT_EQ(loader.Decoded().size(), 3u);
    WritePicture(c, 7, 9);
    EXPECT_EQ(loader.Show(c), std::make_pair(7, 9));
    EXPECT_EQ(loader.Decoded(), (std::vector<std::string>{a, b, c, c}));
}

TEST(DecodedPictures, AChangedFileOrAChangedPictureIsNeverShownStale) {
    TempFolder folder;
    const std::string a = WritePicture(folder / "a.bmp", 30, 20), b = WritePicture(folder / "b.bmp", 10, 40);
    CountingLoader loader;
    loader.Show(a);
    // An operation turns the shown picture; going elsewhere and back shows the file as it is.
    PicHandle turned = CopyImageObject(loader.Shown());
    ASSERT_TRUE(Rotate(turned, 90));
    loader.Replace(turned);
    loader.Show(b);
    EXPECT_EQ(loader.Show(a), std::make_pair(30, 20));

    loader.Show(b);
    WritePicture(a, 7, 9);  // saved over meanwhile
    EXPECT_EQ(loader.Show(a), std::make_pair(7, 9));
    // The changed picture was not kept, and the picture of the old file was not used.
    EXPECT_EQ(loader.Decoded(), (std::vector<std::string>{a, b, a, a}));
}

TEST(DecodedPictures, TheOldestGoAndLargePicturesAreNotKept) {
    TempFolder folder;
    document::DecodedCache cache(2, 4000);  // room for two 30 x 20 pictures (1840 bytes each)
    auto keep = [&](const std::string& path) {
        cache.Keep(path, *document::FileIdentity::Of(path), InitImageObject(path.c_str(), nullptr, 0, 0));
    };
    const std::string a = WritePicture(folder / "a.bmp", 30, 20), b = WritePicture(folder / "b.bmp", 30, 20),
                      c = WritePicture(folder / "c.bmp", 30, 20), big = WritePicture(folder / "big.bmp", 100, 100);
    keep(a);
    keep(b);
    keep(c);
    keep(big);
    EXPECT_EQ(cache.Take(a), nullptr) << "the oldest went";
    EXPECT_EQ(cache.Take(big), nullptr) << "larger than the byte limit";
    for (const std::string& path : {b, c}) {
        PicHandle h = cache.Take(path);
        ASSERT_NE(h, nullptr) << path;
        EXPECT_EQ(GetWidth(h), 30);
        DeleteImageObject(h);
    }
    EXPECT_EQ(cache.Take(folder / "missing.bmp"), nullptr);
}

}  // namespace
