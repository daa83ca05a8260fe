#include "view/ThumbnailGrid.h"

#include <wx/control.h>
#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include <algorithm>
#include <memory>

#include "document/PathText.h"
#include "platform/FolderListing.h"
#include "resources/PopupMenu.h"
#include "view/PictureBitmap.h"

namespace {

constexpr int kSide = 128;  // a thumbnail's longest side in the window's own pixels
constexpr int kPadding = 12;
constexpr int kNameHeight = 22;
constexpr int kScrollStep = 20;

}  // namespace

CThumbnailGrid::CThumbnailGrid(wxWindow* parent, std::vector<std::string> paths, int selected, Choices choices)
    : wxScrolledCanvas(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxWANTS_CHARS | wxBORDER_NONE),
      m_paths(std::move(paths)),
      m_selection(std::clamp(selected, 0, std::max(0, static_cast<int>(m_paths.size()) - 1))),
      m_entered(m_paths.empty() ? std::string() : m_paths[static_cast<std::size_t>(m_selection)]),
      m_choices(std::move(choices)),
      m_bitmaps(m_paths.size()),
      m_failed(m_paths.size()),
      // A screen of more device pixels to each of ours gets the larger thumbnails, drawn smaller.
      m_cache(platform::ThumbnailSizeFor(static_cast<int>(kSide * std::max(1.0, parent->GetContentScaleFactor())))) {
    for (std::size_t i = 0; i < m_paths.size(); ++i) m_index.emplace(m_paths[i], static_cast<int>(i));
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetScrollRate(0, kScrollStep);
    // The workers answer on their own threads; the window takes each answer on the UI thread.
    m_workers = std::make_unique<thumbnails::ThumbnailWorkers>(
        m_cache, [this](const std::string& path, thumbnails::Thumbnail thumbnail) {
            CallAfter([this, path, made = std::make_shared<thumbnails::Thumbnail>(std::move(thumbnail))] {
                OnThumbnail(path, made);
            });
        });
    Bind(wxEVT_PAINT, &CThumbnailGrid::OnPaint, this);
    Bind(wxEVT_SIZE, &CThumbnailGrid::OnSize, this);
    Bind(wxEVT_KEY_DOWN, &CThumbnailGrid::OnKeyDown, this);
    Bind(wxEVT_LEFT_DOWN, &CThumbnailGrid::OnLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, &CThumbnailGrid::OnDoubleClick, this);
    Bind(wxEVT_CONTEXT_MENU, &CThumbnailGrid::OnContextMenu, this);
}

CThumbnailGrid::~CThumbnailGrid() {
    // Joined before the window's queued answers are dropped with it.
    m_workers.reset();
}

view::GridLayout CThumbnailGrid::Layout() const {
    return view::GridLayout(static_cast<int>(m_paths.size()), GetClientSize().x, kSide + 2 * kPadding,
                            kSide + 2 * kPadding + kNameHeight);
}

wxRect CThumbnailGrid::CellRect(const view::GridLayout& layout, int index) const {
    return wxRect(layout.CellX(index), layout.CellY(index), kSide + 2 * kPadding, kSide + 2 * kPadding + kNameHeight);
}

void CThumbnailGrid::OnSize(wxSizeEvent& event) {
    event.Skip();
    SetVirtualSize(GetClientSize().x, Layout().TotalHeight());
    KeepInView(m_selection);
    Refresh();
}

int CThumbnailGrid::Top() const { return CalcUnscrolledPosition(wxPoint(0, 0)).y; }

bool CThumbnailGrid::KeepInView(int index) {
    const int top = Top();
    const int wanted = Layout().ScrollToShow(index, top, GetClientSize().y);
    if (wanted == top) return false;
    // Rounded to the scroll step the way that keeps the whole cell in view.
    Scroll(0, wanted < top ? wanted / kScrollStep : (wanted + kScrollStep - 1) / kScrollStep);
    return true;
}

void CThumbnailGrid::Select(int index) {
    if (index == m_selection) return;
    RefreshCell(m_selection);
    m_selection = index;
    if (KeepInView(index))
        Refresh();
    else
        RefreshCell(index);
}

void CThumbnailGrid::RefreshCell(int index) {
    const wxRect cell = CellRect(Layout(), index);
    RefreshRect(wxRect(CalcScrolledPosition(cell.GetTopLeft()), cell.GetSize()));
}

void CThumbnailGrid::AskForShownCells() {
    const view::GridLayout layout = Layout();
    const int top = Top();
    int first = 0, past = 0;
    layout.Visible(top, GetClientSize().y, first, past);
    if (first == m_askedFirst && past == m_askedPast) return;
    m_askedFirst = first;
    m_askedPast = past;
    std::vector<std::string> wanted;
    for (int index : layout.WantedOrder(top, GetClientSize().y))
        if (!m_bitmaps[index].IsOk() && !m_failed[index]) wanted.push_back(m_paths[index]);
    m_workers->Want(std::move(wanted));
    // Thumbnails far from the view go, so a long scroll through a large folder keeps memory low.
    constexpr int kKept = 2000;
    for (int i = 0; i < static_cast<int>(m_bitmaps.size()); ++i)
        if ((i < first - kKept || i >= past + kKept) && m_bitmaps[i].IsOk()) m_bitmaps[i] = wxBitmap();
}

void CThumbnailGrid::OnThumbnail(const std::string& path, std::shared_ptr<thumbnails::Thumbnail> thumbnail) {
    const auto found = m_index.find(path);
    if (found == m_index.end()) return;
    const int index = found->second;
    if (thumbnail->from == thumbnails::Thumbnail::From::Failed)
        m_failed[index] = true;
    else
        m_bitmaps[index] = wxBitmap(view::PictureToWxImage(thumbnail->image), -1,
                                    platform::ThumbnailPixels(m_cache.Size()) / static_cast<double>(kSide));
    RefreshCell(index);
}

void CThumbnailGrid::DrawCell(wxDC& dc, int index, const wxRect& cell) {
    const bool selected = index == m_selection;
    if (selected) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
        dc.DrawRoundedRectangle(wxRect(cell).Deflate(2), 4);
    }
    const int side = kSide;
    const wxRect box(cell.x + kPadding, cell.y + kPadding, side, side);
    const wxBitmap& bitmap = m_bitmaps[index];
    if (bitmap.IsOk()) {
        const wxSize size = bitmap.GetScaledSize();
        dc.DrawBitmap(bitmap, box.x + (side - size.x) / 2, box.y + (side - size.y) / 2);
    } else {
        // The placeholder: a pale square, crossed when the file could not be read.
        dc.SetPen(wxPen(wxColour(200, 200, 200)));
        dc.SetBrush(wxBrush(wxColour(232, 232, 232)));
        const wxRect mark = wxRect(box).Deflate(side / 8);
        dc.DrawRectangle(mark);
        if (m_failed[index]) {
            dc.DrawLine(mark.GetTopLeft(), mark.GetBottomRight());
            dc.DrawLine(mark.GetTopRight(), mark.GetBottomLeft());
        }
    }
    const std::string& path = m_paths[index];
    const wxString name = wxControl::Ellipsize(document::ShownName(path.substr(path.rfind('/') + 1)), dc,
                                               wxELLIPSIZE_MIDDLE, cell.width - 8);
    dc.SetTextForeground(wxSystemSettings::GetColour(selected ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_WINDOWTEXT));
    dc.DrawLabel(name, wxRect(cell.x + 4, box.GetBottom() + 4, cell.width - 8, kNameHeight), wxALIGN_CENTRE_HORIZONTAL);
}

void CThumbnailGrid::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    DoPrepareDC(dc);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
    dc.Clear();
    dc.SetFont(GetFont());
    const view::GridLayout layout = Layout();
    const int top = Top();
    int first = 0, past = 0;
    layout.Visible(top, GetClientSize().y, first, past);
    for (int i = first; i < past; ++i) DrawCell(dc, i, CellRect(layout, i));
    // Painting follows every scroll and resize: what is asked for follows what is shown.
    AskForShownCells();
}

void CThumbnailGrid::OnKeyDown(wxKeyEvent& event) {
    static constexpr struct {
        int key;
        view::GridMove move;
    } kMoves[] = {{WXK_LEFT, view::GridMove::Left},        {WXK_RIGHT, view::GridMove::Right},
                  {WXK_UP, view::GridMove::Up},            {WXK_DOWN, view::GridMove::Down},
                  {WXK_PAGEUP, view::GridMove::PageUp},    {WXK_PAGEDOWN, view::GridMove::PageDown},
                  {WXK_HOME, view::GridMove::Home},        {WXK_END, view::GridMove::End}};
    if (event.GetModifiers() != wxMOD_NONE || m_paths.empty()) {
        event.Skip();
        return;
    }
    const int key = event.GetKeyCode();
    for (const auto& m : kMoves)
        if (m.key == key) {
            Select(Layout().Moved(m_selection, m.move, GetClientSize().y));
            return;
        }
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
        OpenSelection();
    } else if (key == WXK_ESCAPE) {
        m_choices.back();
    } else {
        event.Skip();
    }
}

void CThumbnailGrid::OnLeftDown(wxMouseEvent& event) {
    event.Skip();
    SetFocus();
    const wxPoint at = CalcUnscrolledPosition(event.GetPosition());
    if (const int index = Layout().CellAt(at.x, at.y); index >= 0) Select(index);
}

void CThumbnailGrid::OnDoubleClick(wxMouseEvent& event) {
    const wxPoint at = CalcUnscrolledPosition(event.GetPosition());
    const int index = Layout().CellAt(at.x, at.y);
    if (index >= 0) m_choices.open(m_paths[index]);
}

std::string CThumbnailGrid::SelectedPath() const {
    return m_paths.empty() ? std::string() : m_paths[static_cast<std::size_t>(m_selection)];
}

void CThumbnailGrid::OpenSelection() {
    const std::string selected = SelectedPath();
    if (selected.empty() || selected == m_entered)
        m_choices.back();
    else
        m_choices.open(selected);
}

// A right click selects the cell under the pointer first; the menu key opens the menu of the
// selection over its cell.
void CThumbnailGrid::OnContextMenu(wxContextMenuEvent& event) {
    if (m_paths.empty()) return;
    wxPoint at = event.GetPosition();
    if (at == wxDefaultPosition) {
        KeepInView(m_selection);
        at = CalcScrolledPosition(CellRect(Layout(), m_selection).GetTopLeft()) + wxPoint(kPadding, kPadding);
    } else {
        at = ScreenToClient(at);
        const wxPoint unscrolled = CalcUnscrolledPosition(at);
        const int index = Layout().CellAt(unscrolled.x, unscrolled.y);
        if (index < 0) return;
        Select(index);
    }
    const std::unique_ptr<wxMenu> menu(res::CreateGridPopupMenu());
    PopupMenu(menu.get(), at);
}

void CThumbnailGrid::Remove(const std::string& path) {
    const auto found = m_index.find(path);
    if (found == m_index.end()) return;
    const auto at = static_cast<std::size_t>(found->second);
    m_paths.erase(m_paths.begin() + static_cast<std::ptrdiff_t>(at));
    m_bitmaps.erase(m_bitmaps.begin() + static_cast<std::ptrdiff_t>(at));
    m_failed.erase(m_failed.begin() + static_cast<std::ptrdiff_t>(at));
    m_selection = std::clamp(m_selection, 0, std::max(0, static_cast<int>(m_paths.size()) - 1));
    CellsChanged();
}

void CThumbnailGrid::Insert(const std::string& path) {
    if (m_index.count(path)) return;
    const auto nameOf = [](const std::string& p) { return std::string_view(p).substr(p.rfind('/') + 1); };
    const auto at = std::upper_bound(m_paths.begin(), m_paths.end(), path, [&](const std::string& a, const std::string& b) {
        return platform::FileManagerLess(nameOf(a), nameOf(b));
    });
    const auto index = at - m_paths.begin();
    m_paths.insert(at, path);
    m_bitmaps.insert(m_bitmaps.begin() + index, wxBitmap());
    m_failed.insert(m_failed.begin() + index, false);
    m_selection = static_cast<int>(index);
    CellsChanged();
}

void CThumbnailGrid::CellsChanged() {
    m_index.clear();
    for (std::size_t i = 0; i < m_paths.size(); ++i) m_index.emplace(m_paths[i], static_cast<int>(i));
    m_askedFirst = m_askedPast = -1;
    SetVirtualSize(GetClientSize().x, Layout().TotalHeight());
    if (!m_paths.empty()) KeepInView(m_selection);
    Refresh();
}
