#include "frame/CachedLook.h"

CCachedLook::CCachedLook(wxWindow& control) {
    control.Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& event) {
        m_look.reset();
        event.Skip();
    });
}

const wxVisualAttributes& CCachedLook::Get(const std::function<wxVisualAttributes()>& ask) const {
    if (!m_look) m_look = ask();
    return *m_look;
}
