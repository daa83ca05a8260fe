#include "frame/FolderGrid.h"

#include <wx/frame.h>
#include <wx/utils.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "document/FolderPictures.h"
#include "document/PathText.h"
#include "document/VantoscopeDoc.h"
#include "frame/FileActions.h"
#include "picobject/ImageFile.h"
#include "resources/ResourceIds.h"
#include "view/ImageView.h"
#include "view/ThumbnailGrid.h"
#include "view/UndoHistory.h"

namespace {

// The commands on the shown picture itself, off while the grid hides it.
constexpr int kPictureCommands[] = {
    res::ID_IMAGE_TO_FRAME, res::ID_COLOR_DEPTH, res::ID_REVERSE,      res::ID_INVERT,
    res::ID_ROTATE,         res::ID_STRETCH,     res::ID_PALETTE_TYPE, res::ID_EDIT_REDO,
    res::ID_EDIT_COPY,      res::ID_FILE_SAVE,   res::ID_FILE_SAVE_AS, res::ID_FILE_PRINT,
};

std::string FolderOf(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }

class FolderGrid {
public:
    FolderGrid(wxFrame* frame, CImageView* view, CVantoscopeDoc* document)
        : m_frame(frame), m_view(view), m_document(document) {}

    // The handler pushed on the frame while the grid shows: it sees the commands first.
    wxEvtHandler& Commands() { return m_commands; }
    view::UndoHistory& Steps() { return m_steps; }
    CImageView* View() const { return m_view; }
    std::string Selected() const { return m_grid ? m_grid->SelectedPath() : std::string(); }

    void Show() {
        const std::string shown = m_view->Loader().Path();
        if (shown.empty()) {
            wxBell();
            return;
        }
        std::vector<std::string> pictures = document::FolderPictures(FolderOf(shown));
        const auto at = std::find(pictures.begin(), pictures.end(), shown);
        if (pictures.empty()) {
            wxBell();
            return;
        }
        const int selected = at == pictures.end() ? 0 : static_cast<int>(at - pictures.begin());
        m_shown = shown;
        m_folder = FolderOf(shown);
        m_grid = new CThumbnailGrid(
            m_frame, std::move(pictures), selected,
            {[this](const std::string& path) { m_frame->CallAfter([this, path] { Leave(path); }); },
             [this] { m_frame->CallAfter([this] { Leave({}); }); }});
        m_grid->SetSize(m_frame->GetClientSize());
        m_view->Hide();
        m_frame->PushEventHandler(&m_commands);
        m_grid->SetFocus();
    }

    void FollowFrameSize() {
        if (m_grid) m_grid->SetSize(m_frame->GetClientSize());
    }

    // Another picture asked for by another route (Back, a hand-off, the Services menu) is shown.
    void LeaveForAnotherPicture() {
        if (m_grid && m_view->Loader().Path() != m_shown) Leave({});
    }

    void OpenSelection() {
        if (m_grid) m_grid->OpenSelection();
    }

    // The frame goes while the grid shows: nothing of ours may stay on its chain.
    void FrameGoes() {
        if (m_grid) m_frame->RemoveEventHandler(&m_commands);
        m_grid = nullptr;
    }

    // What the file commands did, seen in the grid: a file that left the folder loses its cell,
    // one that came into it gets one; the shown picture's file is followed.
    void Gone(const std::string& path) {
        if (m_grid) m_grid->Remove(path);
    }
    void Moved(const std::string& from, const std::string& to) {
        if (from == m_shown) {
            m_view->Loader().ShownFileMoved(to);
            m_shown = to;
        }
        if (!m_grid) return;
        m_grid->Remove(from);
        if (FolderOf(to) == m_folder) m_grid->Insert(to);
    }
    void Came(const std::string& path) {
        if (m_grid && FolderOf(path) == m_folder) m_grid->Insert(path);
    }

private:
    // Back to the picture: the grid and its workers go; the view fills the frame again. When the
    // shown picture's file went meanwhile, the selection (or nothing, when none is left) shows.
    void Leave(std::string open) {
        if (!m_grid) return;
        std::error_code error;
        const bool shownGone = !std::filesystem::exists(m_shown, error);
        if (open.empty() && shownGone) open = m_grid->SelectedPath();
        m_frame->RemoveEventHandler(&m_commands);
        m_steps.Clear();
        m_grid->Destroy();
        m_grid = nullptr;
        m_view->Show();
        m_frame->SendSizeEvent();
        m_view->SetFocus();
        if (shownGone)
            frame::ShowInstead(m_frame, m_view, m_document, open);
        else if (!open.empty())
            m_document->OpenDocumentFile(document::PathToWx(open));
    }

    wxFrame* m_frame;
    CImageView* m_view;
    CVantoscopeDoc* m_document;
    CThumbnailGrid* m_grid = nullptr;  // owned by the frame while shown
    std::string m_shown;               // the picture shown when the grid opened
    std::string m_folder;              // the grid's
    wxEvtHandler m_commands;
    view::UndoHistory m_steps;  // what Undo takes back while the grid shows: its file commands
};

// The selected cell's file, for the file commands.
class GridPlace : public frame::FilePlace {
public:
    explicit GridPlace(FolderGrid& grid) : m_grid(grid) {}

    std::string File() const override { return m_grid.Selected(); }
    std::function<void()> BeforeGone(const std::string& path) override {
        return [this, path] { m_grid.Gone(path); };
    }
    void Moved(const std::string& from, const std::string& to) override { m_grid.Moved(from, to); }
    void Restored(const std::string& path) override { m_grid.Came(path); }
    // The grid's steps go with it: what they act on is where they left it, or was put back by
    // the steps after.
    bool StillThere(const std::string&) const override { return true; }
    view::UndoHistory& Steps() override { return m_grid.Steps(); }
    // Another file than the shown one is read for the purpose, as the dialog waits for it.
    std::optional<frame::PictureFacts> Facts(const std::string& path) override {
        if (auto loaded = frame::LoadedFacts(m_grid.View(), path)) return loaded;
        wxBusyCursor busy;
        const auto picture = picobject::LoadImageFile(path);
        if (!picture) return frame::PictureFacts{};
        return frame::FactsOf(*picture);
    }

private:
    FolderGrid& m_grid;
};

}  // namespace

void InstallFolderGrid(wxFrame* frame, CImageView* view, CVantoscopeDoc* document, const std::string& collectionDir) {
    auto grid = std::make_shared<FolderGrid>(frame, view, document);
    wxEvtHandler& commands = grid->Commands();
    // The grid's handler is the grid's own: what it binds goes with it.
    frame::BindFileActions(&commands, frame, std::make_shared<GridPlace>(*grid), document, collectionDir);
    FolderGrid* g = grid.get();
    commands.Bind(wxEVT_MENU, [g](wxCommandEvent&) { g->OpenSelection(); }, res::ID_OPEN_SELECTED);
    commands.Bind(wxEVT_MENU, [g](wxCommandEvent&) { g->Steps().Undo(nullptr); }, res::ID_EDIT_UNDO);
    commands.Bind(wxEVT_UPDATE_UI, [g](wxUpdateUIEvent& event) { event.Enable(g->Steps().CanUndo()); },
                  res::ID_EDIT_UNDO);
    for (const int id : kPictureCommands) {
        commands.Bind(wxEVT_MENU, [](wxCommandEvent&) { wxBell(); }, id);
        commands.Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(false); }, id);
    }
    view->Bind(wxEVT_KEY_DOWN, [grid](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && event.GetModifiers() == wxMOD_NONE)
            grid->Show();
        else
            event.Skip();
    });
    // With two windows in it the frame no longer sizes its one child: the grid follows it here.
    frame->Bind(wxEVT_SIZE, [grid](wxSizeEvent& event) {
        event.Skip();
        grid->FollowFrameSize();
    });
    frame->Bind(wxEVT_IDLE, [grid](wxIdleEvent& event) {
        event.Skip();
        grid->LeaveForAnotherPicture();
    });
    frame->Bind(wxEVT_DESTROY, [grid, frame](wxWindowDestroyEvent& event) {
        event.Skip();
        if (event.GetEventObject() == frame) grid->FrameGoes();
    });
}
