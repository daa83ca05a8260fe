#include "document/ImageLoader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "picobject/Image.h"
#include "support/OversizeFiles.h"
#include "support/TempFolder.h"

namespace {

using namespace std::chrono_literals;

// A decoder that records what it was asked for, can be held inside a load, and fails on demand.
class FakeDecoder {
public:
    int Decode(const std::string& path) {
        std::unique_lock lock(m_mutex);
        m_started.push_back(path);
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return !m_hold; });
        if (path == "boom") throw std::bad_alloc();
        return path == "bad" ? 0 : 1;
    }
    void Hold(bool hold) {
        std::lock_guard lock(m_mutex);
        m_hold = hold;
        m_changed.notify_all();
    }
    bool WaitStarted(size_t count, std::chrono::milliseconds timeout = 5s) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, timeout, [&] { return m_started.size() >= count; });
    }
    std::vector<std::string> Started() {
        std::lock_guard lock(m_mutex);
        return m_started;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_started;
    bool m_hold = false;
};

// Collects what the loader reports, standing in for the window thread.
class Window {
public:
    CImageLoader::Target Target() {
        return [this](const CImageLoader::PassResult& r) {
            std::lock_guard lock(m_mutex);
            m_results.push_back(r.failed);
            m_previews.push_back(r.preview);
            m_changed.notify_all();
        };
    }
    bool WaitPasses(size_t count, std::chrono::milliseconds timeout = 5s) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, timeout, [&] { return m_results.size() >= count; });
    }
    std::vector<bool> Failures() {
        std::lock_guard lock(m_mutex);
        return m_results;
    }
    // Which passes brought a quick look.
    std::vector<bool> Previews() {
        std::lock_guard lock(m_mutex);
        return m_previews;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<bool> m_results;
    std::vector<bool> m_previews;
};

CImageLoader::Decoder Using(FakeDecoder& fake) {
    return [&fake](PicHandle, const std::string& path) { return fake.Decode(path); };
}

TEST(ImageLoader, RequestsMadeDuringALoadCollapseToTheLatest) {
    FakeDecoder fake;
    Window window;
    CImageLoader loader(Using(fake));
    fake.Hold(true);
    loader.RequestLoad("first", window.Target());
    ASSERT_TRUE(fake.WaitStarted(1));
    EXPECT_EQ(loader.m_bLoading, 1);
    loader.RequestLoad("second");
    loader.RequestLoad("third");
    EXPECT_EQ(loader.Path(), "third");
    fake.Hold(false);
    ASSERT_TRUE(window.WaitPasses(2));
    EXPECT_FALSE(window.WaitPasses(3, 300ms)) << "exactly one more pass";
    EXPECT_EQ(fake.Started(), (std::vector<std::string>{"first", "third"}));
    EXPECT_EQ(loader.m_bLoading, 0);
}

TEST(ImageLoader, FailuresAreReportedAndTheNextPassClearsThem) {
    FakeDecoder fake;
    Window window;
    CImageLoader loader(Using(fake));
    const struct {
        const char* path;
        bool failed;
        const char* error;
    } steps[] = {
        {"bad", true, "Error loading image"},
        {"good", false, nullptr},
        {"boom", true, "Library error"},
        {"good again", false, nullptr},
    };
    size_t passes = 0;
    for (const auto& step : steps) {
        loader.RequestLoad(step.path, window.Target());
        ASSERT_TRUE(window.WaitPasses(++passes)) << step.path;
        EXPECT_EQ(window.Failures().back(), step.failed) << step.path;
        EXPECT_EQ(loader.m_bError, step.failed ? 1 : 0) << step.path;
        if (step.error) {
            EXPECT_EQ(loader.Error(), step.error) << step.path;
        }
    }
    EXPECT_EQ(fake.Started().size(), 4u) << "a raised failure does not end the service";
}

// With the library itself: the reason for a refusal, and the note of a picture shown reduced.
TEST(ImageLoader, PicturesOverTheLimitSayWhy) {
    TempFolder folder;
    ASSERT_TRUE(picobject::test::WriteBmpHeader(folder / "huge.bmp", 20000, 20000));
    ASSERT_TRUE(picobject::test::WriteGreyJpeg(folder / "huge.jpg", 20000, 20000));
    Window window;
    CImageLoader loader;
    loader.RequestLoad(folder / "huge.bmp", window.Target());
    ASSERT_TRUE(window.WaitPasses(1, 20s));
    EXPECT_EQ(loader.Error(), "Error loading image: BMP: 20000 x 20000 is larger than the 268-megapixel limit");

    loader.RequestLoad(folder / "huge.jpg");
    ASSERT_TRUE(window.WaitPasses(2, 20s));
    EXPECT_FALSE(window.Failures().back());
    ASSERT_TRUE(loader.AdoptLoaded());
    EXPECT_EQ(GetWidth(loader.m_hImage), 10000);
    EXPECT_EQ(loader.ReducedNote(), "Shown reduced to 1/2: 20000 x 20000 is larger than the 268-megapixel limit");
}

// With the library itself: whatever the cause, the failed pass's error says it.
TEST(ImageLoader, AFailedLoadSaysWhy) {
    TempFolder folder;
    {
        std::ofstream(folder / "text.gif") << "not a picture at all";
    }
    std::filesystem::create_symlink("loop-b.jpg", folder / "loop-a.jpg");
    std::filesystem::create_symlink("loop-a.jpg", folder / "loop-b.jpg");
    ASSERT_TRUE(picobject::test::WriteBmpHeader(folder / "wide.bmp", 100000, 1));
    const struct {
        std::string file;
        const char* error;
    } kCases[] = {
        {"text.gif", "Error loading image: not a GIF file, nor of another format read here"},
        {"loop-a.jpg", "Error loading image: cannot open the file: Too many levels of symbolic links"},
        {"wide.bmp", "Error loading image: BMP: header says 100000 x 1 but no pixel data follows"},
    };
    Window window;
    CImageLoader loader;
    std::size_t passes = 0;
    for (const auto& c : kCases) {
        loader.RequestLoad(folder / c.file, window.Target());
        ASSERT_TRUE(window.WaitPasses(++passes, 20s)) << c.file;
        EXPECT_TRUE(window.Failures().back()) << c.file;
        EXPECT_EQ(loader.Error(), c.error);
    }
}

TEST(ImageLoader, ARequestWithoutATargetIsDropped) {
    FakeDecoder fake;
    Window window;
    CImageLoader loader(Using(fake));
    loader.RequestLoad("early");
    EXPECT_FALSE(fake.WaitStarted(1, 300ms));
    EXPECT_EQ(loader.Path(), "");
    loader.RequestLoad("later", window.Target());
    ASSERT_TRUE(window.WaitPasses(1));
    EXPECT_EQ(fake.Started(), (std::vector<std::string>{"later"}));
}

TEST(ImageLoader, ARequestForAnotherFileDropsAReadAheadNotBegun) {
    FakeDecoder fake;
    Window window;
    CImageLoader loader(Using(fake));
    fake.Hold(true);
    loader.RequestLoad("shown", window.Target());
    ASSERT_TRUE(fake.WaitStarted(1));
    loader.ReadAhead(KALIDROME_FIXTURES "/bmp24.bmp");  // a file: it would be read
    loader.RequestLoad("elsewhere");
    fake.Hold(false);
    ASSERT_TRUE(window.WaitPasses(2));
    EXPECT_FALSE(fake.WaitStarted(3, 300ms));
    EXPECT_EQ(fake.Started(), (std::vector<std::string>{"shown", "elsewhere"}));
}

// The command line's file read ahead while the window is built: the request that comes meanwhile
// takes that pass's picture, also one the cache would not keep (the fake's are empty).
TEST(ImageLoader, ARequestDuringTheReadAheadOfItsFileTakesItsPicture) {
    FakeDecoder fake;
    Window window;
    CImageLoader loader(Using(fake));
    const std::string file = KALIDROME_FIXTURES "/bmp24.bmp";  // read ahead only when it is a file
    fake.Hold(true);
    loader.ReadAhead(file);
    ASSERT_TRUE(fake.WaitStarted(1));
    loader.RequestLoad(file, window.Target());
    fake.Hold(false);
    ASSERT_TRUE(window.WaitPasses(1));
    EXPECT_FALSE(window.Failures().front());
    EXPECT_FALSE(fake.WaitStarted(2, 300ms));
    EXPECT_EQ(fake.Started(), (std::vector<std::string>{file}));
}

// The command line's file read ahead for the first window: a request at actual size that comes
// while the full picture is decoded gets the quick look at once, or as soon as it is made when it
// comes before; then the read-ahead's full picture, decoded once. Fitted, it waits for the full.
TEST(ImageLoader, AReadAheadsQuickLookGoesToTheRequestThatComesMeanwhile) {
    struct Case {
        const char* what;
        bool beforeQuickLook;
        CImageLoader::Box window;
        std::vector<bool> previews;
    };
    for (const Case& c : {Case{"while the full decode runs", false, {790, 540, true}, {true, false}},
                          Case{"while the quick look is made", true, {790, 540, true}, {true, false}},
                          Case{"fitted", false, {790, 540, false}, {false}}}) {
        SCOPED_TRACE(c.what);
        FakeDecoder fake;
        std::mutex mutex;
        std::condition_variable changed;
        bool holdQuickLook = c.beforeQuickLook, quickLookStarted = false;
        std::vector<std::pair<int, int>> boxes;
        CImageLoader loader(Using(fake), [&](PicHandle, const std::string&, int w, int h, bool) {
            std::unique_lock lock(mutex);
            boxes.emplace_back(w, h);
            quickLookStarted = true;
            changed.notify_all();
            changed.wait(lock, [&] { return !holdQuickLook; });
            return 1;
        });
        Window window;
        const std::string file = KALIDROME_FIXTURES "/bmp24.bmp";
        fake.Hold(true);
        loader.ReadAhead(file, {800, 600, true});
        if (c.beforeQuickLook) {
            std::unique_lock lock(mutex);
            ASSERT_TRUE(changed.wait_for(lock, 5s, [&] { return quickLookStarted; }));
        } else {
            ASSERT_TRUE(fake.WaitStarted(1));
        }
        loader.RequestLoad(file, window.Target(), c.window);
        if (c.beforeQuickLook) {
            std::lock_guard lock(mutex);
            holdQuickLook = false;
            changed.notify_all();
        }
        if (c.previews.front()) {
            ASSERT_TRUE(window.WaitPasses(1)) << "the quick look, with the full decode still held";
            ASSERT_TRUE(loader.AdoptLoaded());
            EXPECT_TRUE(loader.FullPictureComing());
            EXPECT_EQ(loader.m_bLoading, 1);
        } else {
            EXPECT_FALSE(window.WaitPasses(1, 300ms));
        }
        fake.Hold(false);
        ASSERT_TRUE(window.WaitPasses(c.previews.size()));
        ASSERT_TRUE(loader.AdoptLoaded());
        EXPECT_FALSE(loader.FullPictureComing());
        EXPECT_EQ(loader.m_bLoading, 0);
        EXPECT_FALSE(window.WaitPasses(c.previews.size() + 1, 300ms));
        EXPECT_EQ(fake.Started(), (std::vector<std::string>{file})) << "the full picture decoded once";
        std::lock_guard lock(mutex);
        EXPECT_EQ(boxes, (std::vector<std::pair<int, int>>{{800, 600}}));
        EXPECT_EQ(window.Previews(), c.previews);
    }
}

// Fitted, a large picture shows first as a quick look; the full picture follows and is what the
// commands get.
TEST(ImageLoader, AQuickLookIsFollowedByTheFullPicture) {
    FakeDecoder fake;
    std::mutex mutex;
    std::vector<std::pair<int, int>> boxes;
    CImageLoader loader(Using(fake), [&](PicHandle, const std::string&, int w, int h, bool) {
        std::lock_guard lock(mutex);
        boxes.emplace_back(w, h);
        return 1;
    });
    Window window;
    fake.Hold(true);
    loader.RequestLoad("large.jpg", window.Target(), {800, 600, false});
    ASSERT_TRUE(window.WaitPasses(1));
    ASSERT_TRUE(loader.AdoptLoaded());
    EXPECT_TRUE(loader.FullPictureComing());
    EXPECT_EQ(loader.m_bLoading, 1) << "loading until the full picture is there";
    std::thread release([&] {
        std::this_thread::sleep_for(100ms);
        fake.Hold(false);
    });
    EXPECT_TRUE(loader.WaitForFullPicture());
    release.join();
    ASSERT_TRUE(window.WaitPasses(2)) << "the full picture's pass is told too";
    EXPECT_EQ(loader.m_bLoading, 0);
    EXPECT_TRUE(loader.Busy()) << "the quick look is still on screen";
    ASSERT_TRUE(loader.AdoptLoaded());
    EXPECT_FALSE(loader.FullPictureComing());
    EXPECT_FALSE(loader.Busy());
    EXPECT_EQ(loader.m_bLoading, 0);
    EXPECT_FALSE(loader.WaitForFullPicture()) << "nothing more to wait for";
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(boxes, (std::vector<std::pair<int, int>>{{800, 600}}));
        EXPECT_EQ(window.Previews(), (std::vector<bool>{true, false}));
    }

    // Without a box, no quick look.
    loader.RequestLoad("small.jpg");
    ASSERT_TRUE(window.WaitPasses(3));
    std::lock_guard lock(mutex);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST(ImageLoader, GoneElsewhereAfterAQuickLookTheFullDecodeIsDropped) {
    FakeDecoder fake;
    Window window;
    CImageLoader* self = nullptr;
    CImageLoader loader(Using(fake), [](PicHandle, const std::string&, int, int, bool) { return 1; });
    self = &loader;
    bool asked = false;
    loader.RequestLoad(
        "large.jpg",
        [&, inner = window.Target()](const CImageLoader::PassResult& r) {
            // The user moves on while the quick look is on its way to the screen.
            if (r.preview && !asked) {
                asked = true;
                self->RequestLoad("other.jpg");
            }
            inner(r);
        },
        {640, 480, false});
    ASSERT_TRUE(window.WaitPasses(2));
    EXPECT_FALSE(window.WaitPasses(3, 300ms));
    EXPECT_EQ(fake.Started(), (std::vector<std::string>{"other.jpg"}));
    EXPECT_EQ(loader.Path(), "other.jpg");
}

// Fitted, the picture's display copy is made on the worker, never on the window thread, also for
// a picture kept from before; at actual size and after a change there is none.
TEST(ImageLoader, TheWorkerMakesAFittedWindowsDisplayCopy) {
    std::mutex mutex;
    std::vector<std::thread::id> makers;
    Window window;
    CImageLoader loader;
    loader.SetDisplayCopyMaker([&](const picobject::Image& picture, CImageLoader::Box box) {
        std::lock_guard lock(mutex);
        makers.push_back(std::this_thread::get_id());
        picobject::Image copy;
        copy.Allocate(box.width, picture.height, 24);
        return copy;
    });
    const std::string first = KALIDROME_FIXTURES "/bmp24.bmp", second = KALIDROME_FIXTURES "/bmp8.bmp";
    size_t passes = 0;
    auto show = [&](const std::string& path, CImageLoader::Box box) {
        loader.RequestLoad(path, window.Target(), box);
        EXPECT_TRUE(window.WaitPasses(++passes)) << path;
        EXPECT_TRUE(loader.AdoptLoaded()) << path;
    };
    show(first, {7, 7, false});
    ASSERT_NE(loader.DisplayCopy(), nullptr);
    EXPECT_EQ(loader.DisplayCopy()->width, 7);
    show(second, {0, 0, false});
    EXPECT_EQ(loader.DisplayCopy(), nullptr) << "at actual size";
    show(first, {9, 9, false});  // kept from before
    ASSERT_NE(loader.DisplayCopy(), nullptr);
    EXPECT_EQ(loader.DisplayCopy()->width, 9);
    loader.ReplaceShown(CopyImageObject(loader.m_hImage));
    EXPECT_EQ(loader.DisplayCopy(), nullptr) << "a changed picture is drawn from itself";
    std::lock_guard lock(mutex);
    EXPECT_EQ(makers.size(), 2u);
    for (const std::thread::id id : makers) EXPECT_NE(id, std::this_thread::get_id());
}

// A resized window's copy is made on the worker from the shown picture, and taken by the window
// thread when told; a picture replaced while the worker reads it waits for the worker to let
// go of it, and the copy made of it is never shown.
TEST(ImageLoader, AResizedWindowsCopyIsMadeOnTheWorkerAndNeverOutlivesItsPicture) {
    std::mutex mutex;
    std::condition_variable changed;
    bool hold = false, making = false;
    std::thread::id maker;
    std::atomic<int> told{0};
    Window window;
    CImageLoader loader;
    loader.SetDisplayCopyMaker([&](const picobject::Image&, CImageLoader::Box box) {
        std::unique_lock lock(mutex);
        maker = std::this_thread::get_id();
        making = true;
        changed.notify_all();
        changed.wait(lock, [&] { return !hold; });
        making = false;
        picobject::Image copy;
        copy.Allocate(box.width, box.height, 24);
        return copy;
    });
    loader.RequestLoad(KALIDROME_FIXTURES "/bmp24.bmp", window.Target());
    ASSERT_TRUE(window.WaitPasses(1));
    ASSERT_TRUE(loader.AdoptLoaded());
    EXPECT_EQ(loader.DisplayCopy(), nullptr) << "at actual size";

    loader.RequestDisplayCopy({5, 4, true}, [&] { ++told; });
    for (int i = 0; i < 500 && told == 0; ++i) std::this_thread::sleep_for(10ms);
    ASSERT_EQ(told, 1);
    EXPECT_NE(maker, std::this_thread::get_id());
    ASSERT_TRUE(loader.AdoptDisplayCopy());
    ASSERT_NE(loader.DisplayCopy(), nullptr);
    EXPECT_EQ(loader.DisplayCopy()->width, 5);
    EXPECT_EQ(loader.DisplayCopy()->height, 4);
    EXPECT_FALSE(loader.AdoptDisplayCopy()) << "taken once";

    {
        std::unique_lock lock(mutex);
        hold = true;
        loader.RequestDisplayCopy({6, 3, true}, [&] { ++told; });
        ASSERT_TRUE(changed.wait_for(lock, 5s, [&] { return making; }));
    }
    std::thread release([&] {
        std::this_thread::sleep_for(100ms);
        std::lock_guard lock(mutex);
        hold = false;
        changed.notify_all();
    });
    loader.ReplaceShown(CopyImageObject(loader.m_hImage));
    release.join();
    {
        std::lock_guard lock(mutex);
        EXPECT_FALSE(making) << "the picture was replaced while the worker read it";
    }
    EXPECT_FALSE(loader.AdoptDisplayCopy()) << "a copy of the picture replaced";
    EXPECT_EQ(loader.DisplayCopy(), nullptr);
}

TEST(ImageLoader, DestroyedInTheMiddleOfALoad) {
    FakeDecoder fake;
    Window window;
    auto loader = std::make_unique<CImageLoader>(Using(fake));
    fake.Hold(true);
    loader->RequestLoad("slow", window.Target());
    ASSERT_TRUE(fake.WaitStarted(1));
    std::thread release([&] {
        std::this_thread::sleep_for(100ms);
        fake.Hold(false);
    });
    loader.reset();  // waits for the worker, which finishes its pass and ends
    release.join();
    EXPECT_LE(window.Failures().size(), 1u);
}

TEST(ImageLoader, TheWindowThreadAdoptsTheDecodedPicture) {
    Window window;
    CImageLoader loader;
    EXPECT_FALSE(IsLoaded(loader.m_hImage));
    loader.RequestLoad(KALIDROME_FIXTURES "/bmp24.bmp", window.Target());
    ASSERT_TRUE(window.WaitPasses(1));
    EXPECT_FALSE(IsLoaded(loader.m_hImage)) << "nothing changes until the window thread takes it";
    ASSERT_TRUE(loader.AdoptLoaded());
    EXPECT_TRUE(IsLoaded(loader.m_hImage));
    EXPECT_GT(GetWidth(loader.m_hImage), 0);
    EXPECT_FALSE(loader.AdoptLoaded());

    loader.RequestLoad(KALIDROME_FIXTURES "/README.md");
    ASSERT_TRUE(window.WaitPasses(2));
    ASSERT_TRUE(loader.AdoptLoaded());
    EXPECT_FALSE(IsLoaded(loader.m_hImage)) << "a failed load shows no picture";
}

// Ctrl+V: the pasted picture takes the screen at once, with no path; a load still under way ends
// unseen, even when another file is asked for before it is over, and Save As gives it its path.
TEST(ImageLoader, APastedPictureTakesTheScreenAndTheLoadUnderWayEndsUnseen) {
    FakeDecoder fake;
    Window window;
    CImageLoader loader(Using(fake));
    fake.Hold(true);
    loader.RequestLoad("slow", window.Target());
    ASSERT_TRUE(fake.WaitStarted(1));
    PicHandle pasted = InitImageObject(KALIDROME_FIXTURES "/bmp24.bmp", nullptr, 0, 0);
    ASSERT_TRUE(IsLoaded(pasted));
    loader.ShowUnsaved(pasted);
    EXPECT_EQ(loader.m_hImage, pasted);
    EXPECT_EQ(loader.Path(), "");
    EXPECT_FALSE(loader.Busy());
    loader.ShownSavedAs("/pictures/pasted.png");
    EXPECT_EQ(loader.Path(), "/pictures/pasted.png");

    loader.RequestLoad("next");
    fake.Hold(false);
    ASSERT_TRUE(fake.WaitStarted(2));
    ASSERT_TRUE(window.WaitPasses(1));
    EXPECT_FALSE(window.WaitPasses(2, 300ms)) << "the slow pass is never reported";
    ASSERT_TRUE(loader.AdoptLoaded());
    EXPECT_NE(loader.m_hImage, pasted);
    EXPECT_EQ(loader.Path(), "next");
}

}  // namespace
