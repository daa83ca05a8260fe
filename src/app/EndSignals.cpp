#include "app/EndSignals.h"

#include <glib-unix.h>

#include <csignal>

#include "app/ModalDialogs.h"

namespace app {

EndSignals::EndSignals(ModalDialogs& dialogs, std::function<void()> closeWindow)
    : m_dialogs(dialogs), m_closeWindow(std::move(closeWindow)) {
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
    if (m_dialogs.Empty()) {
        m_closeWindow();
        return;
    }
    m_dialogs.CancelAll();
    if (m_retry == 0) m_retry = g_timeout_add(kRetryMs, &EndSignals::OnRetry, this);
}

int EndSignals::OnRetry(void* data) {
    auto* self = static_cast<EndSignals*>(data);
    self->m_retry = 0;
    self->EndOnceTheDialogsAreGone();
    return G_SOURCE_REMOVE;
}

}  // namespace app
