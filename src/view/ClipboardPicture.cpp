#include "view/ClipboardPicture.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "picobject/ImageFile.h"
#include "picobject/PngWriter.h"

namespace view {
namespace {

// The pixels in one block copy: the pixel vector's own copy goes byte by byte, a third of a
// second for 48 megapixels on the window thread.
picobject::Image CopyOf(const picobject::Image& picture) {
    picobject::Image copy;
    if (!copy.Allocate(picture.width, picture.height, picture.bits, false)) return copy;
    std::memcpy(copy.pixels.data(), picture.pixels.data(), copy.pixels.size());
    copy.palette = picture.palette;
    copy.transparentIndex = picture.transparentIndex;
    copy.source = picture.source;
    copy.reduction = picture.reduction;
    copy.iccProfile = picture.iccProfile;
    return copy;
}

}  // namespace

ClipboardPicture::PngEncoder ClipboardPicture::FastPng() {
    return [](const picobject::Image& picture, const std::atomic<bool>& stop) {
        return picobject::EncodePng(picture, std::max(1u, std::thread::hardware_concurrency()), stop);
    };
}

std::shared_ptr<ClipboardPicture> ClipboardPicture::Prepare(PicHandle h, PngEncoder encode) {
    if (!IsLoaded(h)) return nullptr;
    std::shared_ptr<ClipboardPicture> prepared(new ClipboardPicture);
    ClipboardPicture* self = prepared.get();
    // No memory for the copy, or no thread: the clipboard stays as it is.
    try {
        self->m_copy = CopyOf(*GetPicture(h));
        if (self->m_copy.empty()) return nullptr;
        self->m_worker = std::thread([self, encode = std::move(encode)] {
            std::vector<std::uint8_t> png;
            try {
                png = encode(self->m_copy, self->m_stop);
            } catch (const std::exception&) {
                png.clear();
            }
            std::lock_guard lock(self->m_mutex);
            self->m_png = std::move(png);
            self->m_done = true;
            self->m_doneChanged.notify_all();
        });
    } catch (const std::exception&) {
        return nullptr;
    }
    return prepared;
}

ClipboardPicture::~ClipboardPicture() {
    m_stop = true;
    if (m_worker.joinable()) m_worker.join();
}

const std::vector<std::uint8_t>& ClipboardPicture::Png() {
    std::unique_lock lock(m_mutex);
    m_doneChanged.wait(lock, [this] { return m_done; });
    return m_png;
}

std::vector<std::uint8_t> ClipboardPicture::Bmp() const {
    std::vector<std::uint8_t> bmp;
    if (!picobject::EncodeImage(m_copy, picobject::Format::Bmp, {}, bmp)) bmp.clear();
    return bmp;
}

}  // namespace view
