#include "frame/ToolbarSlot.h"

CToolbarSlot::CToolbarSlot(wxWindow* toolbar, int id, wxSize size)
    : wxControl(toolbar, id, wxDefaultPosition, size, wxBORDER_NONE) {
    SetMinSize(size);
}

wxVisualAttributes CToolbarSlot::GetDefaultAttributes() const {
    return m_look.Get([this] { return wxControl::GetDefaultAttributes(); });
}
