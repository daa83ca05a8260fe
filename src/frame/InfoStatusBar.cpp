#include "frame/InfoStatusBar.h"

#include <wx/dc.h>

#include <algorithm>

#include "resources/Artwork.h"
#include "resources/ResourceIds.h"

namespace {

constexpr int kInfoWidth = 120;
// The 16-pixel glyph with a pixel of margin each side.
constexpr int kTypeWidth = res::kGlyphWidth + 2;
// A text the pane must show whole; the desktop's font may need more than 120 pixels for it.
constexpr const char* kWidestInfo = "JPG 4000:3000  24 Bpp";
// Space around a pane's text: its margins, and in the last pane the size grip too.
constexpr int kTextMargins = 8;

}  // namespace

CInfoStatusBar::CInfoStatusBar(wxWindow* parent)
    : wxStatusBar(parent, wxID_ANY, wxSTB_DEFAULT_STYLE), m_glyphs(res::LoadBitmap(res::IDB_TYPE_GLYPHS)) {
    const int grip = GetBestSize().GetHeight();
    const int infoWidth = std::max(kInfoWidth, GetTextExtent(kWidestInfo).GetWidth() + kTextMargins + grip);
    const int widths[] = {-1, kTypeWidth, infoWidth};
    const int styles[] = {wxSB_NORMAL, wxSB_FLAT, wxSB_FLAT};
    SetFieldsCount(3, widths);
    SetStatusStyles(3, styles);
    // The panes' texts before anything is shown: a single space each.
    SetStatusText(" ", kTypePane);
    SetStatusText(" ", kInfoPane);
}

void CInfoStatusBar::SetGlyph(int glyph) {
    if (glyph == m_nGlyph) return;
    m_nGlyph = glyph;
    wxRect pane;
    if (GetFieldRect(kTypePane, pane)) RefreshRect(pane);
}

void CInfoStatusBar::DrawField(wxDC& dc, int i, int textHeight) {
    wxStatusBar::DrawField(dc, i, textHeight);
    if (i != kTypePane || m_nGlyph == kNoGlyph || !m_glyphs.IsOk()) return;
    wxRect pane;
    if (!GetFieldRect(kTypePane, pane)) return;
    const wxBitmap glyph = m_glyphs.GetSubBitmap(
        wxRect(m_nGlyph * res::kGlyphStep, 0, res::kGlyphWidth, res::kGlyphHeight));
    dc.DrawBitmap(glyph, pane.x + 1, pane.y + (pane.height - res::kGlyphHeight) / 2, true);
}
