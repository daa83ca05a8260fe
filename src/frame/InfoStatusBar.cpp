#include "frame/InfoStatusBar.h"

#include <wx/dc.h>

#include <algorithm>

#include "resources/Artwork.h"
#include "resources/ResourceIds.h"

namespace {

constexpr int kInfoWidth = 120;
// The glyph is 16 pixels wide: its pane is a 14-pixel field plus a pixel of margin each side
// and the glyph's overhang, as the pane's edges used to give it.
constexpr int kTypeWidth = res::kGlyphWidth + 2;
// The widest text the pane usually shows; a large system font widens the pane to fit it.
constexpr const char* kWidestInfo = "JPG 4000:3000  24 Bpp";

}  // namespace

CInfoStatusBar::CInfoStatusBar(wxWindow* parent)
    : wxStatusBar(parent, wxID_ANY, wxSTB_DEFAULT_STYLE), m_glyphs(res::LoadBitmap(res::IDB_TYPE_GLYPHS)) {
    const int infoWidth = std::max(kInfoWidth, GetTextExtent(kWidestInfo).GetWidth() + 4 * GetBorderX());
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
