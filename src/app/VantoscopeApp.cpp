#include "app/VantoscopeApp.h"

#include <wx/filedlg.h>
#include <wx/filename.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "app/CommandLine.h"
#include "app/ModalDialogs.h"
#include "app/EndSignals.h"
#include "app/FolderLayout.h"
#include "app/FontWarmUp.h"
#include "app/InstanceHandOff.h"
#include "app/Launch.h"
#include "desktop/DocumentTypes.h"
#include "desktop/FileTypeAssociations.h"
#include "desktop/FileTypesDlg.h"
#include "desktop/Registration.h"
#include "document/ChosenPath.h"
#include "document/ErrorBox.h"
#include "document/VantoscopeDoc.h"
#include "document/OpenPath.h"
#include "document/PathText.h"
#include "frame/MainFrame.h"
#include "platform/ExecutablePath.h"
#include "platform/ProfileStore.h"
#include "platform/XdgPaths.h"
#include "resources/DocumentIcons.h"
#include "resources/ResourceIds.h"
#include "resources/Strings.h"
#include "view/ImageView.h"

wxIMPLEMENT_APP_NO_MAIN(CVantoscopeApp);

int g_nOpenFilterIndex = 1;

wxBEGIN_EVENT_TABLE(CVantoscopeApp, wxApp)
    EVT_MENU(res::ID_FILE_NEW, CVantoscopeApp::OnFileNew)
    EVT_MENU(res::ID_FILE_OPEN, CVantoscopeApp::OnFileOpen)
wxEND_EVENT_TABLE()

CVantoscopeApp::CVantoscopeApp() = default;
CVantoscopeApp::~CVantoscopeApp() = default;

int CVantoscopeApp::Main(int argc, char** argv) {
    m_commandLine = app::JoinCommandLine(argc, argv);
    if (!InitInstance(argc, argv)) {
        // Shutting the toolkit down deletes this object: what it says is read before.
        const int exitCode = m_exitCode;
        if (m_guiStarted) wxEntryCleanup();
        return exitCode;
    }
    const int exitCode = OnRun();
    OnExit();
    wxEntryCleanup();
    return exitCode;
}

// Start-up in its fixed order. Everything up to the hand-off needs no display, so a second start
// hands its file over before GTK or X is touched; the display is opened only after it.
bool CVantoscopeApp::InitInstance(int argc, char** argv) {
    SetRegistryKey(platform::BaseNameWithoutExtension(platform::ExecutablePath()));
    LoadStdProfileSettings(4);
    PrepareFolders();
    if (!HandOffToRunningInstance()) return false;  // handed over: a quiet, successful end
    m_exitCode = 1;
    ReadCommandLineFileAhead();
    std::optional<app::FontWarmUp> fonts(std::in_place);

    // Only the program name goes to GTK: the rest is a path, never toolkit options.
    int guiArgc = argc > 0 ? 1 : 0;
    char* guiArgv[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    if (!wxEntryStart(guiArgc, guiArgv)) {
        std::fprintf(stderr,
                     "kalidrome: cannot open the display; set DISPLAY (X11) or WAYLAND_DISPLAY "
                     "to the desktop session to show the viewer.\n");
        return false;
    }
    m_guiStarted = true;
    fonts.reset();
    if (!CallOnInit()) return false;
    m_exitCode = 0;
    return true;
}

// The part of start-up that needs the display.
bool CVantoscopeApp::OnInit() {
    m_modalDialogs = std::make_unique<app::ModalDialogs>();
    // Asked to end by the system or by Ctrl+C in a terminal: the same end as closing the window,
    // also while a message box of start-up is open (the start then ends there, successfully).
    m_endSignals = std::make_unique<app::EndSignals>(*m_modalDialogs, [this] {
        if (m_frame && m_frame->IsShown()) m_frame->Close(true);
    });
    const bool started = ProcessShellCommand();
    if (m_endSignals->Received()) {
        if (started) m_frame->Destroy();
        m_frame = nullptr;
        m_exitCode = 0;
    }
    if (!started || !m_frame) {
        m_endSignals.reset();
        return false;
    }
    AcceptDroppedFiles();
    m_frame->Show();
    m_frame->Update();
    // Settings that cannot be saved (or read) are told once, in the window.
    m_profile->OnProblem([](const std::string& reason) {
        wxTheApp->CallAfter([text = document::ShownText(reason)] {
            if (wxWindow* top = wxTheApp->GetTopWindow(); top && !top->IsBeingDeleted()) CErrorBox::Report(top, text);
        });
    });
    // The first-start question waits until the window is on the screen: under a window manager
    // the toolkit shows it late, and a dialog opened before that would have it laid out at a
    // few pixels' width.
    m_frame->GetActiveView()->Bind(wxEVT_PAINT, &CVantoscopeApp::OnFirstPaint, this);
    return true;
}

int CVantoscopeApp::OnExit() {
    m_profile->OnProblem({});
    m_endSignals.reset();
    m_modalDialogs.reset();
    m_frame = nullptr;
    return wxApp::OnExit();
}

void CVantoscopeApp::SetRegistryKey(const std::string& key) {
    const std::string folder = platform::ConfigHome() + "/" + (key.empty() ? "kalidrome" : key);
    m_profile = std::make_unique<platform::ProfileStore>(folder + "/" + res::kProfileFile);
}

void CVantoscopeApp::LoadStdProfileSettings(std::size_t maxFiles) {
    m_recentFiles = document::RecentFileList(maxFiles);
    m_recentFiles.Load(*m_profile);
}

void CVantoscopeApp::PrepareFolders() {
    const std::string exeBase = platform::BaseNameWithoutExtension(platform::ExecutablePath());
    const collections::StoreFolders folders =
        app::PrepareFolders(*m_profile, app::DefaultRootDir(platform::DataHome(), exeBase));
    m_strRootDir = document::PathToWx(folders.root);
    m_strCollectionDir = document::PathToWx(folders.collections);
    m_strFavouritesDir = document::PathToWx(folders.favourites);
    m_strHistoryDir = document::PathToWx(folders.history);
}

collections::StoreFolders CVantoscopeApp::Folders() const {
    return {document::PathFromWx(m_strRootDir), document::PathFromWx(m_strCollectionDir),
            document::PathFromWx(m_strFavouritesDir), document::PathFromWx(m_strHistoryDir)};
}

// False when the running instance took the command line over.
bool CVantoscopeApp::HandOffToRunningInstance() {
    std::error_code ec;
    const std::string here = std::filesystem::current_path(ec).string();
    const std::string exeBase = platform::BaseNameWithoutExtension(platform::ExecutablePath());
    // Said for this start only: the programs it starts later decide for themselves.
    const bool launcherFoundItHung = std::getenv(app::kInstanceUnansweredVariable) != nullptr;
    ::unsetenv(app::kInstanceUnansweredVariable);
    return !app::HandOffOrPublish(*m_profile, exeBase.empty() ? "kalidrome" : exeBase, m_commandLine, here,
                                  m_channel, !launcherFoundItHung);
}

// The first picture is decoded while the toolkit starts and the window is built; a large one's
// quick look for the new window comes first.
void CVantoscopeApp::ReadCommandLineFileAhead() {
    m_loader = std::make_unique<CImageLoader>();
    std::error_code ec;
    const std::string here = std::filesystem::current_path(ec).string();
    const std::string file = document::OpenedFile(document::CommandLinePath(m_commandLine, here), here);
    if (!file.empty()) m_loader->ReadAhead(file, {kFirstClientWidth, kFirstClientHeight, true});
}

void CVantoscopeApp::RegisterDocumentTypes() {
    const std::string executable = platform::ExecutablePath();
    desktop::RegisterDocumentTypes(desktop::DesktopPlaces::FromEnvironment(), executable, res::DocumentIconPng,
                                   app::InstalledMenuEntry(executable));
}

void CVantoscopeApp::OnFirstPaint(wxPaintEvent& event) {
    event.Skip();
    m_frame->GetActiveView()->Unbind(wxEVT_PAINT, &CVantoscopeApp::OnFirstPaint, this);
    // The desktop's entries are brought up to date once the picture is on the screen: they are
    // for later starts, and this one need not wait for them.
    m_frame->CallAfter([this] {
        RegisterDocumentTypes();
        RunFileTypesDialogOnFirstStart();
    });
}

// Only "BMP" decides whether the file types were ever chosen. With settings that cannot be saved
// the answer could not be kept, and the question would come back at every start. The opening and
// every click are recorded at once; the desktop's links a click changed stay, and the next
// opening shows them.
void CVantoscopeApp::RunFileTypesDialogOnFirstStart() {
    if (!m_profile->Problem().empty()) return;
    if (GetProfileInt(res::kSectionTypes, "BMP", desktop::kNeverDecided) != desktop::kNeverDecided) return;
    CFileTypesDlg dialog(m_frame, *m_profile);
    dialog.ShowModal();
    // Ended by a signal, the question was never answered: it comes again at the next start.
    if (m_endSignals && m_endSignals->Received())
        for (int i = 0; i < desktop::FileTypeAssociations::kTypeCount; ++i)
            m_profile->RemoveEntry(res::kSectionTypes, desktop::FileTypeAssociations::Type(i).profileName);
}

// The single document template: one frame, one document, one view, reused by every open.
bool CVantoscopeApp::ProcessShellCommand() {
    m_document = std::make_unique<CVantoscopeDoc>(*m_profile, m_recentFiles);
    m_frame = new CMainFrame(*m_profile, Folders());
    // The channel was published during the hand-off check; what later starts sent since then
    // reaches the window once its event loop runs, after the file of this start.
    if (m_channel) {
        CMainFrame* frame = m_frame;
        app::DeliverHandOffs(*m_channel, [frame](std::string commandLine, std::string workingFolder) {
            frame->CallAfter([frame, commandLine = std::move(commandLine), workingFolder = std::move(workingFolder)] {
                frame->OnOpenLoadingFile(commandLine, workingFolder);
            });
        });
        m_frame->ListenForHandOffs(std::move(m_channel));
    }
    if (!m_frame->Create(m_document.get(), std::move(m_loader))) return false;
    SetTopWindow(m_frame);
    m_frame->UpdateRecentFileMenu(m_recentFiles.Files());

    // The empty document first; a file the command line names then opens into it.
    if (m_document->OnNewDocument() && m_document->OpenCommandLine(m_commandLine)) return true;
    m_frame->Destroy();
    m_frame = nullptr;
    return false;
}

void CVantoscopeApp::AcceptDroppedFiles() { m_frame->DragAcceptFiles(true); }

CVantoscopeDoc* CVantoscopeApp::OpenDocumentFile(const wxString& text, const std::string& baseFolder) {
    return m_document->OpenDocumentFile(text, baseFolder) ? m_document.get() : nullptr;
}

void CVantoscopeApp::OnFileNew(wxCommandEvent&) { m_document->OnNewDocument(); }

void CVantoscopeApp::OnFileOpen(wxCommandEvent&) {
    wxFileDialog dialog(m_frame, "Open", m_document->FileDialogFolder(), wxString(),
                        wxString::FromUTF8(document::ImageFileWildcard()), wxFD_OPEN);
    dialog.SetFilterIndex(g_nOpenFilterIndex - 1);
    if (dialog.ShowModal() != wxID_OK) return;
    const std::string chosen = document::ChosenPath(dialog);
    CVantoscopeDoc::RememberFileDialogChoice(chosen);
    g_nOpenFilterIndex = dialog.GetFilterIndex() + 1;
    OpenDocumentFile(document::PathToWx(chosen));
}

wxString CVantoscopeApp::GetProfileString(const wxString& section, const wxString& entry,
                                          const wxString& defaultValue) const {
    return wxString::FromUTF8(m_profile->GetString(section.utf8_string(), entry.utf8_string(), defaultValue.utf8_string()));
}

int CVantoscopeApp::GetProfileInt(const wxString& section, const wxString& entry, int defaultValue) const {
    return m_profile->GetInt(section.utf8_string(), entry.utf8_string(), defaultValue);
}

bool CVantoscopeApp::WriteProfileString(const wxString& section, const wxString& entry, const wxString& value) {
    return m_profile->WriteString(section.utf8_string(), entry.utf8_string(), value.utf8_string());
}

bool CVantoscopeApp::WriteProfileInt(const wxString& section, const wxString& entry, int value) {
    return m_profile->WriteInt(section.utf8_string(), entry.utf8_string(), value);
}
