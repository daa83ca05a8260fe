#pragma once
// A place on the toolbar that holds controls of its own (the toolbar takes one control a tool).
#include <wx/control.h>

#include "frame/CachedLook.h"

class CToolbarSlot : public wxControl {
public:
    CToolbarSlot(wxWindow* toolbar, int id, wxSize size);

    wxVisualAttributes GetDefaultAttributes() const override;

private:
    CCachedLook m_look{*this};
};
