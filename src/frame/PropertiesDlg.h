#pragma once
// Properties (Alt+Return): what PropertyRows tells about the shown file, read only.
#include <wx/dialog.h>

#include <string>

#include "frame/PictureProperties.h"

class CPropertiesDlg : public wxDialog {
public:
    CPropertiesDlg(wxWindow* parent, const std::string& path, const frame::PictureFacts& picture);
};
