#include "view/ViewContextMenu.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "collections/CollectionStore.h"
#include "desktop/Wallpaper.h"
#include "document/PathText.h"
#include "resources/PopupMenu.h"
#include "resources/ResourceIds.h"
#include "view/ClipboardPicture.h"
#include "view/WaylandClipboard.h"

namespace view {

namespace {

// One format of a prepared picture, handed over when a paste asks for it (on the window thread).
class PreparedFormat : public wxDataObjectSimple {
public:
    enum class Kind { Png, Bmp };
    PreparedFormat(std::shared_ptr<ClipboardPicture> picture, Kind kind)
        : wxDataObjectSimple(wxDataFormat(kind == Kind::Png ? kPngFormat : kBmpFormat)),
          m_picture(std::move(picture)),
          m_png(kind == Kind::Png) {}

    size_t GetDataSize() const override { return Bytes().size(); }
    bool GetDataHere(void* buffer) const override {
        const std::vector<std::uint8_t>& bytes = Bytes();
        if (bytes.empty()) return false;
        std::memcpy(buffer, bytes.data(), bytes.size());
        // The BMP is as large as the pixels: written again for the next paste, not kept.
        std::vector<std::uint8_t>().swap(m_bmp);
        return true;
    }
    bool SetData(size_t, const void*) override { return false; }

private:
    // The size is asked for first, then the bytes: one BMP serves both.
    const std::vector<std::uint8_t>& Bytes() const {
        if (m_png) return m_picture->Png();
        if (m_bmp.empty()) m_bmp = m_picture->Bmp();
        return m_bmp;
    }

    std::shared_ptr<ClipboardPicture> m_picture;
    bool m_png;
    mutable std::vector<std::uint8_t> m_bmp;
};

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

bool CopyToClipboard(PicHandle h, ClipboardPicture::PngEncoder encode) {
    const std::shared_ptr<ClipboardPicture> picture = ClipboardPicture::Prepare(h, std::move(encode));
    if (!picture) return false;
    if (OfferOnWaylandClipboard(picture)) return true;
    wxClipboardLocker open;
    if (!open) return false;
    auto* offer = new wxDataObjectComposite;
    offer->Add(new PreparedFormat(picture, PreparedFormat::Kind::Png), true);
    offer->Add(new PreparedFormat(picture, PreparedFormat::Kind::Bmp));
    return wxTheClipboard->SetData(offer);
}

wxString SetAsWallpaper(const ContextMenuPlaces& places, const std::string& shownPath, int tile) {
    std::error_code failure;
    if (shownPath.empty() || !std::filesystem::is_regular_file(shownPath, failure) || !places.profile) return {};
    std::string error;
    const std::optional<std::string> made = desktop::MakeWallpaperBitmap(shownPath, places.wallpaperDir, error);
    if (!made) return wxString::Format(res::kWallpaperNotMade, document::ShownText(error));
    if (!desktop::ApplyWallpaper(*places.profile, *made, tile, error))
        return wxString::Format(res::kWallpaperNotShown, document::ShownText(error));
    return {};
}

}  // namespace view
