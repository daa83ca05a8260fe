#include "frame/PropertiesDlg.h"

#include <wx/listctrl.h>
#include <wx/sizer.h>

#include "frame/RowsList.h"
#include "resources/Strings.h"

CPropertiesDlg::CPropertiesDlg(wxWindow* parent, const std::string& path, const frame::PictureFacts& picture)
    : wxDialog(parent, wxID_ANY, res::kPropertiesTitle, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    std::vector<std::pair<wxString, wxString>> rows;
    for (const auto& [label, value] : frame::PropertyRows(path, picture))
        rows.emplace_back(wxString::FromUTF8(label), wxString::FromUTF8(value));
    wxListView* list = CreateRowsList(this, "Property", "Value", rows, wxSize(520, 400));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(list, 1, wxEXPAND | wxALL, 8);
    sizer->Add(CreateStdDialogButtonSizer(wxOK), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizerAndFit(sizer);
    SetEscapeId(wxID_OK);
}
