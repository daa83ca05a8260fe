#include "about/OpenLink.h"

#include <wx/msgdlg.h>

#include "platform/DefaultHandler.h"
#include "resources/Strings.h"

namespace about {

bool OpenLink(wxWindow* parent, const std::string& link) {
    std::string error;
    if (platform::OpenWithDefaultHandler(link, error)) return true;
    wxMessageBox(wxString::Format(res::kLinkNotOpened, wxString::FromUTF8(link), wxString::FromUTF8(error)),
                 res::IDS_APP_TITLE.text, wxOK | wxICON_EXCLAMATION, parent);
    return false;
}

}  // namespace about
