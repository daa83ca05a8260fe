#pragma once
// The animated link banner at the right end of the main toolbar: it plays the frames of a strip
// and opens its link when pressed. The toolbar holds it in the banner slot: on GTK a frame's
// own children live below its toolbar, so the slot is a blank control of the toolbar that
// stretches to leave room, and the banner lies in the slot's right end.
#include <wx/bitmap.h>
#include <wx/control.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <string>

#include "frame/BannerPlacement.h"

class wxFrame;
class wxToolBar;

class CLinkBanner : public wxWindow {
public:
    CLinkBanner();

    // Creates the slot on the toolbar (with the control id) and the banner in it, the strip from
    // bitmap `bitmapId`: `frames` frames of frameWidth x frameHeight stacked vertically, one every
    // `intervalMs`.
    bool Create(wxToolBar* toolbar, int bitmapId, int frameWidth, int frameHeight, int frames, int controlId,
                int intervalMs, std::string link);
    // The control the toolbar shows in the banner slot.
    wxControl* Slot() const { return m_slot; }

    void StartAnimation();
    // Shows the banner where the frame's size leaves room for it, hides it otherwise (toolbar
    // hidden, frame too narrow), as soon as the frame's layout is over. Cheap when nothing changed
    // since the last placement; looks once more after the toolbar has laid itself out.
    void PlaceOnToolBar(wxToolBar* toolbar, wxFrame* frame);
    // The next placement is done in full (on maximise, when the frame is shown or hidden).
    void ForgetPlacement() { m_placer.Forget(); }
    // Frames advance only while the frame is on screen (neither hidden nor iconified).
    void SetFrameVisible(bool visible);

    bool IsAnimating() const { return m_timer.IsRunning(); }
    int CurrentFrame() const { return m_nCurFrame; }

private:
    void Place(wxToolBar* toolbar, wxFrame* frame);
    void UpdateTimer();
    void DrawFrame(wxDC& dc);
    void OnPaint(wxPaintEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnLeftDown(wxMouseEvent& event);

    wxControl* m_slot = nullptr;
    wxToolBar* m_toolBar = nullptr;
    wxFrame* m_frame = nullptr;
    frame::BannerPlacer m_placer;
    wxBitmap m_hBitmap;
    // The banner strip at twice the size, for screens of scale 2: read at the first frame drawn
    // on one (four times the pixels of the strip, which a start on an ordinary screen never needs).
    wxBitmap m_doubled;
    bool m_hasDoubled = false;
    int m_cxFrame = 0, m_cyFrame = 0;
    int m_nFrames = 0;
    int m_nInterval = 250;
    int m_nCurFrame = 0;
    std::string m_szLink;
    bool m_bAnimate = false;
    bool m_frameVisible = true;
    wxLongLong m_lastOpen = 0;  // when a press last opened the link
    bool m_placePending = false;  // a placement waits for the frame's layout to end
    wxTimer m_timer;
    wxTimer m_settleTimer;  // one look at the slot once the toolbar has laid itself out
};
