#include "app/DialogFocus.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/toplevel.h>

#include <algorithm>

namespace app {

namespace {

// A window that is not on the screen is left so: raising it would show it.
void TakeKeyboard(wxTopLevelWindow* window) {
    if (window && window->IsShown() && !window->IsIconized() && !window->IsBeingDeleted()) window->Raise();
}

}  // namespace

// The dialog is on the screen once its modal loop runs; by then it may have ended already. A
// dialog that stands for a native one (the print dialog) is never shown itself and is left alone.
int DialogFocus::Enter(wxDialog* dialog) {
    m_open.push_back(dialog);
    dialog->CallAfter([this, dialog] {
        if (IsOpen(dialog)) TakeKeyboard(dialog);
    });
    return wxID_NONE;
}

// The window under it: the innermost dialog still on the screen, else the window it belongs to.
void DialogFocus::Exit(wxDialog* dialog) {
    std::erase(m_open, dialog);
    const auto shown = std::find_if(m_open.rbegin(), m_open.rend(), [](wxDialog* d) { return d->IsShown(); });
    if (shown != m_open.rend()) {
        TakeKeyboard(*shown);
        return;
    }
    wxWindow* owner = dialog->GetParent() ? wxGetTopLevelParent(dialog->GetParent()) : wxTheApp->GetTopWindow();
    TakeKeyboard(wxDynamicCast(owner, wxTopLevelWindow));
}

bool DialogFocus::IsOpen(const wxDialog* dialog) const {
    return std::find(m_open.begin(), m_open.end(), dialog) != m_open.end();
}

}  // namespace app
