/*
 * Draws a button from four bitmaps and turns mouse and keys into an ordinary wxEVT_BUTTON. A press
 * captures the mouse, movement updates the pressed look while the capture lasts, and the release
 * decides whether Click runs. Create comes first, then LoadBitmaps, and SizeToContent after that,
 * because it takes its size from the normal bitmap.
 */
#include "frame/BitmapButton.h"

#include <wx/dcbuffer.h>

#include "resources/Artwork.h"

wxBEGIN_EVENT_TABLE(CBitmapButton, wxControl)
    EVT_PAINT(CBitmapButton::OnPaint)
    EVT_LEFT_DOWN(CBitmapButton::OnLeftDown)
    EVT_LEFT_DCLICK(CBitmapButton::OnLeftDown)
    EVT_LEFT_UP(CBitmapButton::OnLeftUp)
    EVT_MOTION(CBitmapButton::OnMotion)
    EVT_MOUSE_CAPTURE_LOST(CBitmapButton::OnCaptureLost)
    EVT_KEY_DOWN(CBitmapButton::OnKeyDown)
    EVT_SET_FOCUS(CBitmapButton::OnFocus)
    EVT_KILL_FOCUS(CBitmapButton::OnFocus)
wxEND_EVENT_TABLE()

bool CBitmapButton::Create(wxWindow* parent, int id, const wxString& text) {
    // wxWANTS_CHARS lets Enter reach OnKeyDown instead of being used up by dialog navigation.
    if (!wxControl::Create(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxWANTS_CHARS))
        return false;
    SetLabel(text);
    // wxAutoBufferedPaintDC requires this style; OnPaint therefore clears the whole background
    // itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    return true;
}

wxVisualAttributes CBitmapButton::GetDefaultAttributes() const {
    return m_look.Get([this] { return wxControl::GetDefaultAttributes(); });
}

void CBitmapButton::LoadBitmaps(int normal, int pressed, int focused, int disabled) {
    m_normal = res::LoadBitmap(normal);
    m_pressed = res::LoadBitmap(pressed);
    m_focused = res::LoadBitmap(focused);
    m_disabled = res::LoadBitmap(disabled);
    // wxWidgets caches the best size, which may have been taken before there were bitmaps.
    InvalidateBestSize();
    Refresh();
}

void CBitmapButton::SizeToContent() {
    if (m_normal.IsOk()) SetSize(m_normal.GetSize());
}

wxSize CBitmapButton::DoGetBestSize() const {
    return m_normal.IsOk() ? m_normal.GetSize() : wxSize(16, 16);
}

void CBitmapButton::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    dc.Clear();
    // Disabled wins over pressed, pressed over focused.
    const wxBitmap& picture = !IsEnabled() ? m_disabled : m_bPressed ? m_pressed : HasFocus() ? m_focused : m_normal;
    if (picture.IsOk()) dc.DrawBitmap(picture, 0, 0, true);
}

void CBitmapButton::SetPressed(bool pressed) {
    if (pressed == m_bPressed) return;
    m_bPressed = pressed;
    Refresh();
}

void CBitmapButton::OnLeftDown(wxMouseEvent&) {
    SetFocus();
    if (!HasCapture()) CaptureMouse();
    SetPressed(true);
}

// The click counts only when the button is released over it.
void CBitmapButton::OnLeftUp(wxMouseEvent& event) {
    // A release without capture belongs to a press that began elsewhere or was broken off.
    if (!HasCapture()) return;
    ReleaseMouse();
    const bool inside = GetClientRect().Contains(event.GetPosition());
    // Drawn as released before Click, whose handler may run for long or open a dialog.
    SetPressed(false);
    if (inside) Click();
}

void CBitmapButton::OnMotion(wxMouseEvent& event) {
    // Dragging off the button lifts it, dragging back presses it again.
    if (HasCapture()) SetPressed(GetClientRect().Contains(event.GetPosition()));
    event.Skip();
}

// Losing the capture ends the press without a click.
void CBitmapButton::OnCaptureLost(wxMouseCaptureLostEvent&) { SetPressed(false); }

void CBitmapButton::OnKeyDown(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if (key == WXK_SPACE || key == WXK_RETURN || key == WXK_NUMPAD_ENTER)
        Click();
    else
        event.Skip();
}

void CBitmapButton::OnFocus(wxFocusEvent& event) {
    Refresh();
    event.Skip();
}

void CBitmapButton::Click() {
    wxCommandEvent click(wxEVT_BUTTON, GetId());
    click.SetEventObject(this);
    ProcessWindowEvent(click);
}
