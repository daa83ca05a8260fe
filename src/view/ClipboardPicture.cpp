#include "view/ClipboardPicture.h"

#include <wx/image.h>
#include <wx/mstream.h>

#include "view/PictureBitmap.h"

namespace view {

std::optional<ClipboardPicture> MakeClipboardPicture(PicHandle h) {
    ClipboardPicture picture;
    picture.bmp = GetDib(h);
    if (picture.bmp.empty()) return std::nullopt;

    wxImage image = PictureToWxImage(*GetPicture(h));
    wxMemoryOutputStream stream;
    wxPNGHandler png;  // used directly: the program registers no image handlers
    if (!image.IsOk() || !png.SaveFile(&image, stream, false)) return std::nullopt;
    picture.png.resize(stream.GetLength());
    stream.CopyTo(picture.png.data(), picture.png.size());
    return picture;
}

}  // namespace view
