#include "frame/FileActions.h"

#include <wx/choicdlg.h>
#include <wx/dirdlg.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "collections/FollowFile.h"
#include "document/ChosenPath.h"
#include "document/ErrorBox.h"
#include "document/FolderNeighbours.h"
#include "document/PathText.h"
#include "document/VantoscopeDoc.h"
#include "frame/InfoStatusBar.h"
#include "frame/PropertiesDlg.h"
#include "frame/RenameDlg.h"
#include "picobject/ImageFile.h"
#include "platform/DefaultHandler.h"
#include "platform/FileManager.h"
#include "platform/FileOperations.h"
#include "platform/RenameFile.h"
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
void ShowWhatFollows(wxFrame* frame, CImageView* view, CVantoscopeDoc* document, const std::string& gone,
                     const std::string& following) {
    document->ForgetFile(gone);
    if (!following.empty() && document->OpenDocumentFile(document::PathToWx(following))) return;
    view->UndoSteps().Clear();
    view->Loader().ShowNothing();
    view->PictureChanged();
    document->OnNewDocument();
    // The figures of the file that went are not about anything shown.
    if (auto* bar = dynamic_cast<CInfoStatusBar*>(frame->GetStatusBar())) bar->SetInfoText({});
}

std::string Following(const std::string& path) {
    document::FolderNeighbours neighbours;
    const std::string next = neighbours.Step(path, document::FolderStep::Next);
    return next.empty() ? neighbours.Step(path, document::FolderStep::Previous) : next;
}

void Refuse(wxFrame* frame, const char* format, const std::string& path, const std::string& why) {
    CErrorBox::Report(frame, wxString::Format(format, document::ShownText(path), document::ShownText(why)));
}

void MoveShownToTrash(const std::string& path, wxFrame* frame, CImageView* view, CVantoscopeDoc* document) {
    const std::string following = Following(path);
    std::string why;
    const std::optional<platform::TrashedFile> trashed = platform::MoveToTrash(path, why);
    if (!trashed) {
        Refuse(frame, res::kNotTrashed, path, why);
        return;
    }
    ShowWhatFollows(frame, view, document, path, following);
    // Pushed after the next picture was asked for, which clears the steps of the one before.
    view->UndoSteps().PushAction([frame, document, file = *trashed] {
        std::string refused;
        if (!platform::RestoreFromTrash(file, refused)) {
            Refuse(frame, res::kNotRestored, file.original, refused);
            return false;
        }
        document->OpenDocumentFile(document::PathToWx(file.original));
        return true;
    });
}

void DeleteShownForGood(const std::string& path, wxFrame* frame, CImageView* view, CVantoscopeDoc* document) {
    const wxString name = document::ShownName(std::filesystem::path(path).filename().string());
    if (wxMessageBox(wxString::Format(res::kDeleteForGoodQuestion, name), res::IDS_APP_TITLE.text,
                     wxYES_NO | wxNO_DEFAULT | wxICON_EXCLAMATION, frame) != wxYES)
        return;
    const std::string following = Following(path);
    std::string why;
    if (!platform::DeleteForGood(path, why)) {
        Refuse(frame, res::kNotDeleted, path, why);
        return;
    }
    ShowWhatFollows(frame, view, document, path, following);
}

// The shown file is at `to` now: the window, the document and the collections follow it.
void FollowMove(CImageView* view, CVantoscopeDoc* document, const std::string& collectionDir, const std::string& from,
                const std::string& to) {
    view->Loader().ShownFileMoved(to);
    document->FileMoved(from, to);
    collections::FollowMovedFile(collectionDir, from, to);
}

void RenameShown(const std::string& path, wxFrame* frame, CImageView* view, CVantoscopeDoc* document,
                 const std::string& collectionDir) {
    CRenameDlg dialog(frame, path);
    if (dialog.ShowModal() != wxID_OK) return;
    const std::string renamed = dialog.NewPath();
    std::string why;
    if (renamed == path) return;
    if (!platform::RenameWithoutReplacing(path, renamed, why)) {
        Refuse(frame, res::kNotMoved, path, why);
        return;
    }
    FollowMove(view, document, collectionDir, path, renamed);
    // Undo gives the old name back, unless another file took it meanwhile.
    view->UndoSteps().PushAction([=] {
        std::string refused;
        if (view->Loader().Path() != renamed || !platform::RenameWithoutReplacing(renamed, path, refused)) {
            Refuse(frame, res::kNotMoved, renamed, refused.empty() ? res::kNotShownNow : refused);
            return false;
        }
        FollowMove(view, document, collectionDir, renamed, path);
        return true;
    });
}

// The folder chosen last for Copy to and Move to in this run; the shown file's own folder before.
std::string g_transferFolder;

// Copies or moves the shown file into a folder the user chooses: a taken name gets a number,
// nothing is replaced, and a failure leaves the file whole where it was. A moved file stays shown
// where it is now.
void TransferShown(const std::string& path, wxFrame* frame, CImageView* view, CVantoscopeDoc* document,
                   const std::string& collectionDir, bool move) {
    const std::filesystem::path file(path);
    const std::string start = g_transferFolder.empty() ? file.parent_path().string() : g_transferFolder;
    wxDirDialog chooser(frame, move ? res::kMoveToTitle : res::kCopyToTitle, document::PathToWx(start),
                        wxDD_DEFAULT_STYLE);
    if (chooser.ShowModal() != wxID_OK) return;
    g_transferFolder = document::ChosenPath(chooser);
    const std::string name = file.filename().string();
    const platform::FileOpResult result = move ? platform::MoveFileIntoFolder(path, g_transferFolder, name)
                                               : platform::CopyFileIntoFolder(path, g_transferFolder, name);
    if (result.status != platform::FileOpStatus::Done) {
        Refuse(frame, move ? res::kNotMovedTo : res::kNotCopied, path, result.error);
        return;
    }
    const wxString arrived = document::ShownText(result.destination);
    frame->SetStatusText(wxString::Format(move ? res::kMovedTo : res::kCopiedTo, arrived), 0);
    if (!move) return;
    FollowMove(view, document, collectionDir, path, result.destination);
    // Undo moves it back under its old name, unless another file took that meanwhile.
    view->UndoSteps().PushAction([=, moved = result.destination] {
        std::string refused;
        std::error_code error;
        if (view->Loader().Path() != moved) refused = res::kNotShownNow;
        else if (std::filesystem::exists(std::filesystem::symlink_status(path, error))) refused = res::kNameTakenNow;
        const platform::FileOpResult back =
            refused.empty() ? platform::MoveFileIntoFolder(moved, file.parent_path().string(), name)
                            : platform::FileOpResult{};
        if (back.status != platform::FileOpStatus::Done) {
            Refuse(frame, res::kNotMovedTo, moved, refused.empty() ? back.error : refused);
            return false;
        }
        FollowMove(view, document, collectionDir, moved, back.destination);
        return true;
    });
}

void OpenShownWith(const std::string& path, wxFrame* frame) {
    const wxString name = document::ShownName(std::filesystem::path(path).filename().string());
    const std::vector<platform::Program> programs = platform::ProgramsForFile(path);
    if (programs.empty()) {
        CErrorBox::Report(frame, wxString::Format(res::kNoProgramFor, name));
        return;
    }
    wxArrayString names;
    for (const platform::Program& program : programs) names.Add(wxString::FromUTF8(program.name));
    wxSingleChoiceDialog chooser(frame, wxString::Format(res::kOpenWithPrompt, name), res::kOpenWithTitle, names);
    // Room for a few programs from the start: a list laid out smaller than its scroll bar makes
    // GTK complain.
    chooser.SetSize(chooser.FromDIP(wxSize(360, 300)));
    if (chooser.ShowModal() != wxID_OK) return;
    const platform::Program& chosen = programs[static_cast<std::size_t>(chooser.GetSelection())];
    std::string why;
    if (!platform::OpenFileWith(chosen.id, path, why)) Refuse(frame, res::kNotStarted, chosen.name, why);
}

void ShowShownInFolder(const std::string& path, wxFrame* frame) {
    std::string why;
    if (!platform::ShowFileInFileManager(path, why)) Refuse(frame, res::kFolderNotOpened, path, why);
}

void ShowProperties(const std::string& path, wxFrame* frame, CImageView* view) {
    const picobject::Image* picture = GetPicture(view->Loader().m_hImage);
    if (!picture || picture->empty()) {
        wxBell();
        return;
    }
    const frame::PictureFacts facts{picobject::FormatName(picture->source), picture->width, picture->height,
                                    picture->bits, picture->frameCount};
    CPropertiesDlg(frame, path, facts).ShowModal();
}

// Binds a command on the shown file, on while one is shown; without one it only rings.
template <typename Act>
void BindOnShownFile(wxFrame* frame, CImageView* view, int id, Act act) {
    frame->Bind(wxEVT_MENU, [view, act](wxCommandEvent&) {
        const std::string path = ShownFile(view);
        if (path.empty())
            wxBell();
        else
            act(path);
    }, id);
    frame->Bind(wxEVT_UPDATE_UI, [view](wxUpdateUIEvent& event) { event.Enable(!ShownFile(view).empty()); }, id);
}

}  // namespace

void InstallFileActions(wxFrame* frame, CImageView* view, CVantoscopeDoc* document, const std::string& collectionDir) {
    using Path = const std::string&;
    BindOnShownFile(frame, view, res::ID_EDIT_CLEAR, [=](Path path) { MoveShownToTrash(path, frame, view, document); });
    BindOnShownFile(frame, view, res::ID_DELETE_FOR_GOOD,
                    [=](Path path) { DeleteShownForGood(path, frame, view, document); });
    BindOnShownFile(frame, view, res::ID_RENAME,
                    [=](Path path) { RenameShown(path, frame, view, document, collectionDir); });
    BindOnShownFile(frame, view, res::ID_COPY_TO_FOLDER,
                    [=](Path path) { TransferShown(path, frame, view, document, collectionDir, false); });
    BindOnShownFile(frame, view, res::ID_MOVE_TO_FOLDER,
                    [=](Path path) { TransferShown(path, frame, view, document, collectionDir, true); });
    BindOnShownFile(frame, view, res::ID_OPEN_WITH, [=](Path path) { OpenShownWith(path, frame); });
    BindOnShownFile(frame, view, res::ID_SHOW_IN_FOLDER, [=](Path path) { ShowShownInFolder(path, frame); });
    BindOnShownFile(frame, view, res::ID_PROPERTIES, [=](Path path) { ShowProperties(path, frame, view); });
}
