#include "view/ViewContextMenu.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <filesystem>
#include <memory>
#include <system_error>

#include "collections/CollectionStore.h"
#include "desktop/Wallpaper.h"
#include "resources/PopupMenu.h"
#include "resources/ResourceIds.h"
#include "view/ClipboardPicture.h"

namespace view {

namespace {

wxCustomDataObject* Offer(const char* format, const std::vector<std::uint8_t>& bytes) {
    auto* data = new wxCustomDataObject(wxDataFormat(format));
    data->SetData(bytes.size(), bytes.data());
    return data;
}

}  // namespace

void SendToMainWindow(wxWindow* view, int command) {
    wxWindow* frame = wxGetTopLevelParent(view);
    if (!frame) return;
    wxCommandEvent event(wxEVT_MENU, command);
    event.SetEventObject(view);
    frame->ProcessWindowEvent(event);
}

void PopupContextMenu(wxWindow* view, const wxPoint& at) {
    const std::unique_ptr<wxMenu> menu(res::CreateViewPopupMenu());
    view->PopupMenu(menu.get(), at);
    SendToMainWindow(view, res::ID_RESUME_SLIDESHOW);
}

void AddToFavourites(const ContextMenuPlaces& places, const std::string& shownPath) {
    // Without a shown file there is nothing to point at: no hidden ".lnk" without a target.
    if (shownPath.empty() || places.favouritesDir.empty()) return;
    collections::AddToCollection(places.favouritesDir, shownPath);
}

bool CopyToClipboard(PicHandle h) {
    const std::optional<ClipboardPicture> picture = MakeClipboardPicture(h);
    if (!picture) return false;
    wxClipboardLocker open;
    if (!open) return false;
    auto* offer = new wxDataObjectComposite;
    offer->Add(Offer(kPngFormat, picture->png), true);
    offer->Add(Offer(kBmpFormat, picture->bmp));
    return wxTheClipboard->SetData(offer);
}

wxString SetAsWallpaper(const ContextMenuPlaces& places, const std::string& shownPath, int tile) {
    std::error_code failure;
    if (shownPath.empty() || !std::filesystem::is_regular_file(shownPath, failure) || !places.profile) return {};
    std::string error;
    const std::optional<std::string> made = desktop::MakeWallpaperBitmap(shownPath, places.wallpaperDir, error);
    if (!made) return wxString::Format(res::kWallpaperNotMade, wxString::FromUTF8(error));
    if (!desktop::ApplyWallpaper(*places.profile, *made, tile, error))
        return wxString::Format(res::kWallpaperNotShown, wxString::FromUTF8(error));
    return {};
}

}  // namespace view
