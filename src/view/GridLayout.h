#pragma once
// Where the cells of a grid of thumbnails lie, which of them a scroll position shows, and where
// the keys move the selection: the grid's geometry without a window.
#include <vector>

namespace view {

enum class GridMove { Left, Right, Up, Down, PageUp, PageDown, Home, End };

class GridLayout {
public:
    // count cells of cellWidth x cellHeight, as many to a row as fit in width (at least one).
    GridLayout(int count, int width, int cellWidth, int cellHeight);

    int Columns() const { return m_columns; }
    int Rows() const { return m_count == 0 ? 0 : (m_count + m_columns - 1) / m_columns; }
    int TotalHeight() const { return Rows() * m_cellHeight; }
    // The cell's top-left corner; the row is centred in the width.
    int CellX(int index) const;
    int CellY(int index) const { return index / m_columns * m_cellHeight; }
    // The cell at a point, -1 for none.
    int CellAt(int x, int y) const;
    // The rows [top, top + height) shows, whole or in part, as the cell range [first, past).
    void Visible(int top, int height, int& first, int& past) const;
    // The selection after the key, within [0, count); a page is the rows that fit in height.
    int Moved(int selection, GridMove move, int height) const;
    // The scroll top that brings the cell wholly into [top, top + height), moving as little as
    // possible.
    int ScrollToShow(int index, int top, int height) const;
    // The cells to make thumbnails for, most wanted first: those shown, then outward a page
    // below and above (the next scroll's), ahead before behind.
    std::vector<int> WantedOrder(int top, int height) const;

private:
    int m_count;
    int m_width;
    int m_cellWidth;
    int m_cellHeight;
    int m_columns;
};

}  // namespace view
