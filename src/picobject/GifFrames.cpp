// An animated GIF's frames, decoded one at a time from the file's bytes by giflib and drawn on
// the logical screen with each frame's disposal.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "picobject/Animation.h"
#include "picobject/AnimationReaders.h"
#include "picobject/GifLib.h"

namespace picobject {

using platform::ByteReader;

namespace {

// Reads records up to the next picture's descriptor (gif->Image then holds it), taking its
// graphic control and the loop count on the way. 1 at a picture, 0 at the end, -1 on an error.
int NextPicture(GifFileType* gif, GraphicsControlBlock& control, int* loopCount) {
    // Reset on each call, so a picture without a graphic control does not inherit the delay,
    // disposal or transparent index of the one before.
    control = {DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    for (;;) {
        GifRecordType record;
        if (DGifGetRecordType(gif, &record) == GIF_ERROR) return -1;
        if (record == TERMINATE_RECORD_TYPE) return 0;
        if (record == IMAGE_DESC_RECORD_TYPE) return DGifGetImageDesc(gif) == GIF_ERROR ? -1 : 1;
        if (record != EXTENSION_RECORD_TYPE) continue;
        int code = 0;
        GifByteType* ext = nullptr;
        if (DGifGetExtension(gif, &code, &ext) == GIF_ERROR) return -1;
        // ext[0] is the sub-block's length. If several controls precede a picture, the last one
        // stands.
        if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4) DGifExtensionToGCB(ext[0], ext + 1, &control);
        // Looping is recognised by either of two 11-byte application identifiers; the length is
        // tested first so that memcmp stays inside the sub-block.
        const bool looping = code == APPLICATION_EXT_FUNC_CODE && ext && ext[0] == 11 &&
                             (std::memcmp(ext + 1, "NETSCAPE2.0", 11) == 0 || std::memcmp(ext + 1, "ANIMEXTS1.0", 11) == 0);
        while (ext) {
            if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR) return -1;
            // The sub-block holds the number 1 and then a 16-bit count, low byte first: bytes 5, 0
            // give 5 and bytes 0, 1 give 256. The loop also drains the extension, so that the next
            // record is read from its start.
            if (looping && ext && ext[0] >= 3 && ext[1] == 1 && loopCount) *loopCount = ext[2] | (ext[3] << 8);
        }
    }
}

// Skips the picture whose descriptor was just read.
bool SkipPixels(GifFileType* gif) {
    // DGifGetCode and DGifGetCodeNext hand over the compressed sub-blocks as they are, so a
    // picture is passed over without LZW decoding. A null block marks the end of its data.
    int codeSize = 0;
    GifByteType* block = nullptr;
    if (DGifGetCode(gif, &codeSize, &block) == GIF_ERROR) return false;
    while (block)
        if (DGifGetCodeNext(gif, &block) == GIF_ERROR) return false;
    return true;
}

// Modes other than the two named, unspecified and undefined ones among them, leave the frame in
// place.
Disposal DisposalOf(int mode) {
    switch (mode) {
        case DISPOSE_BACKGROUND: return Disposal::Background;
        case DISPOSE_PREVIOUS: return Disposal::Previous;
        default: return Disposal::Keep;
    }
}

// A rectangle in canvas coordinates. Clipped gives it a zero width or height when the frame lies
// off the canvas, and the row loops below then change nothing.
struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The part of the frame's rectangle on the canvas.
Rect Clipped(const FrameFacts& f, const Image& canvas) {
    // Both edges are clamped, not the size: on a canvas 100 wide, a frame at x 90 and 30 wide
    // becomes 90 to 100, width 10, and one at x 120 becomes 100 to 100, width 0.
    const int x0 = std::clamp(f.x, 0, canvas.width), y0 = std::clamp(f.y, 0, canvas.height);
    const int x1 = std::clamp(f.x + f.width, 0, canvas.width), y1 = std::clamp(f.y + f.height, 0, canvas.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Both images must be 32 bits deep and contain r, since offsets are counted at 4 bytes a pixel and
// nothing is checked here.
void CopyRect(const Image& from, Image& to, Rect r) {
    for (int y = r.y; y < r.y + r.height; ++y)
        std::memcpy(to.row(y) + 4 * static_cast<std::size_t>(r.x), from.row(y) + 4 * static_cast<std::size_t>(r.x),
                    4 * static_cast<std::size_t>(r.width));
}

// Zero in all four bytes is a fully transparent pixel, so disposal to the background uncovers
// transparency and not the file's background colour.
void ClearRect(Image& image, Rect r) {
    for (int y = r.y; y < r.y + r.height; ++y)
        std::memset(image.row(y) + 4 * static_cast<std::size_t>(r.x), 0, 4 * static_cast<std::size_t>(r.width));
}

// Scan has to succeed once before Next is called, since Next relies on the facts and the reopened
// decoder it leaves. giflib reads only forward and a frame builds on the canvas before it, so
// frames come in order and starting over means reopening the file.
class GifFrames : public FrameReader {
public:
    explicit GifFrames(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}

    // Walks the whole file once for the frames' facts; no pixel is decoded.
    ImageError Scan() {
        if (ImageError e = Reopen(); !e.ok()) return e;
        GifFileType* gif = m_gif.get();
        // Stays -1 if the file has no loop extension, which GifPlays tells apart from a stored 0.
        int loopCount = -1;
        GraphicsControlBlock control;
        int found;
        while ((found = NextPicture(gif, control, &loopCount)) == 1) {
            const GifImageDesc& d = gif->Image;
            if (d.Width <= 0 || d.Height <= 0) return Corrupt(Format::Gif, "a frame's size is " + std::to_string(d.Width) + " x " + std::to_string(d.Height));
            // A frame larger than the file can paint ends the frames read, as a broken record does.
            if (static_cast<std::uint64_t>(d.Width) * static_cast<std::uint64_t>(d.Height) >
                m_bytes.size() * kMaxPixelsPerByte)
                break;
            // GIF counts delays in hundredths of a second; times 10 makes milliseconds, so 5
            // becomes 50.
            m_facts.frames.push_back({d.Left, d.Top, d.Width, d.Height, control.DelayTime * 10, DisposalOf(control.DisposalMode)});
            if (!SkipPixels(gif)) break;
        }
        // A broken record after some frames leaves the frames before it.
        if (m_facts.frames.empty()) return found < 0 ? GiflibError(gif->Error, *m_in) : Corrupt(Format::Gif, "the file holds no picture");
        const FrameFacts& first = m_facts.frames.front();
        // The screen as the still decoder gives it: widened by a first frame that overhangs it.
        m_facts.format = Format::Gif;
        // Only the first frame widens the canvas. Later frames that overhang it are cut by Clipped
        // when drawn.
        m_facts.width = std::max(gif->SWidth, first.x + first.width);
        m_facts.height = std::max(gif->SHeight, first.y + first.height);
        m_facts.plays = GifPlays(loopCount);
        const auto w = static_cast<std::uint64_t>(m_facts.width), h = static_cast<std::uint64_t>(m_facts.height);
        if (ImageError e = CheckLimit(Format::Gif, w, h); !e.ok()) return e;
        // The canvas is tested as well as each frame, because a small frame can sit on a huge
        // screen.
        if (w * h > m_bytes.size() * kMaxPixelsPerByte) return DataTooShort(Format::Gif, w, h, m_bytes.size());
        // The scan left the decoder at the end of what it read; Next needs it back at the first
        // record.
        return Reopen();
    }

    // Gives the whole canvas after the next frame is drawn, not just the part that changed. After
    // the last frame it begins again with the first; the number of plays is left to the caller.
    ImageError Next(Image& frame) override {
        if (m_next == m_facts.frames.size()) {
            if (ImageError e = Reopen(); !e.ok()) return e;
        }
        // A new round starts on a new canvas, and the last frame's disposal must not be carried
        // over to it.
        if (m_next == 0) {
            if (ImageError e = Allocate(m_canvas, Format::Gif, m_facts.width, m_facts.height, 32); !e.ok()) return e;
            m_pending = Disposal::Keep;
        }
        // The frame before goes as it asked.
        if (m_pending == Disposal::Background) ClearRect(m_canvas, m_pendingRect);
        if (m_pending == Disposal::Previous) CopyRect(m_saved, m_canvas, m_pendingRect);

        GifFileType* gif = m_gif.get();
        GraphicsControlBlock control;
        const int found = NextPicture(gif, control, nullptr);
        // Scan counted this frame, so reaching the end of the file here is an error as well.
        if (found <= 0) return found < 0 ? GiflibError(gif->Error, *m_in) : Corrupt(Format::Gif, "a frame is missing");
        const GifImageDesc& d = gif->Image;
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        if (!map) return Corrupt(Format::Gif, "a frame has no colour table");
        const FrameFacts& facts = m_facts.frames[m_next];
        // The row buffer and the clipping use the scanned size while giflib decodes by the
        // descriptor, so the two must agree before a row is read.
        if (facts.width != d.Width || facts.height != d.Height) return Corrupt(Format::Gif, "the frames changed while read");
        const Rect r = Clipped(facts, m_canvas);
        // The pixels about to be covered are saved before drawing. Only the frame's rectangle is
        // kept, so the rest of m_saved is stale and must not be copied back.
        if (facts.disposal == Disposal::Previous) {
            if (m_saved.width != m_canvas.width || m_saved.height != m_canvas.height)
                if (ImageError e = Allocate(m_saved, Format::Gif, m_canvas.width, m_canvas.height, 32); !e.ok()) return e;
            CopyRect(m_canvas, m_saved, r);
        }
        if (ImageError e = DrawRows(gif, map, control.TransparentColor, facts, r); !e.ok()) return e;
        // Recorded for the next call, which undoes this frame by these two values before it draws.
        m_pending = facts.disposal;
        m_pendingRect = r;
        ++m_next;
        // The caller gets pixels of its own, because the canvas is drawn on again for the next
        // frame. Both images have the same size and depth, so one memcpy covers them.
        Image copy;
        if (ImageError e = Allocate(copy, Format::Gif, m_canvas.width, m_canvas.height, 32, false); !e.ok()) return e;
        std::memcpy(copy.pixels.data(), m_canvas.pixels.data(), m_canvas.pixels.size());
        copy.source = Format::Gif;
        frame = std::move(copy);
        return {};
    }

private:
    ImageError Reopen() {
        // The old decoder is closed before its reader is replaced, since it holds a pointer to
        // *m_in.
        m_gif.reset();
        m_in = std::make_unique<ByteReader>(std::span<const std::uint8_t>(m_bytes));
        int error = 0;
        m_gif.reset(DGifOpen(m_in.get(), ReadFromReader, &error));
        if (!m_gif) return GiflibError(error, *m_in);
        m_next = 0;
        return {};
    }

    // The frame's rows over the canvas as giflib decodes them, interlaced or not; its
    // transparent index leaves the canvas showing.
    ImageError DrawRows(GifFileType* gif, const ColorMapObject* map, int transparent, const FrameFacts& facts, Rect r) {
        // giflib decodes whole rows, so the buffer takes the frame's full width even where the
        // canvas cuts it.
        m_row.resize(static_cast<std::size_t>(facts.width));
        static constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
        const bool interlaced = gif->Image.Interlace;
        for (int pass = 0; pass < (interlaced ? 4 : 1); ++pass) {
            const int step = interlaced ? kStep[pass] : 1;
            for (int y = interlaced ? kStart[pass] : 0; y < facts.height; y += step) {
                // Rows off the canvas are decoded too and then dropped; leaving them out would put
                // the rows that follow in the wrong place and stop short of the next record.
                if (DGifGetLine(gif, m_row.data(), facts.width) == GIF_ERROR) return GiflibError(gif->Error, *m_in);
                if (facts.y + y >= r.y && facts.y + y < r.y + r.height) DrawRow(map, transparent, r.x - facts.x, facts.y + y, r);
            }
        }
        return {};
    }

    // from is the column in m_row that lands on r's left edge, and y is a canvas row that the
    // caller has already found to be inside r.
    void DrawRow(const ColorMapObject* map, int transparent, int from, int y, Rect r) {
        std::uint8_t* dst = m_canvas.row(y) + 4 * static_cast<std::size_t>(r.x);
        for (int x = 0; x < r.width; ++x, dst += 4) {
            const int index = m_row[static_cast<std::size_t>(from + x)];
            // The loop header still advances dst, so the skipped pixel keeps what earlier frames
            // drew.
            if (index == transparent) continue;
            // An index past the end of a short colour table is drawn black and does not read
            // beyond Colors.
            const GifColorType c = index < map->ColorCount ? map->Colors[index] : GifColorType{0, 0, 0};
            dst[0] = c.Blue;
            dst[1] = c.Green;
            dst[2] = c.Red;
            dst[3] = 255;
        }
    }

    // The reader spans these bytes and the decoder points to the reader. Members are destroyed in
    // reverse order, so this order of declaration closes the decoder first and frees the bytes
    // last.
    std::vector<std::uint8_t> m_bytes;
    std::unique_ptr<ByteReader> m_in;
    std::unique_ptr<GifFileType, CloseDecoder> m_gif;
    std::size_t m_next = 0;  // the frame Next reads
    Image m_canvas;
    Image m_saved;  // under a frame that restores to previous
    std::vector<std::uint8_t> m_row;  // a frame's row of indexes
    // The disposal the last drawn frame asked for, carried out at the start of the following Next.
    Disposal m_pending = Disposal::Keep;
    Rect m_pendingRect;
};

}  // namespace

// The file stores repeats after the first showing, so 3 gives 4 plays and 65535 gives 65536. No
// loop extension gives 1, and a stored 0 stays 0, GIF's mark for endless looping.
int GifPlays(int loopCount) {
    if (loopCount < 0) return 1;
    return loopCount == 0 ? 0 : std::min(loopCount + 1, 65536);
}

// gif must stand between records. The count grows only when both the descriptor and the pixel data
// were passed over.
int CountMorePictures(GifFileType* gif) {
    GraphicsControlBlock control;
    int count = 0;
    while (NextPicture(gif, control, nullptr) == 1 && SkipPixels(gif)) ++count;
    return count;
}

Result<std::unique_ptr<FrameReader>> OpenGifFrames(std::vector<std::uint8_t> bytes) {
    // Held by its concrete type because Scan is called on GifFrames; it becomes a FrameReader only
    // once the scan has succeeded.
    auto reader = std::make_unique<GifFrames>(std::move(bytes));
    if (ImageError e = reader->Scan(); !e.ok()) return e;
    return std::unique_ptr<FrameReader>(std::move(reader));
}

}  // namespace picobject
