#include "frame/FullScreen.h"

#include <wx/cursor.h>
#include <wx/timer.h>

#include <memory>

#include "view/ImageView.h"

namespace {

constexpr int kPointerHideMs = 2000;

class FullScreen {
public:
    FullScreen(wxFrame* frame, CImageView* view) : m_frame(frame), m_view(view) {
        m_pointerTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (m_frame->IsFullScreen()) m_view->SetCursor(wxCursor(wxCURSOR_BLANK));
        });
    }
    ~FullScreen() { m_pointerTimer.Stop(); }

    bool IsOn() const { return m_frame->IsFullScreen(); }

    void Set(bool on) {
        if (on == IsOn()) return;
        m_frame->ShowFullScreen(on, wxFULLSCREEN_ALL);
        m_view->SetBackgroundColour(on ? *wxBLACK : *wxWHITE);
        m_view->Refresh();
        m_view->SetCursor(wxNullCursor);
        if (on)
            m_pointerTimer.StartOnce(kPointerHideMs);
        else
            m_pointerTimer.Stop();
    }

    // The pointer moved over the picture: shown again, hidden after it stays still.
    void PointerMoved() {
        if (!IsOn()) return;
        m_view->SetCursor(wxNullCursor);
        m_pointerTimer.StartOnce(kPointerHideMs);
    }

private:
    wxFrame* m_frame;
    CImageView* m_view;
    wxTimer m_pointerTimer;
};

}  // namespace

void InstallFullScreen(wxFrame* frame, CImageView* view) {
    auto state = std::make_shared<FullScreen>(frame, view);
    // The frame hears these keys before any of its windows, whichever has the focus.
    frame->Bind(wxEVT_CHAR_HOOK, [state](wxKeyEvent& event) {
        const bool plain = event.GetModifiers() == wxMOD_NONE;
        if (plain && event.GetKeyCode() == WXK_F11)
            state->Set(!state->IsOn());
        else if (plain && event.GetKeyCode() == WXK_ESCAPE && state->IsOn())
            state->Set(false);
        else
            event.Skip();
    });
    view->Bind(wxEVT_LEFT_DCLICK, [state](wxMouseEvent& event) {
        state->Set(!state->IsOn());
        event.Skip();
    });
    view->Bind(wxEVT_MOTION, [state](wxMouseEvent& event) {
        state->PointerMoved();
        event.Skip();
    });
}
