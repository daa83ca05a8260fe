#pragma once
// A folder's pictures as a grid of thumbnails: placeholders at once, each thumbnail drawn as the
// background workers deliver it (the cells on screen first), one cell selected. The keys, the
// wheel and the mouse move and open the selection; a right click (or the menu key) opens the
// menu of the commands on the selected file, which go to the parent. The window says what was
// chosen and leaves what follows to its owner, who also tells it of files gone or come.
#include <wx/bitmap.h>
#include <wx/scrolwin.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "thumbnails/ThumbnailCache.h"
#include "thumbnails/ThumbnailWorkers.h"
#include "view/GridLayout.h"

class CThumbnailGrid : public wxScrolledCanvas {
public:
    struct Choices {
        std::function<void(const std::string& path)> open;  // Enter after a move, a double-click
        std::function<void()> back;                           // Escape, Enter without a move
    };
    // paths in the order shown; the cell of `selected` is selected and scrolled into view.
    CThumbnailGrid(wxWindow* parent, std::vector<std::string> paths, int selected, Choices choices);
    ~CThumbnailGrid() override;

    int Selection() const { return m_selection; }
    const std::vector<std::string>& Paths() const { return m_paths; }
    // The selected cell's file; empty when the grid has none.
    std::string SelectedPath() const;
    // As Enter does: opens the selection, or goes back when it is the cell selected at first.
    void OpenSelection();

    // The file's cell goes; the selection stays at the same place (the last cell at the end).
    void Remove(const std::string& path);
    // A cell for the file, at its place in the folder's order, selected.
    void Insert(const std::string& path);

private:
    // Where the cells lie, and one of them (unscrolled).
    view::GridLayout Layout() const;
    wxRect CellRect(const view::GridLayout& layout, int index) const;
    void Select(int index);
    // The unscrolled y of the window's top.
    int Top() const;
    // Scrolls the cell wholly into view; false when it already was.
    bool KeepInView(int index);
    // Asks the workers for the cells shown and those of the next scroll, unless already asked.
    void AskForShownCells();
    void OnThumbnail(const std::string& path, std::shared_ptr<thumbnails::Thumbnail> thumbnail);
    void RefreshCell(int index);
    void DrawCell(wxDC& dc, int index, const wxRect& cell);
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnDoubleClick(wxMouseEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    // After cells came or went: the index, the scroll size and what the workers are asked for.
    void CellsChanged();

    std::vector<std::string> m_paths;
    std::unordered_map<std::string, int> m_index;
    int m_selection;
    std::string m_entered;  // the file selected when the grid opened: Enter on it goes back
    Choices m_choices;
    std::vector<wxBitmap> m_bitmaps;  // per cell; not Ok while none is made
    std::vector<bool> m_failed;
    int m_askedFirst = -1, m_askedPast = -1;
    thumbnails::ThumbnailCache m_cache;
    std::unique_ptr<thumbnails::ThumbnailWorkers> m_workers;  // last made, first stopped
};
