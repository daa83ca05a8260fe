// The zoom steps and the pointer-centred zoom arithmetic.
#include <gtest/gtest.h>

#include "view/Zoom.h"

namespace {

using view::ScrollAfterZoom;
using view::ZoomIn;
using view::ZoomOut;

TEST(Zoom, StepsRunFromAnEighthToSixteenTimes) {
    const struct {
        double from, in, out;
    } cases[] = {
        {1, 1.5, 2.0 / 3},   {1.5, 2, 1},      {16, 16, 12},       {1.0 / 8, 1.0 / 6, 1.0 / 8},
        {0.7, 1, 2.0 / 3},   {0.37, 0.5, 1.0 / 3}, {1.0000001, 1.5, 2.0 / 3},  // a fitted scale between steps
        {40, 16, 16},        {0.01, 1.0 / 8, 1.0 / 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        EXPECT_DOUBLE_EQ(ZoomIn(c.from), c.in);
        EXPECT_DOUBLE_EQ(ZoomOut(c.from), c.out);
    }
    // In and out again come back to the step.
    for (double z = view::kMinZoom; z < view::kMaxZoom; z = ZoomIn(z)) EXPECT_DOUBLE_EQ(ZoomOut(ZoomIn(z)), z);
    EXPECT_EQ(view::ZoomedSize({3, 2}, 1.0 / 8), (view::Size{1, 1}));
    EXPECT_EQ(view::ZoomedSize({300, 200}, 1.5), (view::Size{450, 300}));
}

TEST(Zoom, PointUnderThePointerStaysUnderIt) {
    const struct {
        const char* what;
        int pointer, origin;
        double from, to;
        int size, client, scroll;
    } cases[] = {
        // A 400 pixel picture centred in 800 (origin 200) doubled: the pointer on its pixel 100
        // (client 300) keeps it there: 100 * 2 - 300.
        {"centred picture grows past the client", 300, 200, 1, 2, 800, 800, 0},
        {"centred picture grows past the client", 300, 200, 1, 4, 1600, 800, 100},
        // Scrolled by 100 at 2x (origin -100): the pointer at 400 is on pixel 250; at 4x that is 1000.
        {"scrolled picture zoomed in", 400, -100, 2, 4, 1600, 800, 600},
        {"zoomed out to fitting", 400, -100, 4, 1, 400, 800, 0},
        // A 200 pixel picture centred in 800 (origin 300) taken to 8x near its edges: its first or
        // last pixels cannot come under the pointer, the scroll stops at the ends.
        {"clamped at the start", 310, 300, 1, 8, 1600, 800, 0},
        {"clamped at the end", 490, 300, 1, 8, 1600, 800, 800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ScrollAfterZoom(c.pointer, c.origin, c.from, c.to, c.size, c.client), c.scroll);
    }
}

}  // namespace
