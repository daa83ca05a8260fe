#include "document/VantoscopeDoc.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/filename.h>
#include <wx/msgdlg.h>

#include <cerrno>

#include "app/VantoscopeApp.h"
#include "frame/MainFrame.h"
#include "resources/Strings.h"

wxString g_strDocTitle;

namespace {

// The framework's message for a file that cannot be opened.
wxString OpenFailureMessage(const wxString& path, int error) {
    wxString text;
    if (error == ENOENT || error == ENOTDIR)
        text = res::kFileNotFound;
    else if (error == EACCES || error == EPERM || error == EISDIR)
        text = res::kFileAccessDenied;
    else
        text = res::kFailedToOpenDoc;
    text.Replace("%1", path);
    return text;
}

}  // namespace

CVantoscopeDoc::CVantoscopeDoc(CMainFrame* frame) : m_frame(frame) {}

void CVantoscopeDoc::SetTitle(const wxString& title) {
    g_strDocTitle = title == res::kUntitled ? wxString(res::kZeroTitle) : title;
    m_strTitle = g_strDocTitle;
    if (m_frame) m_frame->OnUpdateFrameTitle(m_strTitle);
}

void CVantoscopeDoc::SetPathName(const wxString& path, bool addToRecentFiles) {
    m_strPathName = path;
    SetTitle(wxFileName(path).GetFullName());
    if (addToRecentFiles) wxGetApp().AddToRecentFileList(path);
}

bool CVantoscopeDoc::OnNewDocument() {
    SetTitle(res::kUntitled);
    m_strPathName.clear();
    return true;
}

bool CVantoscopeDoc::OnOpenDocument(const wxString& path) {
    int error = 0;
    const int fd = ::open(path.utf8_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
    } else {
        // A folder opens for reading here, but it is no document.
        struct stat st;
        if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) error = EISDIR;
        ::close(fd);
    }
    if (error == 0) return true;
    wxMessageBox(OpenFailureMessage(path, error), res::IDS_APP_TITLE.text, wxOK | wxICON_EXCLAMATION,
                 m_frame);
    return false;
}
