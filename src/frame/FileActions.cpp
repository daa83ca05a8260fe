#include "frame/FileActions.h"

#include <wx/choicdlg.h>
#include <wx/dirdlg.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <filesystem>
#include <memory>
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

std::string Following(const std::string& path) {
    document::FolderNeighbours neighbours;
    const std::string next = neighbours.Step(path, document::FolderStep::Next);
    return next.empty() ? neighbours.Step(path, document::FolderStep::Previous) : next;
}

void Refuse(wxFrame* frame, const char* format, const std::string& path, const std::string& why) {
    CErrorBox::Report(frame, wxString::Format(format, document::ShownText(path), document::ShownText(why)));
}

// What the commands share: the window they report in, the place of their file, the record of
// files shown.
struct Commands {
    wxFrame* frame;
    frame::FilePlace* place;  // outlives the steps pushed on its own undo history
    CVantoscopeDoc* document;
    std::string collectionDir;
};

void MoveToTrash(const std::string& path, const Commands& c) {
    std::function<void()> gone = c.place->BeforeGone(path);
    std::string why;
    const std::optional<platform::TrashedFile> trashed = platform::MoveToTrash(path, why);
    if (!trashed) {
        Refuse(c.frame, res::kNotTrashed, path, why);
        return;
    }
    c.document->ForgetFile(path);
    gone();
    // Pushed after the next picture was asked for, which clears the steps of the one before.
    c.place->Steps().PushAction([c, file = *trashed] {
        std::string refused;
        if (!platform::RestoreFromTrash(file, refused)) {
            Refuse(c.frame, res::kNotRestored, file.original, refused);
            return false;
        }
        c.place->Restored(file.original);
        return true;
    });
}

void DeleteForGood(const std::string& path, const Commands& c) {
    const wxString name = document::ShownName(std::filesystem::path(path).filename().string());
    if (wxMessageBox(wxString::Format(res::kDeleteForGoodQuestion, name), res::IDS_APP_TITLE.text,
                     wxYES_NO | wxNO_DEFAULT | wxICON_EXCLAMATION, c.frame) != wxYES)
        return;
    std::function<void()> gone = c.place->BeforeGone(path);
    std::string why;
    if (!platform::DeleteForGood(path, why)) {
        Refuse(c.frame, res::kNotDeleted, path, why);
        return;
    }
    c.document->ForgetFile(path);
    gone();
}

// The file is at `to` now: its place, the document and the collections follow it.
void FollowMove(const Commands& c, const std::string& from, const std::string& to) {
    c.place->Moved(from, to);
    c.document->FileMoved(from, to);
    collections::FollowMovedFile(c.collectionDir, from, to);
}

void Rename(const std::string& path, const Commands& c) {
    CRenameDlg dialog(c.frame, path);
    if (dialog.ShowModal() != wxID_OK) return;
    const std::string renamed = dialog.NewPath();
    std::string why;
    if (renamed == path) return;
    if (!platform::RenameWithoutReplacing(path, renamed, why)) {
        Refuse(c.frame, res::kNotMoved, path, why);
        return;
    }
    FollowMove(c, path, renamed);
    // Undo gives the old name back, unless another file took it meanwhile.
    c.place->Steps().PushAction([=] {
        std::string refused;
        if (!c.place->StillThere(renamed) || !platform::RenameWithoutReplacing(renamed, path, refused)) {
            Refuse(c.frame, res::kNotMoved, renamed, refused.empty() ? res::kNotShownNow : refused);
            return false;
        }
        FollowMove(c, renamed, path);
        return true;
    });
}

// The folder chosen last for Copy to and Move to in this run; the file's own folder before.
std::string g_transferFolder;

// Copies or moves the file into a folder the user chooses: a taken name gets a number, nothing
// is replaced, and a failure leaves the file whole where it was.
void Transfer(const std::string& path, const Commands& c, bool move) {
    const std::filesystem::path file(path);
    const std::string start = g_transferFolder.empty() ? file.parent_path().string() : g_transferFolder;
    wxDirDialog chooser(c.frame, move ? res::kMoveToTitle : res::kCopyToTitle, document::PathToWx(start),
                        wxDD_DEFAULT_STYLE);
    if (chooser.ShowModal() != wxID_OK) return;
    g_transferFolder = document::ChosenPath(chooser);
    const std::string name = file.filename().string();
    const platform::FileOpResult result = move ? platform::MoveFileIntoFolder(path, g_transferFolder, name)
                                               : platform::CopyFileIntoFolder(path, g_transferFolder, name);
    if (result.status != platform::FileOpStatus::Done) {
        Refuse(c.frame, move ? res::kNotMovedTo : res::kNotCopied, path, result.error);
        return;
    }
    const wxString arrived = document::ShownText(result.destination);
    c.frame->SetStatusText(wxString::Format(move ? res::kMovedTo : res::kCopiedTo, arrived), 0);
    if (!move) return;
    FollowMove(c, path, result.destination);
    // Undo moves it back under its old name, unless another file took that meanwhile.
    c.place->Steps().PushAction([=, moved = result.destination] {
        std::string refused;
        std::error_code error;
        if (!c.place->StillThere(moved)) refused = res::kNotShownNow;
        else if (std::filesystem::exists(std::filesystem::symlink_status(path, error))) refused = res::kNameTakenNow;
        const platform::FileOpResult back =
            refused.empty() ? platform::MoveFileIntoFolder(moved, file.parent_path().string(), name)
                            : platform::FileOpResult{};
        if (back.status != platform::FileOpStatus::Done) {
            Refuse(c.frame, res::kNotMovedTo, moved, refused.empty() ? back.error : refused);
            return false;
        }
        FollowMove(c, moved, back.destination);
        return true;
    });
}

void OpenWith(const std::string& path, const Commands& c) {
    const wxString name = document::ShownName(std::filesystem::path(path).filename().string());
    const std::vector<platform::Program> programs = platform::ProgramsForFile(path);
    if (programs.empty()) {
        CErrorBox::Report(c.frame, wxString::Format(res::kNoProgramFor, name));
        return;
    }
    wxArrayString names;
    for (const platform::Program& program : programs) names.Add(wxString::FromUTF8(program.name));
    wxSingleChoiceDialog chooser(c.frame, wxString::Format(res::kOpenWithPrompt, name), res::kOpenWithTitle, names);
    // Room for a few programs from the start: a list laid out smaller than its scroll bar makes
    // GTK complain.
    chooser.SetSize(chooser.FromDIP(wxSize(360, 300)));
    if (chooser.ShowModal() != wxID_OK) return;
    const platform::Program& chosen = programs[static_cast<std::size_t>(chooser.GetSelection())];
    std::string why;
    if (!platform::OpenFileWith(chosen.id, path, why)) Refuse(c.frame, res::kNotStarted, chosen.name, why);
}

void ShowInFolder(const std::string& path, const Commands& c) {
    std::string why;
    if (!platform::ShowFileInFileManager(path, why)) Refuse(c.frame, res::kFolderNotOpened, path, why);
}

void ShowProperties(const std::string& path, const Commands& c) {
    const std::optional<frame::PictureFacts> facts = c.place->Facts(path);
    if (!facts) {
        wxBell();
        return;
    }
    CPropertiesDlg(c.frame, path, *facts).ShowModal();
}

// The shown picture's file: one that went gives way to the folder's next picture.
class ShownPlace : public frame::FilePlace {
public:
    ShownPlace(wxFrame* frame, CImageView* view, CVantoscopeDoc* document)
        : m_frame(frame), m_view(view), m_document(document) {}

    std::string File() const override { return ShownFile(m_view); }
    std::function<void()> BeforeGone(const std::string& path) override {
        return [this, following = Following(path)] { frame::ShowInstead(m_frame, m_view, m_document, following); };
    }
    void Moved(const std::string&, const std::string& to) override { m_view->Loader().ShownFileMoved(to); }
    void Restored(const std::string& path) override { m_document->OpenDocumentFile(document::PathToWx(path)); }
    bool StillThere(const std::string& path) const override { return m_view->Loader().Path() == path; }
    view::UndoHistory& Steps() override { return m_view->UndoSteps(); }
    std::optional<frame::PictureFacts> Facts(const std::string& path) override {
        return frame::LoadedFacts(m_view, path);
    }

private:
    wxFrame* m_frame;
    CImageView* m_view;
    CVantoscopeDoc* m_document;
};

}  // namespace

namespace frame {

void BindFileActions(wxEvtHandler* handler, wxFrame* frame, std::shared_ptr<FilePlace> place,
                     CVantoscopeDoc* document, const std::string& collectionDir) {
    const Commands commands{frame, place.get(), document, collectionDir};
    static constexpr struct {
        int id;
        void (*act)(const std::string&, const Commands&);
    } kActions[] = {
        {res::ID_EDIT_CLEAR, MoveToTrash},
        {res::ID_DELETE_FOR_GOOD, DeleteForGood},
        {res::ID_RENAME, Rename},
        {res::ID_COPY_TO_FOLDER, [](const std::string& path, const Commands& c) { Transfer(path, c, false); }},
        {res::ID_MOVE_TO_FOLDER, [](const std::string& path, const Commands& c) { Transfer(path, c, true); }},
        {res::ID_OPEN_WITH, OpenWith},
        {res::ID_SHOW_IN_FOLDER, ShowInFolder},
        {res::ID_PROPERTIES, ShowProperties},
    };
    // On while the place has a file; without one a command only rings.
    for (const auto& action : kActions) {
        handler->Bind(wxEVT_MENU, [commands, place, act = action.act](wxCommandEvent&) {
            const std::string path = commands.place->File();
            if (path.empty())
                wxBell();
            else
                act(path, commands);
        }, action.id);
        handler->Bind(wxEVT_UPDATE_UI, [place](wxUpdateUIEvent& event) { event.Enable(!place->File().empty()); },
                      action.id);
    }
}

std::optional<PictureFacts> LoadedFacts(CImageView* view, const std::string& path) {
    const picobject::Image* picture = GetPicture(view->Loader().m_hImage);
    if (view->Loader().Path() != path || !picture || picture->empty()) return std::nullopt;
    return FactsOf(*picture);
}

void ShowInstead(wxFrame* frame, CImageView* view, CVantoscopeDoc* document, const std::string& following) {
    if (!following.empty() && document->OpenDocumentFile(document::PathToWx(following))) return;
    view->UndoSteps().Clear();
    view->Loader().ShowNothing();
    view->PictureChanged();
    document->OnNewDocument();
    // The figures of the file that went are not about anything shown.
    if (auto* bar = dynamic_cast<CInfoStatusBar*>(frame->GetStatusBar())) bar->SetInfoText({});
}

}  // namespace frame

void InstallFileActions(wxFrame* frame, CImageView* view, CVantoscopeDoc* document, const std::string& collectionDir) {
    frame::BindFileActions(frame, frame, std::make_shared<ShownPlace>(frame, view, document), document, collectionDir);
}
