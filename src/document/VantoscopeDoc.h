#pragma once
// The one document of the main window: what is shown and the record of it (history, path,
// title, recent files), the open route, Back and Forward, Save As and the scan command.
#include <wx/event.h>
#include <wx/string.h>

#include <string>

#include "document/HistoryList.h"

class CDocumentObserver;
class CPictureDisplay;
class CScanControl;
namespace document {
class RecentFileList;
}
namespace platform {
class ProfileStore;
}

class CVantoscopeDoc : public wxEvtHandler {
public:
    // The recent-file list and the profile it is kept in outlive the document.
    CVantoscopeDoc(platform::ProfileStore& profile, document::RecentFileList& recentFiles);
    ~CVantoscopeDoc() override;

    // The window that shows the document, its display and its slide-show controller; null
    // detaches (the window is going).
    void Attach(CDocumentObserver* observer, CPictureDisplay* display, CScanControl* scan);

    // "Untitled" becomes "Zero"; the window's caption follows.
    void SetTitle(const wxString& title);
    const wxString& GetTitle() const { return m_strTitle; }

    // The path name sets the title to the file's name and enters the recent-file list.
    void SetPathName(const wxString& path);
    const wxString& GetPathName() const { return m_strPathName; }

    // The folder the Open and Save As dialogs start in (DialogStartFolder), and the path chosen in
    // one of them taken as the folder last used.
    wxString FileDialogFolder() const;
    static void RememberFileDialogChoice(const std::string& path);

    // A picture of no file is shown (one pasted): the title names it, and it has no path until
    // Save As gives it one.
    void ShowUnsaved(const wxString& title);

    bool OnNewDocument();
    // Checks that the file can be opened for reading (reporting it when not), records it in the
    // history and has the display's loader load it.
    bool OnOpenDocument(const wxString& path);

    // The open route of every open, as the single-document template runs it: Open, the recent
    // files, dropped files, the command line, hand-offs. A relative path is taken from
    // baseFolder (the current folder when empty). False when the file could not be opened
    // (already reported).
    bool OpenDocumentFile(const wxString& text, const std::string& baseFolder = {});
    // A command line (the program's own or one a later start handed over) through the open
    // route, with the shell's quotes taken off (CommandLinePath). One that names no file opens
    // nothing and reports nothing; true then.
    bool OpenCommandLine(const std::string& commandLine, const std::string& baseFolder = {});
    // While on (a slide show runs), a file that cannot be opened is told to the observer instead
    // of in a message box: no box piles up behind the show.
    void SetQuietOpenFailures(bool quiet) { m_bQuietOpenFailures = quiet; }
    // Opens a recent file; one that no longer opens leaves the list.
    void OpenRecentFile(std::size_t index);

    // The file is gone (to the Trash, or for good): Back, Forward and the recent files forget it.
    void ForgetFile(const std::string& path);
    // The file was renamed or moved: the title, Back, Forward and the recent files follow it.
    void FileMoved(const std::string& from, const std::string& to);

    // Starts a scan of folder when none runs; otherwise stops the running one (folder unused).
    void StartStopScan(wxString folder);

    CHistoryList m_history;
    int m_bScanning = 0;

private:
    wxString ShownPath() const;
    wxWindow* Owner() const;

    void OnBackImage(wxCommandEvent& event);
    void OnForwardImage(wxCommandEvent& event);
    void OnUpdateBackImage(wxUpdateUIEvent& event);
    void OnUpdateForwardImage(wxUpdateUIEvent& event);
    void OnFileSaveAs(wxCommandEvent& event);
    void OnUpdateFileSaveAs(wxUpdateUIEvent& event);
    void OnScanAndPlay(wxCommandEvent& event);

    platform::ProfileStore& m_profile;
    document::RecentFileList& m_recentFiles;
    CDocumentObserver* m_observer = nullptr;
    CPictureDisplay* m_display = nullptr;
    CScanControl* m_scan = nullptr;
    wxString m_strTitle;
    wxString m_strPathName;
    bool m_bQuietOpenFailures = false;

    wxDECLARE_EVENT_TABLE();
};

// The title last given to the document.
extern wxString g_strDocTitle;
// The 1-based Save As filter last chosen; 1 at every start.
extern int g_nSaveFilterIndex;
// The folder of the last scan start or stop (empty after a stop).
extern wxString g_scanFolder;
