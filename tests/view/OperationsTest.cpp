// The Operations menu without a window: the depth dialog's preset, the size dialog's checks, what
// reaches the library, and the worker that changes a copy of the picture.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "picobject/Image.h"
#include "picobject/ImageFile.h"
#include "picobject/PicObject.h"
#include "support/TempFolder.h"
#include "view/OperationRules.h"
#include "view/OperationWorker.h"

namespace {

using view::PictureOperation;
using Kind = view::PictureOperation::Kind;

TEST(OperationRules, DepthPresetByPresentBits) {
    struct Case {
        int bits;
        view::DepthPreset preset;
    };
    const Case cases[] = {
        {1, {-1, 0}}, {4, {-1, 0}}, {8, {0, 2}},   {16, {1, 2}},
        {24, {2, 1}}, {32, {3, 2}}, {2, {-1, -1}}, {0, {-1, -1}},
    };
    for (const Case& c : cases) EXPECT_EQ(view::DepthPresetFor(c.bits), c.preset) << c.bits << " bits";
}

TEST(OperationRules, ChoicesBecomeLibraryArguments) {
    EXPECT_EQ(view::DepthOperation(0), (PictureOperation{Kind::Depth, 8}));
    EXPECT_EQ(view::DepthOperation(1), (PictureOperation{Kind::Depth, 16}));
    EXPECT_EQ(view::DepthOperation(2), (PictureOperation{Kind::Depth, 24}));
    EXPECT_EQ(view::DepthOperation(3), (PictureOperation{Kind::Depth, 32}));
    EXPECT_FALSE(view::DepthOperation(-1));  // nothing chosen: nothing done
    EXPECT_EQ(view::RotateOperation(0), (PictureOperation{Kind::Rotate, 90}));
    EXPECT_EQ(view::RotateOperation(1), (PictureOperation{Kind::Rotate, 180}));
    EXPECT_EQ(view::RotateOperation(2), (PictureOperation{Kind::Rotate, 270}));
    EXPECT_FALSE(view::RotateOperation(-1));
    EXPECT_FALSE(view::RotateOperation(3));
}

TEST(OperationRules, SizeFieldsTakeIntegersFrom1To2500) {
    const std::string between = "Please enter an integer between 1 and 2500.";
    const std::string integer = "Please enter an integer.";
    struct Case {
        const char* text;
        std::optional<int> value;
        std::string message;
    };
    const Case cases[] = {
        {"1", 1, ""},          {"2500", 2500, ""},  {" 640 ", 640, ""},     {"+7", 7, ""},
        {"0", {}, between},    {"2501", {}, between}, {"-3", {}, between},
        {"12a", {}, integer},  {"", {}, integer},   {"  ", {}, integer},    {"a12", {}, integer},
        {"1 2", {}, integer},  {"-", {}, integer},  {"99999999999", {}, integer},
    };
    for (const Case& c : cases) {
        const view::SideCheck check = view::CheckSide(c.text);
        EXPECT_EQ(check.value, c.value) << '"' << c.text << '"';
        EXPECT_EQ(check.message, c.message) << '"' << c.text << '"';
    }
    EXPECT_EQ(view::CurrentSizeText(300, 200), "The current size is 300 by 200");
}

// A picture of distinct pixels, as the library holds it after a load.
class PictureTest : public testing::Test {
protected:
    void SetUp() override {
        picobject::Image image;
        ASSERT_TRUE(image.Allocate(3, 2, 24));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) image.row(y)[3 * x] = static_cast<std::uint8_t>(10 * y + x);
        ASSERT_TRUE(picobject::SaveImageFile(m_folder / "p.bmp", image, {}));
        m_h = InitImageObject((m_folder / "p.bmp").c_str(), nullptr, -1, -1);
        ASSERT_TRUE(IsLoaded(m_h));
    }
    void TearDown() override { DeleteImageObject(m_h); }

    static int Blue(PicHandle h, int x, int y) { return GetPicture(h)->row(y)[3 * x]; }

    TempFolder m_folder;
    PicHandle m_h = nullptr;
};

TEST_F(PictureTest, OperationsReachTheLibrary) {
    ASSERT_TRUE(view::Apply(m_h, *view::RotateOperation(0)));
    EXPECT_EQ(GetWidth(m_h), 2);
    EXPECT_EQ(GetHeight(m_h), 3);
    EXPECT_EQ(Blue(m_h, 0, 0), 10);  // clockwise: the bottom-left corner comes to the top left
    EXPECT_EQ(Blue(m_h, 1, 0), 0);

    ASSERT_TRUE(view::Apply(m_h, {Kind::Stretch, 7, 5}));
    EXPECT_EQ(GetWidth(m_h), 7);
    EXPECT_EQ(GetHeight(m_h), 5);

    ASSERT_TRUE(view::Apply(m_h, *view::DepthOperation(0)));
    EXPECT_EQ(GetNumBits(m_h), 8);
    ASSERT_TRUE(view::Apply(m_h, *view::DepthOperation(2)));
    EXPECT_EQ(GetNumBits(m_h), 24);

    EXPECT_FALSE(view::Apply(m_h, {Kind::Rotate, 45}));
    EXPECT_EQ(GetWidth(m_h), 7);
}

TEST_F(PictureTest, WorkerChangesACopyAndHandsItOver) {
    view::COperationWorker worker;
    std::atomic<int> done{0};
    ASSERT_TRUE(worker.Start(m_h, {Kind::Reverse}, [&done] { ++done; }));
    EXPECT_TRUE(worker.Busy());
    EXPECT_FALSE(worker.Start(m_h, {Kind::Invert}, {}));  // one at a time
    for (int i = 0; i < 500 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(done, 1);
    EXPECT_TRUE(worker.Busy());  // until the result is taken

    PicHandle changed = worker.TakeResult();
    ASSERT_NE(changed, nullptr);
    EXPECT_FALSE(worker.Busy());
    EXPECT_EQ(Blue(m_h, 0, 0), 0);  // the shown picture was left alone
    EXPECT_EQ(Blue(changed, 0, 0), 2);
    EXPECT_EQ(Blue(changed, 2, 1), 10);
    DeleteImageObject(changed);

    // A refused operation hands over nothing and frees the worker.
    done = 0;
    ASSERT_TRUE(worker.Start(m_h, {Kind::Stretch, 0, 0}, [&done] { ++done; }));
    for (int i = 0; i < 500 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(worker.TakeResult(), nullptr);
    EXPECT_FALSE(worker.Busy());

    // The worker ends with a run under way: it waits for it and frees what nobody took.
    ASSERT_TRUE(worker.Start(m_h, {Kind::Invert}, {}));
}

}  // namespace
