#pragma once
// The main window's status bar: the message pane, the type glyph and the information text.
// The glyph is painted as part of its pane, so it survives every repaint of the bar.
#include <wx/bitmap.h>
#include <wx/statusbr.h>

#include "frame/CachedLook.h"

class CInfoStatusBar : public wxStatusBar {
public:
    static constexpr int kMessagePane = 0;
    static constexpr int kTypePane = 1;  // ID_INDICATOR_TYPE
    static constexpr int kInfoPane = 2;  // ID_INDICATOR_INFO
    static constexpr int kNoGlyph = -1;

    explicit CInfoStatusBar(wxWindow* parent);

    // A glyph of the type strip, or kNoGlyph. Repaints the pane only when the glyph changes.
    void SetGlyph(int glyph);
    // The information pane's text, the pane made as wide as the bar's font needs to show it
    // whole (never narrower than the usual figures of a photo need).
    void SetInfoText(const wxString& text);
    int GetGlyph() const { return m_nGlyph; }

    wxVisualAttributes GetDefaultAttributes() const override;

protected:
    void DrawField(wxDC& dc, int i, int textHeight) override;
    // The pane is drawn with the rest of the window, not at once: a text shown at once drew the
    // whole window, at every size of a window edge being dragged. Who needs it at once calls Update.
    void DoUpdateStatusText(int number) override;

private:
    int InfoPaneWidth(const wxString& text) const;

    CCachedLook m_look{*this};
    wxBitmap m_glyphs;
    int m_infoWidth = 0;
    int m_nGlyph = kNoGlyph;
};
