#pragma once
// "Extention tunning": one check box per image type; every click takes effect at once.
#include <wx/dialog.h>

#include <array>

#include "desktop/AssociationStore.h"
#include "desktop/FileTypeAssociations.h"

class wxCheckBox;
namespace platform {
class ProfileStore;
}

class CFileTypesDlg : public wxDialog {
public:
    // The choices are kept in the profile's "Types" section.
    CFileTypesDlg(wxWindow* parent, platform::ProfileStore& profile);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

private:
    void OnInitDialog(wxInitDialogEvent& event);
    void OnTypeClicked(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

    desktop::AssociationStore m_store;
    desktop::FileTypeAssociations m_types;
    // One per type, in the order of FileTypeAssociations (BMP, GIF, JPG, PCX, TGA, TIF): 0 or 1.
    std::array<int, desktop::FileTypeAssociations::kTypeCount> m_nChecked{};
    std::array<wxCheckBox*, desktop::FileTypeAssociations::kTypeCount> m_checkBoxes{};

    wxDECLARE_EVENT_TABLE();
};
