#include "app/ModalDialogs.h"

#include <gtk/gtk.h>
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
int ModalDialogs::Enter(wxDialog* dialog) {
    m_open.push_back(dialog);
    dialog->CallAfter([this, dialog] {
        if (IsOpen(dialog)) TakeKeyboard(dialog);
    });
    return wxID_NONE;
}

// The window under it: the innermost dialog still on the screen, else the window it belongs to.
void ModalDialogs::Exit(wxDialog* dialog) {
    std::erase(m_open, dialog);
    const auto shown = std::find_if(m_open.rbegin(), m_open.rend(), [](wxDialog* d) { return d->IsShown(); });
    if (shown != m_open.rend()) {
        TakeKeyboard(*shown);
        return;
    }
    wxWindow* owner = dialog->GetParent() ? wxGetTopLevelParent(dialog->GetParent()) : wxTheApp->GetTopWindow();
    TakeKeyboard(wxDynamicCast(owner, wxTopLevelWindow));
}

void ModalDialogs::CancelAll() {
    std::vector<void*> ownLoops;
    const std::vector<wxDialog*> open(m_open.rbegin(), m_open.rend());
    for (wxDialog* dialog : open) {
        if (!dialog->IsModal()) continue;
        ownLoops.push_back(dialog->GetHandle());
        dialog->EndModal(wxID_CANCEL);
    }
    // A GTK dialog of a loop wx runs answers through EndModal; answering it again would end that
    // loop twice.
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next) {
        auto* widget = static_cast<GtkWidget*>(w->data);
        if (GTK_IS_DIALOG(widget) && gtk_widget_get_visible(widget) &&
            std::find(ownLoops.begin(), ownLoops.end(), widget) == ownLoops.end())
            gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_CANCEL);
    }
    g_list_free(windows);
}

bool ModalDialogs::IsOpen(const wxDialog* dialog) const {
    return std::find(m_open.begin(), m_open.end(), dialog) != m_open.end();
}

}  // namespace app
