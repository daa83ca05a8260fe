#include "frame/CollectionNameBox.h"

bool CCollectionNameBox::Create(wxWindow* parent) {
    // Borderless: the button's face is its frame, and a flat entry fits the button's height.
    if (!wxTextCtrl::Create(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                            wxTE_READONLY | wxBORDER_NONE))
        return false;
    SetFont(wxFont(wxFontInfo(8).Family(wxFONTFAMILY_SWISS)));
    return true;
}

void CCollectionNameBox::ShowName(const wxString& name) {
    ChangeValue(name);
    SetInsertionPoint(0);
    ShowPosition(0);
}
