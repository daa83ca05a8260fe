#include "frame/FolderKeys.h"

#include <wx/utils.h>

#include <algorithm>
#include <memory>

#include "document/PathText.h"
#include "document/VantoscopeDoc.h"
#include "view/ImageView.h"

using document::FolderStep;

std::span<const FolderKey> FolderKeyTable() {
    static constexpr FolderKey kKeys[] = {
        {WXK_RIGHT, FolderStep::Next},    {WXK_SPACE, FolderStep::Next},     {WXK_PAGEDOWN, FolderStep::Next},
        {WXK_LEFT, FolderStep::Previous}, {WXK_BACK, FolderStep::Previous},  {WXK_PAGEUP, FolderStep::Previous},
        {WXK_HOME, FolderStep::First},    {WXK_END, FolderStep::Last},
    };
    return kKeys;
}

void InstallFolderKeys(CImageView* view, CVantoscopeDoc* document) {
    // Handled at key-down, so the scrolled window's own handling of these keys never follows;
    // Up and Down still scroll a picture larger than the window.
    auto neighbours = std::make_shared<document::FolderNeighbours>();
    view->Bind(wxEVT_KEY_DOWN, [view, document, neighbours](wxKeyEvent& event) {
        const auto keys = FolderKeyTable();
        const auto found = std::find_if(keys.begin(), keys.end(),
                                        [&](const FolderKey& k) { return k.key == event.GetKeyCode(); });
        if (found == keys.end() || event.GetModifiers() != wxMOD_NONE) {
            event.Skip();
            return;
        }
        // The path last asked for: quick presses step on from the picture still loading.
        const std::string shown = view->Loader().Path();
        const std::string target = shown.empty() ? std::string() : neighbours->Step(shown, found->step);
        if (target.empty()) {
            wxBell();
            return;
        }
        if (!document->OpenDocumentFile(document::PathToWx(target))) return;
        // The picture after it in the direction of travel is decoded while this one is looked
        // at; a step elsewhere drops it.
        const std::string ahead = neighbours->Step(target, document::Onward(found->step));
        if (!ahead.empty()) view->Loader().ReadAhead(ahead);
    });
}
