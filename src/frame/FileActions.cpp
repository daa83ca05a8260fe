#include "frame/FileActions.h"

#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>

#include <memory>

#include "document/ErrorBox.h"
#include "document/FolderNeighbours.h"
#include "document/VantoscopeDoc.h"
#include "platform/Trash.h"
#include "resources/ResourceIds.h"
#include "resources/Strings.h"
#include "view/ImageView.h"

namespace {

// The file the window shows, once its picture is there; empty while it loads or when none is.
std::string ShownFile(CImageView* view) {
    CImageLoader& loader = view->Loader();
    return loader.m_bLoading ? std::string() : loader.Path();
}

// The file went: the document forgets it, and the folder's next picture takes its place (the
// previous at the end); with none, the window shows nothing, as at a start without a file.
void ShowWhatFollows(CImageView* view, CVantoscopeDoc* document, const std::string& gone,
                     const std::string& following) {
    document->ForgetFile(gone);
    if (!following.empty() && document->OpenDocumentFile(wxString::FromUTF8(following))) return;
    view->UndoSteps().Clear();
    view->Loader().ShowNothing();
    view->PictureChanged();
    document->OnNewDocument();
}

std::string Following(const std::string& path) {
    document::FolderNeighbours neighbours;
    const std::string next = neighbours.Step(path, document::FolderStep::Next);
    return next.empty() ? neighbours.Step(path, document::FolderStep::Previous) : next;
}

void Refuse(wxFrame* frame, const char* format, const std::string& path, const std::string& why) {
    CErrorBox::Report(frame, wxString::Format(format, wxString::FromUTF8(path), wxString::FromUTF8(why)));
}

void MoveShownToTrash(wxFrame* frame, CImageView* view, CVantoscopeDoc* document) {
    const std::string path = ShownFile(view);
    if (path.empty()) {
        wxBell();
        return;
    }
    const std::string following = Following(path);
    std::string why;
    const std::optional<platform::TrashedFile> trashed = platform::MoveToTrash(path, why);
    if (!trashed) {
        Refuse(frame, res::kNotTrashed, path, why);
        return;
    }
    ShowWhatFollows(view, document, path, following);
    // Pushed after the next picture was asked for, which clears the steps of the one before.
    view->UndoSteps().PushAction([frame, document, file = *trashed] {
        std::string refused;
        if (!platform::RestoreFromTrash(file, refused)) {
            Refuse(frame, res::kNotRestored, file.original, refused);
            return false;
        }
        document->OpenDocumentFile(wxString::FromUTF8(file.original));
        return true;
    });
}

void DeleteShownForGood(wxFrame* frame, CImageView* view, CVantoscopeDoc* document) {
    const std::string path = ShownFile(view);
    if (path.empty()) {
        wxBell();
        return;
    }
    const wxString name = wxFileName(wxString::FromUTF8(path)).GetFullName();
    if (wxMessageBox(wxString::Format(res::kDeleteForGoodQuestion, name), res::IDS_APP_TITLE.text,
                     wxYES_NO | wxNO_DEFAULT | wxICON_EXCLAMATION, frame) != wxYES)
        return;
    const std::string following = Following(path);
    std::string why;
    if (!platform::DeleteForGood(path, why)) {
        Refuse(frame, res::kNotDeleted, path, why);
        return;
    }
    ShowWhatFollows(view, document, path, following);
}

}  // namespace

void InstallFileActions(wxFrame* frame, CImageView* view, CVantoscopeDoc* document) {
    frame->Bind(wxEVT_MENU, [=](wxCommandEvent&) { MoveShownToTrash(frame, view, document); }, res::ID_EDIT_CLEAR);
    frame->Bind(wxEVT_MENU, [=](wxCommandEvent&) { DeleteShownForGood(frame, view, document); },
                res::ID_DELETE_FOR_GOOD);
    for (const int id : {res::ID_EDIT_CLEAR, res::ID_DELETE_FOR_GOOD})
        frame->Bind(wxEVT_UPDATE_UI, [view](wxUpdateUIEvent& event) { event.Enable(!ShownFile(view).empty()); }, id);
}
