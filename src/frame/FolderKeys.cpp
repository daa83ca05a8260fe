#include "frame/FolderKeys.h"

#include <wx/utils.h>

#include <optional>

#include "document/FolderNeighbours.h"
#include "document/VantoscopeDoc.h"
#include "view/ImageView.h"

namespace {

std::optional<document::FolderStep> StepFor(int key) {
    using document::FolderStep;
    switch (key) {
        case WXK_RIGHT: case WXK_NUMPAD_RIGHT: case WXK_SPACE: case WXK_PAGEDOWN: case WXK_NUMPAD_PAGEDOWN:
            return FolderStep::Next;
        case WXK_LEFT: case WXK_NUMPAD_LEFT: case WXK_BACK: case WXK_PAGEUP: case WXK_NUMPAD_PAGEUP:
            return FolderStep::Previous;
        case WXK_HOME: case WXK_NUMPAD_HOME: return FolderStep::First;
        case WXK_END: case WXK_NUMPAD_END: return FolderStep::Last;
        default: return std::nullopt;
    }
}

}  // namespace

void InstallFolderKeys(CImageView* view, CVantoscopeDoc* document) {
    // Handled at key-down, so the scrolled window's own handling of these keys never follows;
    // Up and Down still scroll a picture larger than the window.
    view->Bind(wxEVT_KEY_DOWN, [view, document](wxKeyEvent& event) {
        const std::optional<document::FolderStep> step = StepFor(event.GetKeyCode());
        if (!step || event.GetModifiers() != wxMOD_NONE) {
            event.Skip();
            return;
        }
        // The path last asked for: quick presses step on from the picture still loading.
        const std::string shown = view->Loader().Path();
        const std::string target = shown.empty() ? std::string() : document::FolderNeighbour(shown, *step);
        if (target.empty())
            wxBell();
        else
            document->OpenDocumentFile(wxString::FromUTF8(target));
    });
}
