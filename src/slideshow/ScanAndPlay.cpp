#include "slideshow/ScanAndPlay.h"

#include <wx/dirdlg.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include <chrono>

#include "collections/CollectionStore.h"
#include "document/ChosenPath.h"
#include "document/ImageLoader.h"
#include "document/OpenPath.h"
#include "document/PathText.h"
#include "platform/ExecutablePath.h"
#include "platform/ProgramStart.h"
#include "resources/ResourceIds.h"
#include "resources/Strings.h"
#include "slideshow/ScanWorker.h"
#include "slideshow/SlideShowHost.h"
#include "slideshow/SlidePacing.h"

CScanAndPlay::CScanAndPlay(wxFrame* frame, CSlideShowHost* host, std::string historyDir, CImageLoader* loader)
    : m_frame(frame), m_host(host), m_historyDir(std::move(historyDir)), m_loader(loader) {}

CScanAndPlay::~CScanAndPlay() { End(); }

// Opens at the desktop (the home folder when there is none), not at the toolkit's recent files,
// whose list offers no folder to choose.
wxString CScanAndPlay::ChooseFolder() {
    wxString start = wxStandardPaths::Get().GetUserDir(wxStandardPaths::Dir_Desktop);
    if (!wxDirExists(start)) start = wxGetHomeDir();
    wxDirDialog dialog(m_frame, res::kChooseScanFolderTitle, start, wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dialog.ShowModal() == wxID_OK) return document::PathToWx(document::ChosenPath(dialog));
    // The click checked the button; nothing started.
    ShowScanButton(false);
    return wxString();
}

void CScanAndPlay::ShowScanButton(bool checked) {
    if (wxToolBar* bar = m_frame->GetToolBar()) bar->ToggleTool(res::ID_SCAN_AND_PLAY, checked);
}

void CScanAndPlay::Start(const std::string& folder) {
    ShowScanButton(true);
    if (!m_historyDir.empty()) collections::AddToScanHistory(m_historyDir, folder);

    End();
    // Before the worker: the show's interval starts now, with no advance left pending.
    m_host->SetSlideShowMode(true);
    const unsigned scan = ++m_scan;
    wxFrame* frame = m_frame;
    CSlideShowHost* host = m_host;
    slideshow::ScanWorker::Callbacks callbacks;
    callbacks.status = [frame, host](const std::string& text) {
        frame->CallAfter([host, text] { host->OnScanStatus(document::ShownName(text)); });
    };
    // Each image is shown by a start of this very program, which hands it to this instance. The
    // walk goes on once that start has ended and the window has opened its file (a start that
    // showed a window of its own is given up on after a while).
    callbacks.handOff = [program = platform::ExecutablePath()](const std::string& path, const std::string& in,
                                                               const std::function<bool()>& stopped) {
        using namespace std::chrono_literals;
        slideshow::g_handOffOpened.Reset();
        if (!platform::StartProgramAndWait(program, path, in, stopped)) return;
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!stopped() && std::chrono::steady_clock::now() < deadline && !slideshow::g_handOffOpened.WaitFor(50ms)) {
        }
    };
    // Through the window thread, after the hand-off's own request: the picture shown now is
    // decoded first, the next one after it.
    if (CImageLoader* loader = m_loader)
        callbacks.readAhead = [frame, loader](const std::string& next) {
            frame->CallAfter([loader, file = document::ResolveIfShortcut(next)] { loader->ReadAhead(file); });
        };
    callbacks.finished = [this, frame, scan] { frame->CallAfter([this, scan] { OnFinished(scan); }); };
    m_worker = std::make_unique<slideshow::ScanWorker>(folder, slideshow::g_advanceEvent, std::move(callbacks));
    m_active = true;
}

void CScanAndPlay::Stop() {
    m_active = false;
    if (m_worker) m_worker->Stop();
    ShowScanButton(false);
    m_host->SetSlideShowMode(false);
}

void CScanAndPlay::End() {
    if (!m_worker) return;
    m_worker->Stop();
    m_worker->Join();
    m_worker.reset();
}

void CScanAndPlay::OnFinished(unsigned scan) {
    if (scan != m_scan || !m_active) return;  // stopped by the user meanwhile
    wxMessageBox(res::kScanFinishedMessage, res::kInformationCaption, wxOK | wxICON_INFORMATION, m_frame);
    m_host->OnScanStatus(slideshow::kScanFinishedStatus);
    if (scan != m_scan || !m_active) return;
    wxCommandEvent command(wxEVT_MENU, res::ID_SCAN_AND_PLAY);
    command.SetEventObject(m_frame);
    m_frame->ProcessWindowEvent(command);
}
