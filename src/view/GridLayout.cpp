#include "view/GridLayout.h"

#include <algorithm>

namespace view {

GridLayout::GridLayout(int count, int width, int cellWidth, int cellHeight)
    : m_count(std::max(0, count)),
      m_width(width),
      m_cellWidth(std::max(1, cellWidth)),
      m_cellHeight(std::max(1, cellHeight)),
      m_columns(std::max(1, width / m_cellWidth)) {}

int GridLayout::CellX(int index) const {
    const int margin = std::max(0, (m_width - m_columns * m_cellWidth) / 2);
    return margin + index % m_columns * m_cellWidth;
}

int GridLayout::CellAt(int x, int y) const {
    if (y < 0 || x < CellX(0)) return -1;
    const int column = (x - CellX(0)) / m_cellWidth;
    if (column >= m_columns) return -1;
    const int index = y / m_cellHeight * m_columns + column;
    return index < m_count ? index : -1;
}

void GridLayout::Visible(int top, int height, int& first, int& past) const {
    const int firstRow = std::max(0, top) / m_cellHeight;
    const int pastRow = (std::max(0, top + height) + m_cellHeight - 1) / m_cellHeight;
    first = std::min(m_count, firstRow * m_columns);
    past = std::min(m_count, pastRow * m_columns);
}

int GridLayout::Moved(int selection, GridMove move, int height) const {
    if (m_count == 0) return 0;
    const int page = std::max(1, height / m_cellHeight) * m_columns;
    int target = selection;
    switch (move) {
        case GridMove::Left: target = selection - 1; break;
        case GridMove::Right: target = selection + 1; break;
        case GridMove::Up: target = selection - m_columns; break;
        case GridMove::Down: target = selection + m_columns; break;
        case GridMove::PageUp: target = selection - page; break;
        case GridMove::PageDown: target = selection + page; break;
        case GridMove::Home: target = 0; break;
        case GridMove::End: target = m_count - 1; break;
    }
    // Up on the first row stays; Down into a shorter last row lands on its last cell.
    if (move == GridMove::Up && target < 0) return selection;
    if (move == GridMove::Down && target >= m_count)
        return selection / m_columns < (m_count - 1) / m_columns ? m_count - 1 : selection;
    return std::clamp(target, 0, m_count - 1);
}

int GridLayout::ScrollToShow(int index, int top, int height) const {
    const int y = CellY(index);
    if (y < top) return y;
    if (y + m_cellHeight > top + height) return std::max(0, y + m_cellHeight - height);
    return top;
}

std::vector<int> GridLayout::WantedOrder(int top, int height) const {
    int first = 0, past = 0;
    Visible(top, height, first, past);
    std::vector<int> order;
    for (int i = first; i < past; ++i) order.push_back(i);
    int below = 0, belowPast = 0, above = 0, abovePast = 0;
    Visible(top + height, height, below, belowPast);
    Visible(top - height, height, above, abovePast);
    for (int i = std::max(past, below); i < belowPast; ++i) order.push_back(i);
    for (int i = std::min(first, abovePast) - 1; i >= above; --i) order.push_back(i);
    return order;
}

}  // namespace view
