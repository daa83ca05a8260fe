#pragma once
// A button that is nothing but its pictures: normal, pressed, focused and disabled. A click (or
// Space / Return while it has the focus) sends wxEVT_BUTTON with the button's id up to the frame.
// Unlike a native button it can hold child windows, such as the collection name box.
#include <wx/bitmap.h>
#include <wx/control.h>

#include "frame/CachedLook.h"

class CBitmapButton : public wxControl {
public:
    CBitmapButton() = default;

    // Text is the button's label; only its pictures are drawn.
    bool Create(wxWindow* parent, int id, const wxString& text);
    // The four pictures, by resource id.
    void LoadBitmaps(int normal, int pressed, int focused, int disabled);
    // Makes the button the size of its normal picture.
    void SizeToContent();

    bool AcceptsFocus() const override { return true; }
    wxVisualAttributes GetDefaultAttributes() const override;

protected:
    wxSize DoGetBestSize() const override;

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnFocus(wxFocusEvent& event);
    void SetPressed(bool pressed);
    void Click();

    CCachedLook m_look{*this};
    wxBitmap m_normal, m_pressed, m_focused, m_disabled;
    bool m_bPressed = false;

    wxDECLARE_EVENT_TABLE();
};
