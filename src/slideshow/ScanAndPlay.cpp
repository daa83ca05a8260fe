#include "slideshow/ScanAndPlay.h"

#include <wx/dirdlg.h>
#include <wx/filefn.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>
#include <wx/msgdlg.h>
#include <wx/toolbar.h>

#include "app/VantoscopeApp.h"
#include "collections/CollectionStore.h"
#include "frame/MainFrame.h"
#include "platform/ExecutablePath.h"
#include "platform/ProgramStart.h"
#include "resources/ResourceIds.h"
#include "resources/Strings.h"
#include "slideshow/ScanWorker.h"
#include "slideshow/SlidePacing.h"

wxString g_scanFolder;

CScanAndPlay::CScanAndPlay(CMainFrame* frame) : m_frame(frame) {}

CScanAndPlay::~CScanAndPlay() { End(); }

// Opens at the desktop (the home folder when there is none), not at the toolkit's recent files,
// whose list offers no folder to choose.
wxString CScanAndPlay::ChooseFolder() {
    wxString start = wxStandardPaths::Get().GetUserDir(wxStandardPaths::Dir_Desktop);
    if (!wxDirExists(start)) start = wxGetHomeDir();
    wxDirDialog dialog(m_frame, res::kChooseScanFolderTitle, start, wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
}

void CScanAndPlay::Start(const std::string& folder) {
    m_frame->m_wndToolBar->ToggleTool(res::ID_SCAN_AND_PLAY, true);
    const std::string historyDir(wxGetApp().m_strHistoryDir.utf8_str());
    if (!historyDir.empty()) collections::AddToScanHistory(historyDir, folder);

    End();
    const unsigned scan = ++m_scan;
    CMainFrame* frame = m_frame;
    slideshow::ScanWorker::Callbacks callbacks;
    callbacks.status = [frame](const std::string& text) {
        frame->CallAfter([frame, text] { frame->OnScanStatus(wxString::FromUTF8(text)); });
    };
    // Each image is shown by a start of this very program, which hands it to this instance.
    callbacks.handOff = [program = platform::ExecutablePath()](const std::string& path, const std::string& in) {
        platform::StartProgram(program, path, in);
    };
    callbacks.finished = [this, frame, scan] { frame->CallAfter([this, scan] { OnFinished(scan); }); };
    m_worker = std::make_unique<slideshow::ScanWorker>(folder, slideshow::g_advanceEvent, std::move(callbacks));
    m_active = true;

    m_frame->SetSlideShowMode(true);
}

void CScanAndPlay::Stop() {
    m_active = false;
    if (m_worker) m_worker->Stop();
    m_frame->m_wndToolBar->ToggleTool(res::ID_SCAN_AND_PLAY, false);
    m_frame->SetSlideShowMode(false);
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
    m_frame->OnScanStatus(slideshow::kScanFinishedStatus);
    if (scan != m_scan || !m_active) return;
    wxCommandEvent command(wxEVT_MENU, res::ID_SCAN_AND_PLAY);
    command.SetEventObject(m_frame);
    m_frame->ProcessWindowEvent(command);
}
