#pragma once
// The "New Image Size" dialog: the present size, and the new width and height, each 1..2500.
// A value that is not such an integer is refused with the framework's message, and the dialog
// stays open on that field.
#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

class CImageSizeDialog : public wxDialog {
public:
    explicit CImageSizeDialog(wxWindow* parent);

    int m_nWidth = 0;
    int m_nHeight = 0;
    wxString m_strCurrentSize;

protected:
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

private:
    // Reads one field into `value`; on a bad value says so and leaves the focus there.
    bool ReadSide(wxTextCtrl* field, int& value);

    wxTextCtrl* m_width;
    wxTextCtrl* m_height;
    wxStaticText* m_currentSize;
};
