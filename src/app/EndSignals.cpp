#include "app/EndSignals.h"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>

#include <algorithm>
#include <csignal>
#include <vector>

namespace app {

// The modal dialogs open now, innermost last. wx runs some of them in its own loop (EndModal
// ends those); the native message box and the print dialog run in GTK's, which ends when their
// GTK dialog answers.
class EndSignals::OpenDialogs : public wxModalDialogHook {
public:
    OpenDialogs() { Register(); }
    ~OpenDialogs() override { Unregister(); }

    bool Empty() const { return m_open.empty(); }

    void CancelAll() {
        std::vector<void*> ownLoops;
        const std::vector<wxDialog*> open(m_open.rbegin(), m_open.rend());
        for (wxDialog* dialog : open) {
            if (!dialog->IsModal()) continue;
            ownLoops.push_back(dialog->GetHandle());
            dialog->EndModal(wxID_CANCEL);
        }
        // A GTK dialog of a loop wx runs answers through EndModal; answering it again would end
        // that loop twice.
        GList* windows = gtk_window_list_toplevels();
        for (GList* w = windows; w; w = w->next) {
            auto* widget = static_cast<GtkWidget*>(w->data);
            if (GTK_IS_DIALOG(widget) && gtk_widget_get_visible(widget) &&
                std::find(ownLoops.begin(), ownLoops.end(), widget) == ownLoops.end())
                gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_CANCEL);
        }
        g_list_free(windows);
    }

private:

    int Enter(wxDialog* dialog) override {
        m_open.push_back(dialog);
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override { std::erase(m_open, dialog); }

    std::vector<wxDialog*> m_open;
};

EndSignals::EndSignals(std::function<void()> closeWindow)
    : m_closeWindow(std::move(closeWindow)), m_dialogs(std::make_unique<OpenDialogs>()) {
    m_sources[0] = g_unix_signal_add(SIGTERM, &EndSignals::OnSignal, this);
    m_sources[1] = g_unix_signal_add(SIGINT, &EndSignals::OnSignal, this);
}

EndSignals::~EndSignals() {
    for (unsigned source : m_sources)
        if (source != 0) g_source_remove(source);
    if (m_retry != 0) g_source_remove(m_retry);
}

int EndSignals::OnSignal(void* data) {
    auto* self = static_cast<EndSignals*>(data);
    self->m_received = true;
    self->EndOnceTheDialogsAreGone();
    return G_SOURCE_CONTINUE;
}

// The window closes once no dialog's loop runs over it: a window freed under a running loop
// (the print dialog's) is used again when that loop returns.
void EndSignals::EndOnceTheDialogsAreGone() {
    if (m_dialogs->Empty()) {
        m_closeWindow();
        return;
    }
    m_dialogs->CancelAll();
    if (m_retry == 0) m_retry = g_timeout_add(kRetryMs, &EndSignals::OnRetry, this);
}

int EndSignals::OnRetry(void* data) {
    auto* self = static_cast<EndSignals*>(data);
    self->m_retry = 0;
    self->EndOnceTheDialogsAreGone();
    return G_SOURCE_REMOVE;
}

}  // namespace app
