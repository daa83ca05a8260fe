#include "frame/MainFrame.h"

#include <wx/menu.h>
#include <wx/statusbr.h>

#include "app/InstanceHandOff.h"
#include "app/VantoscopeApp.h"
#include "desktop/FileTypesDlg.h"
#include "document/VantoscopeDoc.h"
#include "resources/MainMenu.h"
#include "resources/ResourceIds.h"
#include "resources/Strings.h"
#include "view/ImageView.h"

namespace {

constexpr int kMaxRecentFiles = 4;

// "&1 /path/name.jpg": a menu shows '&' as a mnemonic unless doubled.
wxString RecentFileLabel(std::size_t index, const std::string& path) {
    wxString shown = wxString::FromUTF8(path);
    shown.Replace("&", "&&");
    return wxString::Format("&%zu %s", index + 1, shown);
}

}  // namespace

wxBEGIN_EVENT_TABLE(CMainFrame, wxFrame)
    EVT_MENU(res::ID_FILE_CLOSE, CMainFrame::OnClose)
    EVT_MENU(res::ID_APP_EXIT, CMainFrame::OnClose)
    EVT_MENU_RANGE(res::ID_FILE_MRU_FILE1, res::ID_FILE_MRU_FILE1 + kMaxRecentFiles - 1,
                   CMainFrame::OnRecentFile)
    EVT_DROP_FILES(CMainFrame::OnDropFiles)
    EVT_MENU(res::ID_SETTINGS, CMainFrame::OnSettings)
wxEND_EVENT_TABLE()

CMainFrame::CMainFrame() = default;

// The listener's thread ends before the window goes.
CMainFrame::~CMainFrame() { m_instanceChannel.reset(); }

bool CMainFrame::Create(CVantoscopeDoc* document) {
    // Published before the window exists, as later starts look for it from then on.
    m_instanceChannel = app::PublishInstanceChannel(wxGetApp().Profile(), [this](std::string commandLine) {
        CallAfter([this, commandLine = std::move(commandLine)] { OnOpenLoadingFile(commandLine); });
    });
    if (!wxFrame::Create(nullptr, wxID_ANY, res::IDS_APP_TITLE.text, wxDefaultPosition, wxSize(800, 600)))
        return false;
    SetMenuBar(res::CreateMainMenu());
    SetAcceleratorTable(res::CreateMainAccelerators());

    m_wndStatusBar = CreateStatusBar(3);
    const int widths[] = {-1, 24, 200};
    m_wndStatusBar->SetStatusWidths(3, widths);
    SetStatusText("Ready", 0);

    m_pDocument = document;
    m_pView = new CImageView(this, document);
    return true;
}

// Commands and their update checks go to the view, then the document, then the frame.
bool CMainFrame::TryBefore(wxEvent& event) {
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_MENU || type == wxEVT_UPDATE_UI) {
        if (m_pView && event.GetEventObject() != m_pView && m_pView->ProcessWindowEventLocally(event))
            return true;
        if (m_pDocument && m_pDocument->ProcessEventLocally(event)) return true;
    }
    return wxFrame::TryBefore(event);
}

void CMainFrame::OnUpdateFrameTitle(const wxString& documentTitle) {
    SetTitle(documentTitle + " - " + res::IDS_APP_TITLE.text);
}

void CMainFrame::UpdateRecentFileMenu(const std::vector<std::string>& files) {
    wxMenuBar* bar = GetMenuBar();
    wxMenuItem* first = bar ? bar->FindItem(res::ID_FILE_MRU_FILE1) : nullptr;
    if (!first) return;
    wxMenu* menu = first->GetMenu();
    const size_t position = static_cast<size_t>(menu->GetMenuItems().IndexOf(first));

    for (std::size_t i = 1; i < m_recentFileItems; ++i) menu->Destroy(res::ID_FILE_MRU_FILE1 + static_cast<int>(i));
    if (files.empty()) {
        first->SetItemLabel("Recent File");
        first->Enable(false);
        m_recentFileItems = 1;
        return;
    }
    first->SetItemLabel(RecentFileLabel(0, files[0]));
    first->Enable(true);
    const std::size_t count = std::min<std::size_t>(files.size(), kMaxRecentFiles);
    for (std::size_t i = 1; i < count; ++i)
        menu->Insert(position + i, res::ID_FILE_MRU_FILE1 + static_cast<int>(i), RecentFileLabel(i, files[i]));
    m_recentFileItems = count;
}

void CMainFrame::OnClose(wxCommandEvent&) { Close(); }

void CMainFrame::OnRecentFile(wxCommandEvent& event) {
    const std::size_t index = static_cast<std::size_t>(event.GetId() - res::ID_FILE_MRU_FILE1);
    const auto& files = wxGetApp().RecentFiles().Files();
    // A recent file that no longer opens leaves the list, as it always has.
    if (index < files.size() && !wxGetApp().OpenDocumentFile(wxString::FromUTF8(files[index])))
        wxGetApp().RemoveFromRecentFileList(index);
}

// Each dropped file goes through the open route in turn, so the last one stays shown.
void CMainFrame::OnDropFiles(wxDropFilesEvent& event) {
    for (int i = 0; i < event.GetNumberOfFiles(); ++i) wxGetApp().OpenDocumentFile(event.GetFiles()[i]);
}

void CMainFrame::OnSettings(wxCommandEvent&) {
    CFileTypesDlg dialog(this);
    dialog.ShowModal();
}

// Each hand-off opens the command line it carried, so starts close together all get their file.
void CMainFrame::OnOpenLoadingFile(const std::string& commandLine) {
    if (IsBeingDeleted()) return;
    wxGetApp().OpenDocumentFile(wxString::FromUTF8(commandLine));
    Iconize(false);
    Show();
    Raise();
}
