#include "frame/FolderGrid.h"

#include <wx/frame.h>
#include <wx/utils.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "document/FolderPictures.h"
#include "document/PathText.h"
#include "document/VantoscopeDoc.h"
#include "view/ImageView.h"
#include "view/ThumbnailGrid.h"

namespace {

class FolderGrid {
public:
    FolderGrid(wxFrame* frame, CImageView* view, CVantoscopeDoc* document)
        : m_frame(frame), m_view(view), m_document(document) {}

    bool Shown() const { return m_grid != nullptr; }

    void Show() {
        const std::string shown = m_view->Loader().Path();
        if (shown.empty()) {
            wxBell();
            return;
        }
        std::vector<std::string> pictures = document::FolderPictures(std::filesystem::path(shown).parent_path().string());
        const auto at = std::find(pictures.begin(), pictures.end(), shown);
        if (pictures.empty()) {
            wxBell();
            return;
        }
        const int selected = at == pictures.end() ? 0 : static_cast<int>(at - pictures.begin());
        m_shown = shown;
        m_grid = new CThumbnailGrid(
            m_frame, std::move(pictures), selected,
            {[this](const std::string& path) { m_frame->CallAfter([this, path] { Leave(path); }); },
             [this] { m_frame->CallAfter([this] { Leave({}); }); }});
        m_grid->SetSize(m_frame->GetClientSize());
        m_view->Hide();
        m_grid->SetFocus();
    }

    void FollowFrameSize() {
        if (m_grid) m_grid->SetSize(m_frame->GetClientSize());
    }

    // Another picture asked for by another route (Back, a hand-off, the Services menu) is shown.
    void LeaveForAnotherPicture() {
        if (m_grid && m_view->Loader().Path() != m_shown) Leave({});
    }

private:
    // Back to the picture: the grid and its workers go; the view fills the frame again.
    void Leave(const std::string& open) {
        if (!m_grid) return;
        m_grid->Destroy();
        m_grid = nullptr;
        m_view->Show();
        m_frame->SendSizeEvent();
        m_view->SetFocus();
        if (!open.empty()) m_document->OpenDocumentFile(document::PathToWx(open));
    }

    wxFrame* m_frame;
    CImageView* m_view;
    CVantoscopeDoc* m_document;
    CThumbnailGrid* m_grid = nullptr;  // owned by the frame while shown
    std::string m_shown;               // the picture shown when the grid opened
};

}  // namespace

void InstallFolderGrid(wxFrame* frame, CImageView* view, CVantoscopeDoc* document) {
    auto grid = std::make_shared<FolderGrid>(frame, view, document);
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
}
