#include "frame/BannerPlacement.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using frame::BannerPlacement;
using frame::BannerPlacer;
using frame::BannerSurroundings;
using Action = BannerPlacement::Action;

TEST(BannerFrames, ThirtyOneFramesRunZeroToThirtyThenZero) {
    std::vector<int> seen{0};
    for (int i = 0; i < 32; ++i) seen.push_back(frame::NextBannerFrame(seen.back(), 31));
    for (int i = 0; i <= 30; ++i) EXPECT_EQ(seen[static_cast<std::size_t>(i)], i);
    EXPECT_EQ(seen[31], 0);  // the strip's frame 31 is never shown
    EXPECT_EQ(seen[32], 1);
}

TEST(BannerFrames, FrameIsCentredAndClippedEquallyWhenTheBannerIsLower) {
    EXPECT_EQ(frame::CentredFrameOffset(32, 32), 0);
    EXPECT_EQ(frame::CentredFrameOffset(64, 64), 0);
    EXPECT_EQ(frame::CentredFrameOffset(28, 32), -2);  // two rows cut at the top, two at the bottom
    EXPECT_EQ(frame::CentredFrameOffset(40, 32), 4);
}

// A toolbar 42 pixels high whose banner slot starts at 418, edge 2.
BannerSurroundings Around(int clientWidth, bool toolBarShown = true) {
    BannerSurroundings around;
    around.toolBarShown = toolBarShown;
    around.frame = {10, 20, clientWidth, 600};
    around.clientWidth = clientWidth;
    around.toolBarHeight = 42;
    around.slotLeft = 418;
    around.edge = 2;
    return around;
}

struct Case {
    const char* what;
    BannerSurroundings around;
    Action action;
    frame::BannerRect banner;
    int slotWidth;
};

class BannerPlacementTable : public testing::TestWithParam<Case> {};

TEST_P(BannerPlacementTable, FirstPlacement) {
    const Case& c = GetParam();
    BannerPlacer placer;
    const BannerPlacement placement = placer.Place(c.around);
    EXPECT_EQ(placement.action, c.action);
    EXPECT_EQ(placer.Shown(), c.action == Action::Show);
    if (c.action != Action::Show) return;
    EXPECT_EQ(placement.banner, c.banner);
    EXPECT_EQ(placement.slotWidth, c.slotWidth);
}

// Available width A = 800 - 4e = 792: banner right at A - e = 790, 64 wide, inset 2e top and
// bottom; the slot W = A - 9e - 418 - 64.
INSTANTIATE_TEST_SUITE_P(
    Cases, BannerPlacementTable,
    testing::Values(Case{"wide frame", Around(800), Action::Show, {726, 4, 64, 34}, 292},
                    // W = 2 at 8 + 18 + 418 + 64 + 2 = 510; one pixel less leaves 1.
                    Case{"W exactly 2", Around(510), Action::Show, {436, 4, 64, 34}, 2},
                    Case{"W just below 2", Around(509), Action::Hide, {}, 0},
                    Case{"toolbar hidden", Around(800, false), Action::Hide, {}, 0},
                    Case{"no slot on the toolbar",
                         [] {
                             BannerSurroundings around = Around(800);
                             around.slotLeft.reset();
                             return around;
                         }(),
                         Action::Hide, {}, 0}),
    [](const testing::TestParamInfo<Case>& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(BannerPlacer, UnchangedSurroundingsKeepThePlacementUntilForgotten) {
    BannerPlacer placer;
    ASSERT_EQ(placer.Place(Around(800)).action, Action::Show);
    EXPECT_EQ(placer.Place(Around(800)).action, Action::Keep);
    // Maximised with the very same rectangle: the frame forgets, and the banner is placed anew.
    placer.Forget();
    EXPECT_EQ(placer.Place(Around(800)).action, Action::Show);
    EXPECT_EQ(placer.Place(Around(800)).action, Action::Keep);
}

TEST(BannerPlacer, MovedSlotOrNarrowedFramePlacesAgain) {
    BannerPlacer placer;
    ASSERT_EQ(placer.Place(Around(800)).action, Action::Show);
    BannerSurroundings moved = Around(800);
    moved.slotLeft = 600;  // the slide-show tools appeared before the slot
    const BannerPlacement placement = placer.Place(moved);
    EXPECT_EQ(placement.action, Action::Show);
    EXPECT_EQ(placement.slotWidth, 110);

    EXPECT_EQ(placer.Place(Around(400)).action, Action::Hide);
    EXPECT_FALSE(placer.Shown());
    // Widening again brings it back at the new right end.
    const BannerPlacement back = placer.Place(Around(900));
    EXPECT_EQ(back.action, Action::Show);
    EXPECT_EQ(back.banner.x, 826);
}

}  // namespace
