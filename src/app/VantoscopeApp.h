#pragma once
// The application object: start-up in its fixed order, the settings profile, the folder layout,
// the recent-file list, and the Open command.
#include <wx/app.h>
#include <wx/string.h>

#include <memory>
#include <string>

#include "collections/CollectionStore.h"
#include "document/ImageLoader.h"
#include "document/RecentFileList.h"

namespace app {
class ModalDialogs;
class EndSignals;
}
namespace platform {
class InstanceListener;
class ProfileStore;
}
class CMainFrame;
class CVantoscopeDoc;

class CVantoscopeApp : public wxApp {
public:
    CVantoscopeApp();
    ~CVantoscopeApp() override;

    // The whole life of the process; returns its exit code.
    int Main(int argc, char** argv);

    // Where the settings profile lives: $XDG_CONFIG_HOME/<key>/Kalidrome.ini.
    void SetRegistryKey(const std::string& key);
    // Settings profile (the default when the entry is absent).
    wxString GetProfileString(const wxString& section, const wxString& entry,
                              const wxString& defaultValue = wxString()) const;
    int GetProfileInt(const wxString& section, const wxString& entry, int defaultValue) const;
    bool WriteProfileString(const wxString& section, const wxString& entry, const wxString& value);
    bool WriteProfileInt(const wxString& section, const wxString& entry, int value);

    // The document's open route (a relative path is taken from baseFolder, the current folder
    // when empty). Returns the document, or null when the file could not be opened (already
    // reported).
    CVantoscopeDoc* OpenDocumentFile(const wxString& path, const std::string& baseFolder = {});

    // Folder layout, final after start-up; the windows are handed it.
    wxString m_strRootDir;
    wxString m_strCollectionDir;
    wxString m_strFavouritesDir;
    wxString m_strHistoryDir;
    collections::StoreFolders Folders() const;

private:
    bool InitInstance(int argc, char** argv);
    bool OnInit() override;
    int OnExit() override;

    void LoadStdProfileSettings(std::size_t maxFiles);
    void PrepareFolders();
    bool HandOffToRunningInstance();
    void ReadCommandLineFileAhead();
    void RegisterDocumentTypes();
    bool ProcessShellCommand();
    void AcceptDroppedFiles();
    void OnFirstPaint(wxPaintEvent& event);
    void RunFileTypesDialogOnFirstStart();

    void OnFileNew(wxCommandEvent& event);
    void OnFileOpen(wxCommandEvent& event);

    std::unique_ptr<platform::ProfileStore> m_profile;
    document::RecentFileList m_recentFiles{0};
    std::string m_commandLine;
    // This instance's channel from the hand-off check until the frame takes it.
    std::unique_ptr<platform::InstanceListener> m_channel;
    std::unique_ptr<CVantoscopeDoc> m_document;
    // Made before the display is opened, reading the command line's file meanwhile; the view
    // takes it over.
    std::unique_ptr<CImageLoader> m_loader;
    CMainFrame* m_frame = nullptr;
    std::unique_ptr<app::ModalDialogs> m_modalDialogs;
    std::unique_ptr<app::EndSignals> m_endSignals;  // holds on to m_modalDialogs
    bool m_guiStarted = false;
    int m_exitCode = 0;  // of a start that ends during start-up

    wxDECLARE_EVENT_TABLE();
};

wxDECLARE_APP(CVantoscopeApp);

// The 1-based filter index last confirmed in the Open dialog; 1 at every start.
extern int g_nOpenFilterIndex;
