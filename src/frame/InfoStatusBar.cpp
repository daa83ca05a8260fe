#include "frame/InfoStatusBar.h"

#include <wx/dc.h>

#include <algorithm>

#include "resources/Artwork.h"
#include "resources/ResourceIds.h"

namespace {

constexpr int kInfoWidth = 120;
// The 16-pixel glyph with a pixel of margin each side.
constexpr int kTypeWidth = res::kGlyphWidth + 2;
// The usual figures of a photo, which the pane holds without growing; the desktop's font may need
// more than 120 pixels for them.
constexpr const char* kUsualInfo = "BMP 4000:3000  24 Bpp";
// The bar's space before and after a pane's text (wx shortens a text with "..." that leaves it
// less), besides the pane's borders and the size grip.
constexpr int kTextMargins = 2 * 5 + 2;

}  // namespace

CInfoStatusBar::CInfoStatusBar(wxWindow* parent)
    : wxStatusBar(parent, wxID_ANY, wxSTB_DEFAULT_STYLE), m_glyphs(res::LoadBitmap(res::IDB_TYPE_GLYPHS)) {
    const int styles[] = {wxSB_NORMAL, wxSB_FLAT, wxSB_FLAT};
    SetFieldsCount(3);
    SetStatusStyles(3, styles);
    // The panes' texts before anything is shown: a single space each.
    SetStatusText(" ", kTypePane);
    SetInfoText(" ");
}

wxVisualAttributes CInfoStatusBar::GetDefaultAttributes() const {
    return m_look.Get([this] { return wxStatusBar::GetDefaultAttributes(); });
}

void CInfoStatusBar::DoUpdateStatusText(int number) {
    wxRect pane;
    if (GetFieldRect(number, pane)) Refresh(true, &pane);
}

int CInfoStatusBar::InfoPaneWidth(const wxString& text) const {
    // The size grip takes the right end of the last pane.
    const int room = kTextMargins + 2 * GetBorderX() + GetBestSize().GetHeight();
    return std::max({kInfoWidth, GetTextExtent(kUsualInfo).GetWidth() + room, GetTextExtent(text).GetWidth() + room});
}

void CInfoStatusBar::SetInfoText(const wxString& text) {
    // Measured now, in the font the bar draws with, which the theme may have changed since.
    const int width = InfoPaneWidth(text);
    if (width != m_infoWidth) {
        m_infoWidth = width;
        const int widths[] = {-1, kTypeWidth, width};
        SetStatusWidths(3, widths);
    }
    if (text != GetStatusText(kInfoPane)) SetStatusText(text, kInfoPane);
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
