/*
 * Carries the menu commands and open requests of the main window to the display, and keeps title,
 * path, history and recent files in step with them. Opens meet in OpenDocumentFile, which resolves
 * the path, lets OnOpenDocument check the file and request its loading, and only then calls
 * SetPathName. Back and Forward go straight to the display, so the picture shown and the
 * document's path can differ. Save As asks its questions first, writes once, and takes the new
 * path only after the write succeeded.
 */
#include "document/VantoscopeDoc.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

#include <filesystem>

#include "document/ChosenPath.h"
#include "document/DialogFolder.h"
#include "document/DocumentObserver.h"
#include "document/ErrorBox.h"
#include "document/ImageLoader.h"
#include "document/LosslessSave.h"
#include "document/OpenFailure.h"
#include "document/OpenPath.h"
#include "document/PathText.h"
#include "document/PictureDisplay.h"
#include "document/RecentFileList.h"
#include "document/SafeSave.h"
#include "document/SaveAsRules.h"
#include "document/ScanControl.h"
#include "document/ValueDialog.h"
#include "platform/RegularFile.h"
#include "resources/ResourceIds.h"
#include "resources/Strings.h"

wxString g_strDocTitle;
int g_nSaveFilterIndex = 1;
wxString g_scanFolder;

namespace {

void Warn(wxWindow* owner, const wxString& text) { CErrorBox::Report(owner, text); }

// The file's name as the title shows it.
wxString NameShown(const std::string& path) {
    return document::ShownName(std::filesystem::path(path).filename().string());
}

}  // namespace

wxBEGIN_EVENT_TABLE(CVantoscopeDoc, wxEvtHandler)
    EVT_MENU(res::ID_BACK_IMAGE, CVantoscopeDoc::OnBackImage)
    EVT_MENU(res::ID_FORWARD_IMAGE, CVantoscopeDoc::OnForwardImage)
    EVT_UPDATE_UI(res::ID_BACK_IMAGE, CVantoscopeDoc::OnUpdateBackImage)
    EVT_UPDATE_UI(res::ID_FORWARD_IMAGE, CVantoscopeDoc::OnUpdateForwardImage)
    EVT_MENU(res::ID_FILE_SAVE_AS, CVantoscopeDoc::OnFileSaveAs)
    // Save would re-encode the file in place; it asks for a name and format like Save As.
    EVT_MENU(res::ID_FILE_SAVE, CVantoscopeDoc::OnFileSaveAs)
    EVT_UPDATE_UI(res::ID_FILE_SAVE_AS, CVantoscopeDoc::OnUpdateFileSaveAs)
    EVT_UPDATE_UI(res::ID_FILE_SAVE, CVantoscopeDoc::OnUpdateFileSaveAs)
    EVT_MENU(res::ID_SCAN_AND_PLAY, CVantoscopeDoc::OnScanAndPlay)
wxEND_EVENT_TABLE()

CVantoscopeDoc::CVantoscopeDoc(platform::ProfileStore& profile, document::RecentFileList& recentFiles)
    : m_profile(profile), m_recentFiles(recentFiles) {}

CVantoscopeDoc::~CVantoscopeDoc() = default;

// The pointers are borrowed, not owned, and each may be null; that is why the methods test them
// before use.
void CVantoscopeDoc::Attach(CDocumentObserver* observer, CPictureDisplay* display, CScanControl* scan) {
    m_observer = observer;
    m_display = display;
    m_scan = scan;
}

wxWindow* CVantoscopeDoc::Owner() const { return m_observer ? m_observer->GetDocumentWindow() : nullptr; }

void CVantoscopeDoc::SetTitle(const wxString& title) {
    g_strDocTitle = title == res::kUntitled ? wxString(res::kZeroTitle) : title;
    m_strTitle = g_strDocTitle;
    if (m_observer) m_observer->OnDocumentTitleChanged(m_strTitle);
}

// The path is stored before SetTitle, so an observer told of the new title can already read the
// matching path.
void CVantoscopeDoc::SetPathName(const wxString& path) {
    m_strPathName = path;
    SetTitle(NameShown(document::PathFromWx(path)));
    m_recentFiles.Add(document::PathFromWx(path), m_profile);
    if (m_observer) m_observer->OnRecentFilesChanged(m_recentFiles.Files());
}

// What the view shows, which after Back or Forward is not the document's path.
wxString CVantoscopeDoc::ShownPath() const {
    return m_display ? document::PathToWx(m_display->Loader().Path()) : m_strPathName;
}

wxString CVantoscopeDoc::FileDialogFolder() const {
    return document::PathToWx(document::DialogStartFolder(document::PathFromWx(ShownPath())));
}

void CVantoscopeDoc::RememberFileDialogChoice(const std::string& path) {
    document::RememberDialogChoice(path);
}

bool CVantoscopeDoc::OpenDocumentFile(const wxString& text, const std::string& baseFolder) {
    std::error_code ec;
    // With the error code, a current folder that cannot be read gives an empty base instead of an
    // exception.
    const std::string base = baseFolder.empty() ? std::filesystem::current_path(ec).string() : baseFolder;
    const wxString path = document::PathToWx(document::OpenedFile(document::PathFromWx(text), base));
    // File names are case-sensitive here: only the very same path is "already shown".
    if (path == ShownPath()) {
        // Showing the same file again touches neither the history nor the recent files, and counts
        // as success.
        if (m_observer) m_observer->OnSameFileOpened();
        return true;
    }
    // A failed open returns before SetPathName, so title, path and recent files still describe the
    // previous document.
    if (!OnOpenDocument(path)) return false;
    SetPathName(path);
    return true;
}

bool CVantoscopeDoc::OpenCommandLine(const std::string& commandLine, const std::string& baseFolder) {
    std::error_code ec;
    const std::string base = baseFolder.empty() ? std::filesystem::current_path(ec).string() : baseFolder;
    const std::string path = document::CommandLinePath(commandLine, base);
    // No file named: nothing to open or to report.
    if (path.empty()) return true;
    return OpenDocumentFile(document::PathToWx(path), base);
}

void CVantoscopeDoc::OpenRecentFile(std::size_t index) {
    const std::vector<std::string>& files = m_recentFiles.Files();
    // An index past the end does nothing. A failed open has added nothing to the list, so the
    // index still names the entry that is removed below.
    if (index >= files.size() || OpenDocumentFile(document::PathToWx(files[index]))) return;
    m_recentFiles.Remove(index, m_profile);
    if (m_observer) m_observer->OnRecentFilesChanged(m_recentFiles.Files());
}

void CVantoscopeDoc::ForgetFile(const std::string& path) {
    m_history.Forget(path);
    m_recentFiles.Forget(path, m_profile);
    if (m_observer) m_observer->OnRecentFilesChanged(m_recentFiles.Files());
}

// History and recent files follow the move in any case, the title only when the document's own
// path was moved. The path is assigned directly because SetPathName would also add the file to the
// recent list, which Rename has just updated.
void CVantoscopeDoc::FileMoved(const std::string& from, const std::string& to) {
    m_history.Rename(from, to);
    m_recentFiles.Rename(from, to, m_profile);
    if (document::PathFromWx(m_strPathName) == from) {
        m_strPathName = document::PathToWx(to);
        SetTitle(NameShown(to));
    }
    if (m_observer) m_observer->OnRecentFilesChanged(m_recentFiles.Files());
}

bool CVantoscopeDoc::OnNewDocument() {
    SetTitle(res::kUntitled);
    m_strPathName.clear();
    return true;
}

bool CVantoscopeDoc::OnOpenDocument(const wxString& path) {
    // Never blocks: a pipe, device, socket or folder is refused before anything is read.
    const std::string bytes = document::PathFromWx(path);
    // This opening is only a check: the display is given the path, not this object.
    const platform::RegularFile file = platform::RegularFile::Open(bytes);
    if (!file.ok()) {
        const wxString message = document::ShownText(document::OpenFailureMessage(bytes, file));
        // Without an observer there is nobody to tell quietly, so the message box is used even in
        // quiet mode.
        if (m_bQuietOpenFailures && m_observer)
            m_observer->OnOpenFailedQuietly(message);
        else
            Warn(Owner(), message);
        return false;
    }
    // Recorded once the file opens for reading; whether it holds a picture that can be decoded is
    // not known at this point.
    m_history.Add(bytes);
    if (m_display) m_display->RequestLoad(path);
    return true;
}

void CVantoscopeDoc::OnBackImage(wxCommandEvent&) {
    // Bypasses OnOpenDocument on purpose of order: stepping through the history must not add to
    // it, and the document's path and title stay as they are.
    if (m_display) m_display->RequestLoad(document::PathToWx(m_history.Back()));
}

void CVantoscopeDoc::OnForwardImage(wxCommandEvent&) {
    if (m_display) m_display->RequestLoad(document::PathToWx(m_history.Forward()));
}

void CVantoscopeDoc::OnUpdateBackImage(wxUpdateUIEvent& event) { event.Enable(m_history.CanGoBack()); }

void CVantoscopeDoc::OnUpdateForwardImage(wxUpdateUIEvent& event) { event.Enable(m_history.CanGoForward()); }

// Nothing loaded, nothing to save.
void CVantoscopeDoc::OnUpdateFileSaveAs(wxUpdateUIEvent& event) {
    event.Enable(m_display && IsLoaded(m_display->Loader().m_hImage));
}

// Runs in a fixed order: file dialog, lossless or re-encoding, quality, reduced size, replacing a
// file, then the write. Each refusal returns before anything is written, though the chosen folder
// and filter are already remembered by then.
void CVantoscopeDoc::OnFileSaveAs(wxCommandEvent&) {
    if (!m_display) return;
    wxWindow* owner = Owner();
    wxFileDialog dialog(owner, "Save As", FileDialogFolder(), wxString(),
                        wxString::FromUTF8(document::SaveFileWildcard()), wxFD_SAVE);
    // The dialog counts filters from 0, g_nSaveFilterIndex from 1.
    dialog.SetFilterIndex(g_nSaveFilterIndex - 1);
    if (dialog.ShowModal() != wxID_OK) return;
    const std::string chosen = document::ChosenPath(dialog);
    RememberFileDialogChoice(chosen);
    g_nSaveFilterIndex = dialog.GetFilterIndex() + 1;

    // Has to come before the handle is read: the questions and the write below are all about the
    // picture this call leaves in the loader.
    m_display->CompleteLoad();
    PicHandle h = m_display->Loader().m_hImage;
    // A JPEG only turned or mirrored is saved by turning the file's own blocks: nothing is lost.
    std::optional<document::LosslessPlan> lossless;
    bool trim = false;
    // A plan is sought only for the JPEG filter itself. Filter 1 (own format) skips it, and the
    // quality question too, even for a JPEG. A perfect plan needs no question and goes on with
    // trim false.
    if (g_nSaveFilterIndex == document::kJpegFilterIndex && (lossless = document::PlanLosslessSave(h)) &&
        !lossless->perfect) {
        wxMessageDialog ask(owner, res::kPartialBlocksQuestion, res::IDS_APP_TITLE.text,
                            wxYES_NO | wxCANCEL | wxYES_DEFAULT | wxICON_QUESTION);
        ask.SetYesNoCancelLabels(res::kTrimButton, res::kEncodeAgainButton, wxID_CANCEL);
        const int answer = ask.ShowModal();
        if (answer == wxID_CANCEL) return;
        trim = answer == wxID_YES;
        // Without a plan the save falls through to the quality dialog and the ordinary encoder.
        if (!trim) lossless.reset();
    }
    // A lossless JPEG save skips this whole block, the 24-bit check included, since no pixels are
    // encoded again.
    if ((g_nSaveFilterIndex == document::kJpegFilterIndex && !lossless) ||
        g_nSaveFilterIndex == document::kWebpFilterIndex) {
        if (g_nSaveFilterIndex == document::kJpegFilterIndex && GetNumBits(h) != 24) {
            Warn(owner, "The image must be 24 bits of color resolution to save as JPEG");
            return;
        }
        CValueDialog quality(owner);
        quality.m_szTitle = "Set Quality";
        quality.m_szLabel = "Quality";
        if (quality.ShowModal() != wxID_OK) return;
        // The dialog's value is twice the quality: the starting 101 gives 50, the top value 200
        // gives 100.
        if (IsLoaded(h)) SetQuality(h, document::QualityFromValue(quality.m_nValue));
    }
    if (!IsLoaded(h)) return;
    if (GetReduction(h) > 1 &&
        wxMessageBox(wxString::Format("The picture is shown reduced to 1/%d and will be written at that reduced "
                                      "size (%d x %d).\nDo you want to save it?",
                                      GetReduction(h), GetWidth(h), GetHeight(h)),
                     res::IDS_APP_TITLE.text, wxYES_NO | wxNO_DEFAULT | wxICON_EXCLAMATION, owner) != wxYES)
        return;

    // The chosen filter decides the extension, whatever the user typed: filter 6 asks the library
    // for code 4 (JPG), filter 1 for code -1, the picture's own format.
    const document::SaveAsTarget target =
        document::PlanSaveAs(chosen, GetExtention(h, document::ExtensionCodeForFilter(g_nSaveFilterIndex)));
    const wxString path = document::PathToWx(target.path);
    // The name changed after the user confirmed it: an existing file of the new name is theirs
    // to keep unless they say otherwise.
    if (target.path != chosen && wxFileName::Exists(path) &&
        wxMessageBox(wxString::Format("%s already exists.\nDo you want to replace it?", document::ShownText(target.path)),
                     res::IDS_APP_TITLE.text, wxYES_NO | wxNO_DEFAULT | wxICON_EXCLAMATION, owner) != wxYES)
        return;
    std::string error;
    // Both ways fill in error on failure, and the return below keeps the document's path, title
    // and recent files as they were.
    if (!(lossless ? document::SaveLossless(*lossless, trim, target.path, error)
                   : document::SavePictureSafely(h, target.path, error))) {
        Warn(owner, wxString::Format("%s could not be saved: %s.", document::ShownText(target.path), document::ShownText(error)));
        return;
    }
    m_display->Loader().ShownSavedAs(target.path);
    // Must run before the caption is set below: the title change it announces would otherwise
    // replace the upper-cased name.
    SetPathName(path);
    // The caption names the file as written until the document next sets it.
    if (owner) owner->SetLabel(document::ShownName(target.caption));
    // Applies to a lossless save as well; a save under another filter leaves the displayed pixels
    // alone.
    if (g_nSaveFilterIndex == document::kJpegFilterIndex) {
        // Show what the compression (or the trim) did to the picture.
        Load(h, target.path.c_str(), nullptr, -1, -1);
        m_display->PictureChanged();
    }
}

// One command for both directions: a running scan is stopped without a question, and a cancelled
// folder choice starts nothing.
void CVantoscopeDoc::OnScanAndPlay(wxCommandEvent&) {
    if (m_bScanning) {
        StartStopScan(wxString());
        return;
    }
    if (!m_scan) return;
    const wxString folder = m_scan->ChooseFolder();
    if (!folder.empty()) StartStopScan(folder);
}

void CVantoscopeDoc::StartStopScan(wxString folder) {
    // Stored before the direction is known, so stopping with an empty folder also empties
    // g_scanFolder.
    g_scanFolder = folder;
    if (!m_scan) return;
    if (!m_bScanning) {
        // Set before Start, so that whatever Start calls back into sees a scan running, and a
        // nested call would stop it instead of starting a second.
        m_bScanning = 1;
        m_scan->Start(document::PathFromWx(g_scanFolder));
    } else {
        m_bScanning = 0;
        m_scan->Stop();
    }
}
