// Undo and Redo through the pictures operations replaced and the actions on files: each step
// gives back exactly what it took, within the byte budget, oldest first out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "document/DecodedCache.h"
#include "picobject/Image.h"
#include "picobject/ImageFile.h"
#include "support/TempFolder.h"
#include "view/UndoHistory.h"

namespace {

class UndoHistoryTest : public testing::Test {
protected:
    // Pictures of one size, told apart by their first pixel.
    PicHandle Picture(int tag) {
        picobject::Image image;
        EXPECT_TRUE(image.Allocate(100, 10, 24));
        std::fill(image.pixels.begin(), image.pixels.end(), 0);
        image.row(0)[0] = static_cast<std::uint8_t>(tag);
        const std::string path = m_folder / (std::to_string(tag) + ".bmp");
        EXPECT_TRUE(picobject::SaveImageFile(path, image, {}));
        return InitImageObject(path.c_str(), nullptr, -1, -1);
    }
    static int Tag(PicHandle h) { return h ? GetPicture(h)->row(0)[0] : -1; }
    TempFolder m_folder;
};

TEST_F(UndoHistoryTest, UndoAndRedoWalkThePicturesBackAndForth) {
    view::UndoHistory history;
    // Shown 1, then operations made 2 and 3 of it.
    PicHandle shown = Picture(1);
    for (int width : {2, 3}) {
        history.PushPicture(shown);
        shown = Picture(width);
    }
    const auto undo = [&] { shown = history.Undo(shown); return Tag(shown); };
    const auto redo = [&] { shown = history.Redo(shown); return Tag(shown); };
    EXPECT_EQ(undo(), 2);
    EXPECT_EQ(undo(), 1);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(history.Undo(shown), nullptr);
    EXPECT_EQ(redo(), 2);
    EXPECT_EQ(redo(), 3);
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(undo(), 2);
    // A new operation after an undo: what was undone cannot come back.
    history.PushPicture(shown);
    shown = Picture(4);
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(undo(), 2);
    EXPECT_EQ(undo(), 1);
    DeleteImageObject(shown);
}

TEST_F(UndoHistoryTest, TheBudgetDropsTheOldestFirst) {
    PicHandle probe = Picture(100);
    const std::size_t one = document::PictureBytes(probe);
    ASSERT_GT(one, 0u);
    DeleteImageObject(probe);
    view::UndoHistory history(2 * one);
    PicHandle shown = Picture(100);
    for (int i = 0; i < 4; ++i) {
        history.PushPicture(shown);
        shown = Picture(100 + i + 1);
        EXPECT_LE(history.HeldBytes(), 2 * one);
    }
    // 100..103 were replaced; 102 and 103 are held.
    shown = history.Undo(shown);
    EXPECT_EQ(Tag(shown), 103);
    shown = history.Undo(shown);
    EXPECT_EQ(Tag(shown), 102);
    EXPECT_FALSE(history.CanUndo());
    // Redo keeps within the budget too.
    shown = history.Redo(shown);
    EXPECT_EQ(Tag(shown), 103);
    EXPECT_LE(history.HeldBytes(), 2 * one);
    // A picture larger than the whole budget is not held at all.
    view::UndoHistory small(one / 2);
    small.PushPicture(Picture(100));
    EXPECT_FALSE(small.CanUndo());
    EXPECT_EQ(small.HeldBytes(), 0u);
    DeleteImageObject(shown);
}

TEST_F(UndoHistoryTest, AnActionIsTakenBackOnceAndStaysWhenRefused) {
    view::UndoHistory history;
    std::vector<std::string> done;
    bool refuse = true;
    history.PushAction([&] {
        done.push_back(refuse ? "refused" : "restored");
        return !refuse;
    });
    EXPECT_EQ(history.Undo(nullptr), nullptr);
    ASSERT_TRUE(history.CanUndo()) << "a refused step stays to be tried again";
    refuse = false;
    history.Undo(nullptr);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(done, (std::vector<std::string>{"refused", "restored"}));

    // Taking it back shows another picture, which clears the history while the step runs.
    history.PushAction([&] {
        history.Clear();
        return true;
    });
    history.Undo(nullptr);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
}

}  // namespace
