#include <gtest/gtest.h>

#include <algorithm>

#include "view/GridLayout.h"

using view::GridLayout;
using view::GridMove;

namespace {

// 10 cells of 100 x 120 in 450 pixels: 4 to a row (25 pixels each side), rows 0-3, 4-7, 8-9.
GridLayout Ten() { return GridLayout(10, 450, 100, 120); }

}  // namespace

TEST(GridLayout, CellsRowByRowCentred) {
    const GridLayout grid = Ten();
    EXPECT_EQ(grid.Columns(), 4);
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.TotalHeight(), 360);
    EXPECT_EQ(grid.CellX(0), 25);
    EXPECT_EQ(grid.CellX(5), 125);
    EXPECT_EQ(grid.CellY(5), 120);
    EXPECT_EQ(grid.CellAt(130, 130), 5);
    EXPECT_EQ(grid.CellAt(10, 130), -1);   // the margin
    EXPECT_EQ(grid.CellAt(430, 10), -1);   // right margin
    EXPECT_EQ(grid.CellAt(330, 250), -1);  // past the last cell of the short row
    EXPECT_EQ(GridLayout(3, 50, 100, 120).Columns(), 1);  // narrower than a cell: one column
}

TEST(GridLayout, KeysMoveTheSelection) {
    static const struct {
        int from;
        GridMove move;
        int to;
    } kCases[] = {
        {5, GridMove::Left, 4},     {0, GridMove::Left, 0},      {5, GridMove::Right, 6},
        {9, GridMove::Right, 9},    {5, GridMove::Up, 1},        {2, GridMove::Up, 2},
        {5, GridMove::Down, 9},     {1, GridMove::Down, 5},      {7, GridMove::Down, 9},  // into the short row
        {9, GridMove::Down, 9},     {8, GridMove::Down, 8},      {9, GridMove::PageUp, 1},
        {1, GridMove::PageUp, 0},   {1, GridMove::PageDown, 9},  {0, GridMove::PageDown, 8},
        {6, GridMove::Home, 0},     {2, GridMove::End, 9},
    };
    const GridLayout grid = Ten();
    for (const auto& c : kCases)
        EXPECT_EQ(grid.Moved(c.from, c.move, 250), c.to) << c.from << " by " << static_cast<int>(c.move);
    EXPECT_EQ(GridLayout(0, 450, 100, 120).Moved(0, GridMove::End, 250), 0);
}

TEST(GridLayout, ScrollsAsLittleAsShowsTheCell) {
    const GridLayout grid = Ten();
    EXPECT_EQ(grid.ScrollToShow(5, 0, 250), 0);    // already whole in view
    EXPECT_EQ(grid.ScrollToShow(9, 0, 250), 110);  // its bottom at the window's bottom
    EXPECT_EQ(grid.ScrollToShow(1, 110, 250), 0);  // its top at the window's top
    EXPECT_EQ(grid.ScrollToShow(4, 130, 250), 120);
}

TEST(GridLayout, ShownCellsFirstThenTheNextScroll) {
    const GridLayout grid(40, 450, 100, 120);  // 10 rows of 4
    int first = 0, past = 0;
    grid.Visible(130, 250, first, past);  // rows 1 to 3
    EXPECT_EQ(first, 4);
    EXPECT_EQ(past, 16);
    const std::vector<int> order = grid.WantedOrder(130, 250);
    ASSERT_GE(order.size(), 12u);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(order[i], 4 + i);
    // Then a page below (rows 4 to 5), then above (row 0, nearest first); each cell once.
    EXPECT_EQ(order[12], 16);
    EXPECT_EQ(order.back(), 0);
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    EXPECT_EQ(std::count_if(order.begin(), order.end(), [](int i) { return i >= 16; }), 8);
}
