#pragma once
// The read-only box on the "Collection" button that names the chosen collection.
#include <wx/textctrl.h>

class CCollectionNameBox : public wxTextCtrl {
public:
    CCollectionNameBox() = default;

    bool Create(wxWindow* parent);
    // Replaces the text and shows it from its start.
    void ShowName(const wxString& name);
};
