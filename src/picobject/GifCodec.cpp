// GIF through giflib, which reports errors by return codes (it never prints or exits).
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "picobject/Codecs.h"
#include "picobject/DecodeFailure.h"
#include "picobject/GifLib.h"
#include "picobject/Palettes.h"

namespace picobject {

using platform::ByteReader;

namespace {

// Encoder output; running out of memory is noted here, since no exception may cross giflib.
struct Sink {
    // The encoded file in the order giflib emits it. EncodeGif copies it to the caller's vector
    // only once the whole file is written, so a failed encode adds nothing there.
    std::vector<std::uint8_t> bytes;
    bool outOfMemory = false;
};

// The write callback given to EGifOpen, whose first argument comes back here as UserData. giflib
// takes a count other than n as a failed write.
int WriteToSink(GifFileType* gif, const GifByteType* data, int n) {
    auto* sink = static_cast<Sink*>(gif->UserData);
    try {
        sink->bytes.insert(sink->bytes.end(), data, data + n);
    } catch (const std::bad_alloc&) {
        sink->outOfMemory = true;
        return 0;
    }
    return n;
}

// Closes the encoder on WriteFrame's early returns. Closing can still call WriteToSink, so the
// Sink has to outlive the handle; EncodeGif owns it for that reason.
struct CloseEncoder {
    void operator()(GifFileType* gif) const {
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};

struct FreeMap {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

// Walks the records up to the first picture and decodes it into img as 8-bit indexes. On success
// gif stands just after that picture's data, which is where CountMorePictures has to start.
ImageError ReadFirstFrame(GifFileType* gif, const ByteReader& in, Image& img) {
    const std::uint64_t fileBytes = in.size();
    // Reads gif->Error when called, so it must directly follow the giflib call that failed.
    const auto failed = [&] { return GiflibError(gif->Error, in); };
    int transparent = -1;
    for (;;) {
        GifRecordType record;
        if (DGifGetRecordType(gif, &record) == GIF_ERROR) return failed();
        if (record == TERMINATE_RECORD_TYPE) return Corrupt(Format::Gif, "the file holds no picture");
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* ext = nullptr;
            if (DGifGetExtension(gif, &code, &ext) == GIF_ERROR) return failed();
            GraphicsControlBlock gcb;
            // ext[0] is the sub-block's length and its data starts at ext + 1. A later graphic
            // control ahead of the picture replaces the index taken from an earlier one.
            if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4 &&
                DGifExtensionToGCB(ext[0], ext + 1, &gcb) == GIF_OK)
                transparent = gcb.TransparentColor;
            // The remaining sub-blocks must be drained until ext is null, or the next record type
            // would be read from the middle of this extension.
            while (ext)
                if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR) return failed();
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE) continue;
        if (DGifGetImageDesc(gif) == GIF_ERROR) return failed();
        const GifImageDesc& d = gif->Image;
        // A picture's own colour table takes precedence over the screen's.
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        if (!map) return Corrupt(Format::Gif, "the picture has no colour table");
        if (d.Width <= 0 || d.Height <= 0)
            return Corrupt(Format::Gif, "the picture's size is " + std::to_string(d.Width) + " x " + std::to_string(d.Height));
        // The frame on its logical screen; a frame that overhangs the screen widens it.
        const int width = std::max(gif->SWidth, d.Left + d.Width);
        // For example, a screen 100 high with a frame at top 90 and height 20 gives 110.
        const int height = std::max(gif->SHeight, d.Top + d.Height);
        if (ImageError e = CheckLimit(Format::Gif, static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height));
            !e.ok())
            return e;
        // A 1000-byte file can stand for at most 16,384,000 pixels, so a 5000 x 5000 screen is
        // refused here, before Allocate.
        if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > fileBytes * kMaxPixelsPerByte)
            return DataTooShort(Format::Gif, static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height),
                                fileBytes);
        img.palette.resize(static_cast<std::size_t>(map->ColorCount));
        for (int i = 0; i < map->ColorCount; ++i)
            img.palette[i] = {map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue};
        if (ImageError e = Allocate(img, Format::Gif, width, height, 8); !e.ok()) return e;
        const int background = transparent >= 0 ? transparent : gif->SBackGroundColor;
        // Pixels outside the frame get the transparent index if there is one, else the screen's
        // background index. A frame of the full size overwrites each pixel anyway and needs no
        // fill.
        if (d.Width != width || d.Height != height) std::fill(img.pixels.begin(), img.pixels.end(), background);
        img.transparentIndex = transparent;

        // Interlaced rows arrive in four passes. With a height of 10 they are 0 and 8, then 4,
        // then 2 and 6, then 1, 3, 5, 7 and 9.
        static constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
        const int passes = d.Interlace ? 4 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            const int step = d.Interlace ? kStep[pass] : 1;
            // Rows are decoded straight into the image at the frame's offset; they fit because
            // width and height were widened to the frame's far edges.
            for (int y = d.Interlace ? kStart[pass] : 0; y < d.Height; y += step)
                if (DGifGetLine(gif, img.row(d.Top + y) + d.Left, d.Width) == GIF_ERROR) return failed();
        }
        return {};
    }
}

// Writes a one-picture GIF into sink. The image holds one index per byte, each below 1 << bits,
// and it is not const because giflib takes its rows through a non-const pointer.
bool WriteFrame(Image& indexed, int bits, ColorMapObject* map, Sink& sink) {
    int error = 0;
    std::unique_ptr<GifFileType, CloseEncoder> gif(EGifOpen(&sink, WriteToSink, &error));
    if (!gif) return false;
    const int transparent = indexed.transparentIndex;
    // A graphic control needs version 89a, and the version has to be set before the screen
    // descriptor writes the header.
    EGifSetGifVersion(gif.get(), transparent >= 0);
    if (EGifPutScreenDesc(gif.get(), indexed.width, indexed.height, bits, 0, map) == GIF_ERROR)
        return false;
    // An index outside the table is dropped: with 2 bits the table has 4 entries, so index 4 gets
    // no graphic control. The control must precede the picture it applies to.
    if (transparent >= 0 && transparent < (1 << bits)) {
        GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, transparent};
        GifByteType ext[4];
        EGifGCBToExtension(&gcb, ext);
        if (EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_ERROR) return false;
    }
    if (EGifPutImageDesc(gif.get(), 0, 0, indexed.width, indexed.height, false, nullptr) == GIF_ERROR)
        return false;
    for (int y = 0; y < indexed.height; ++y)
        if (EGifPutLine(gif.get(), indexed.row(y), indexed.width) == GIF_ERROR) return false;
    // Closing writes the trailer and can fail, so its result counts. The handle is released first,
    // or the deleter would close it a second time.
    return EGifCloseFile(gif.release(), &error) != GIF_ERROR;
}

}  // namespace

// out is assigned only after the first picture has decoded, so on an error it keeps what it held.
ImageError DecodeGif(ByteReader& in, Image& out) {
    int error = 0;
    std::unique_ptr<GifFileType, CloseDecoder> gif(DGifOpen(&in, ReadFromReader, &error));
    // Without a handle there is no gif->Error to read, so the code comes from the local variable.
    if (!gif) return GiflibError(error, in);
    Image img;
    if (ImageError e = ReadFirstFrame(gif.get(), in, img); !e.ok()) return e;
    img.frameCount = 1 + CountMorePictures(gif.get());
    img.source = Format::Gif;
    out = std::move(img);
    return {};
}

bool EncodeGif(const Image& image, const EncodeOptions& options, std::vector<std::uint8_t>& out) {
    // GIF stores width and height in 16 bits each.
    if (image.empty() || image.width > 65535 || image.height > 65535) return false;
    Image indexed;
    if (image.bits <= 8) {
        indexed = WidenIndexes(image);
    } else {
        // ChangeDepth works in place, so the caller's image is copied first.
        indexed = image;
        indexed.transparentIndex = -1;
        if (!ChangeDepth(indexed, 8, options.palette)) return false;
    }
    // The colour table holds a power of two entries and must cover every index used.
    std::size_t needed = std::max<std::size_t>(indexed.palette.size(), 2);
    for (int y = 0; y < indexed.height; ++y) {
        const std::uint8_t* row = indexed.row(y);
        // With 3 palette entries and a highest index of 5, needed is 6, bits becomes 3 and the
        // table gets 8 entries, of which 3 to 7 stay black.
        needed = std::max<std::size_t>(needed, *std::max_element(row, row + indexed.width) + 1u);
    }
    int bits = 1;
    while ((1u << bits) < needed) ++bits;
    std::vector<GifColorType> colors(1u << bits, GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < indexed.palette.size() && i < colors.size(); ++i)
        colors[i] = {indexed.palette[i].r, indexed.palette[i].g, indexed.palette[i].b};
    std::unique_ptr<ColorMapObject, FreeMap> map(GifMakeMapObject(1 << bits, colors.data()));
    // The count is a power of two, as giflib demands, so null here means memory ran out.
    if (!map) throw std::bad_alloc();

    Sink sink;
    if (!WriteFrame(indexed, bits, map.get(), sink)) {
        // WriteFrame returns false for any failure; the flag tells a lack of memory apart, and the
        // exception is thrown only here, outside giflib.
        if (sink.outOfMemory) throw std::bad_alloc();
        return false;
    }
    out.insert(out.end(), sink.bytes.begin(), sink.bytes.end());
    return true;
}

}  // namespace picobject
