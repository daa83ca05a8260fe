#include "app/EndSignals.h"

#include <glib-object.h>
#include <glib-unix.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>

#include <algorithm>
#include <csignal>
#include <vector>

namespace app {

// The modal dialogs open now, innermost last. wx runs some of them in its own loop (EndModal
// ends those); the native message box runs in GTK's, which ends when the dialog answers.
class EndSignals::OpenDialogs : public wxModalDialogHook {
public:
    OpenDialogs() { Register(); }
    ~OpenDialogs() override { Unregister(); }

    void CancelAll() {
        const std::vector<wxDialog*> open(m_open.rbegin(), m_open.rend());
        for (wxDialog* dialog : open) {
            if (dialog->IsModal())
                dialog->EndModal(wxID_CANCEL);
            else if (void* widget = dialog->GetHandle(); widget && G_IS_OBJECT(widget))
                g_signal_emit_by_name(widget, "response", kGtkResponseCancel);
        }
    }

private:
    static constexpr int kGtkResponseCancel = -6;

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
}

int EndSignals::OnSignal(void* data) {
    auto* self = static_cast<EndSignals*>(data);
    self->m_received = true;
    self->m_dialogs->CancelAll();
    self->m_closeWindow();
    return G_SOURCE_CONTINUE;
}

}  // namespace app
