#pragma once
// The one document of the main window: what is shown, its path and its title.
#include <wx/string.h>

class CMainFrame;

class CVantoscopeDoc {
public:
    explicit CVantoscopeDoc(CMainFrame* frame);

    // "Untitled" becomes "Zero"; the frame's caption follows.
    void SetTitle(const wxString& title);
    const wxString& GetTitle() const { return m_strTitle; }

    // The path name sets the title to the file's name and enters the recent-file list.
    void SetPathName(const wxString& path, bool addToRecentFiles = true);
    const wxString& GetPathName() const { return m_strPathName; }

    bool OnNewDocument();
    // Checks that the file can be opened for reading; reports it and returns false if not.
    bool OnOpenDocument(const wxString& path);

private:
    CMainFrame* m_frame;
    wxString m_strTitle;
    wxString m_strPathName;
};

// The title last given to the document.
extern wxString g_strDocTitle;
