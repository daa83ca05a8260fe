// JPEG through libjpeg-turbo. Its errors arrive in error_exit, which must not return: it jumps
// back to the setjmp of the call in progress. No C++ object with a destructor is created between
// a setjmp and the libjpeg calls it guards.
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <jerror.h>
#include <memory>
#include <string>

#include "picobject/Codecs.h"
#include "picobject/DecodeFailure.h"
#include "picobject/IccProfile.h"
#include "picobject/Resolution.h"
#include "picobject/Palettes.h"

namespace picobject {

using platform::ByteReader;

namespace {

// ICC profiles travel in APP2 markers.
constexpr int kIccMarker = JPEG_APP0 + 2;

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];  // libjpeg's words for the error that ended the call
};

void ErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    err->pub.format_message(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

void OutputNothing(j_common_ptr) {}

void InstallErrors(ErrorManager& err) {
    jpeg_std_error(&err.pub);
    err.pub.error_exit = ErrorExit;
    err.pub.output_message = OutputNothing;
}

// Feeds the decompressor from a ByteReader. Running out of data is an error: a truncated file is
// not shown half grey.
struct ReaderSource {
    jpeg_source_mgr pub;
    ByteReader* in;
    std::uint8_t buffer[64 * 1024];
};

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

boolean FillInput(j_decompress_ptr cinfo) {
    auto* src = reinterpret_cast<ReaderSource*>(cinfo->src);
    std::size_t n = src->in->ReadSome(src->buffer, sizeof src->buffer);
    if (n == 0) ERREXIT(cinfo, JERR_INPUT_EOF);
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = n;
    return TRUE;
}

void SkipInput(j_decompress_ptr cinfo, long count) {
    auto* src = reinterpret_cast<ReaderSource*>(cinfo->src);
    if (count <= 0) return;
    auto n = static_cast<std::size_t>(count);
    if (n <= src->pub.bytes_in_buffer) {
        src->pub.next_input_byte += n;
        src->pub.bytes_in_buffer -= n;
        return;
    }
    n -= src->pub.bytes_in_buffer;
    src->pub.bytes_in_buffer = 0;
    if (!src->in->Skip(n)) ERREXIT(cinfo, JERR_INPUT_EOF);
}

// CMYK as Adobe writes it (inverted) when the file has an Adobe marker, else plain.
void CmykRowToBgr(const std::uint8_t* in, std::uint8_t* out, int width, bool inverted) {
    for (int x = 0; x < width; ++x, in += 4, out += 3) {
        unsigned c = in[0], m = in[1], y = in[2], k = in[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        out[0] = static_cast<std::uint8_t>(y * k / 255);
        out[1] = static_cast<std::uint8_t>(m * k / 255);
        out[2] = static_cast<std::uint8_t>(c * k / 255);
    }
}

// Whether the file's bytes can hold the blocks its header promises, checked before the picture
// is allocated, so that a forged size in a few bytes costs neither time nor memory: with Huffman
// coding every block of every component takes at least one bit (its DC code). Arithmetic coding
// can take less and is not bounded here.
bool BytesCanHoldBlocks(const jpeg_decompress_struct& cinfo, std::uint64_t fileBytes) {
    if (cinfo.arith_code) return true;
    const jpeg_component_info& first = cinfo.comp_info[0];
    return static_cast<std::uint64_t>(first.width_in_blocks) * first.height_in_blocks <= fileBytes * 8;
}

struct Decoder {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    ReaderSource source;
    std::vector<std::uint8_t> cmykRow;
    bool outOfMemory = false;
    Oversize reducedFrom;  // the file's size when it was over the limit
};

// The picture fitted into the box, as the view fits it (the larger ratio decides).
bool CoversFitted(std::uint64_t width, std::uint64_t height, JDIMENSION outWidth, JDIMENSION outHeight,
                  PreviewBox box) {
    const double scale = std::max(static_cast<double>(width) / box.width, static_cast<double>(height) / box.height);
    return outWidth >= static_cast<JDIMENSION>(width / scale) && outHeight >= static_cast<JDIMENSION>(height / scale);
}

// The largest of the decoder's reductions that still covers the fitted size; 1 when none does.
unsigned PreviewDenominator(jpeg_decompress_struct& cinfo, PreviewBox box) {
    cinfo.scale_num = 1;
    for (unsigned denominator : {8u, 4u, 2u}) {
        cinfo.scale_denom = denominator;
        jpeg_calc_output_dimensions(&cinfo);
        if (CoversFitted(cinfo.image_width, cinfo.image_height, cinfo.output_width, cinfo.output_height, box))
            return denominator;
    }
    cinfo.scale_denom = 1;
    return 1;
}

// What libjpeg said when it gave up: the file ending early, or damage.
ImageError LibjpegError(const ErrorManager& err, std::uint64_t fileBytes) {
    ImageError error = err.pub.msg_code == JERR_INPUT_EOF ? EndsEarly(Format::Jpeg, fileBytes)
                                                         : Corrupt(Format::Jpeg, "unreadable data");
    error.detail += std::string(" (libjpeg: ") + err.message + ")";
    return error;
}

ImageError NoQuickLook() { return Fail(ImageErrc::NoQuickLook, Format::Jpeg, "a quick look would not be quicker"); }

ImageError Decode(Decoder& d, ByteReader& in, Image& img, PreviewBox box) {
    jpeg_decompress_struct& cinfo = d.cinfo;
    if (setjmp(d.err.jump)) {
        d.outOfMemory = d.err.pub.msg_code == JERR_OUT_OF_MEMORY;
        return LibjpegError(d.err, in.size());
    }
    d.source.in = &in;
    d.source.pub.init_source = InitSource;
    d.source.pub.fill_input_buffer = FillInput;
    d.source.pub.skip_input_data = SkipInput;
    d.source.pub.resync_to_restart = jpeg_resync_to_restart;
    d.source.pub.term_source = TermSource;
    d.source.pub.bytes_in_buffer = 0;
    d.source.pub.next_input_byte = nullptr;
    cinfo.src = &d.source.pub;

    jpeg_save_markers(&cinfo, kIccMarker, 0xFFFF);
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) return Corrupt(Format::Jpeg, "the file holds no picture");
    const bool grey = cinfo.jpeg_color_space == JCS_GRAYSCALE;
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    // A CMYK profile says nothing of the RGB the decoder makes of those pixels.
    JOCTET* icc = nullptr;
    unsigned iccLength = 0;
    if (!cmyk && jpeg_read_icc_profile(&cinfo, &icc, &iccLength)) {
        img.iccProfile.assign(icc, icc + iccLength);
        std::free(icc);
    }
    cinfo.out_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_EXT_BGR;
    if (cinfo.image_width > 65535 || cinfo.image_height > 65535)
        return Fail(ImageErrc::TooLarge, Format::Jpeg,
                    std::to_string(cinfo.image_width) + " x " + std::to_string(cinfo.image_height) +
                        " is larger than JPEG allows");
    if (!BytesCanHoldBlocks(cinfo, in.size()))
        return DataTooShort(Format::Jpeg, cinfo.image_width, cinfo.image_height, in.size());
    const bool quick = box.width > 0 && box.height > 0;
    unsigned preview = 1;
    // At actual size the rows below the window wait for the full decode; worth it for a picture
    // well over twice the window's height. They are left unwritten, so that the quick look takes
    // memory for the rows it shows only, however large the picture.
    if (quick && box.actualSize && cinfo.image_height <= 2u * static_cast<unsigned>(box.height))
        return NoQuickLook();
    if (quick && !box.actualSize) {
        preview = PreviewDenominator(cinfo, box);
        if (preview == 1) return NoQuickLook();
    }
    // A picture over the limit is decoded at the largest of the decoder's own reductions that
    // fits: shown smaller rather than not at all. 65535 x 65535 fits at 1/8.
    if (!Image::FitsLimit(cinfo.image_width, cinfo.image_height)) {
        d.reducedFrom = {cinfo.image_width, cinfo.image_height};
        cinfo.scale_num = 1;
        for (cinfo.scale_denom = 2;; cinfo.scale_denom *= 2) {
            jpeg_calc_output_dimensions(&cinfo);
            if (static_cast<std::uint64_t>(cinfo.output_width) * cinfo.output_height <= Image::kMaxPixels ||
                cinfo.scale_denom == 8)
                break;
        }
        img.reduction = static_cast<int>(cinfo.scale_denom);
    }
    if (preview > static_cast<unsigned>(img.reduction)) {
        cinfo.scale_num = 1;
        cinfo.scale_denom = preview;
        img.reduction = static_cast<int>(preview);
    } else if (preview > 1) {
        return NoQuickLook();
    }
    jpeg_calc_output_dimensions(&cinfo);
    // The decoder writes every row straight into the picture; only the padding is ours to clear.
    if (ImageError e = Allocate(img, Format::Jpeg, cinfo.output_width, cinfo.output_height, grey ? 8 : 24, false);
        !e.ok())
        return e;
    const std::size_t rowBytes = static_cast<std::size_t>(img.width) * (grey ? 1 : 3);
    const bool part = quick && box.actualSize;
    const JDIMENSION rows = part ? std::min(static_cast<JDIMENSION>(box.height), cinfo.output_height) : cinfo.output_height;
    // The part a quick look leaves is left untouched: in small pages, the memory of the rows'
    // left parts is all it takes.
    if (part) KeepInSmallPages(img.pixels.data(), img.pixels.size());
    else if (rowBytes < img.stride)
        for (int y = 0; y < img.height; ++y) std::memset(img.row(y) + rowBytes, 0, img.stride - rowBytes);
    if (grey) img.palette = GreyPalette(256);
    // JFIF's density: unit 1 is dots per inch, 2 per centimetre, 0 only an aspect ratio. A
    // picture decoded reduced covers the same paper with fewer pixels.
    if (cinfo.saw_JFIF_marker && (cinfo.density_unit == 1 || cinfo.density_unit == 2))
        img.pixelsPerInch = PixelsPerInch(cinfo.X_density, cinfo.density_unit == 1 ? 1 : kCentimetresPerInch) *
                            cinfo.output_width / cinfo.image_width;
    if (cmyk) d.cmykRow.resize(static_cast<std::size_t>(cinfo.output_width) * 4);

    jpeg_start_decompress(&cinfo);
    // Of rows wider than the window, the left part it shows (widened by the decoder to whole blocks).
    JDIMENSION left = 0, columns = cinfo.output_width;
    if (part && static_cast<JDIMENSION>(box.width) < cinfo.output_width) {
        columns = static_cast<JDIMENSION>(box.width);
        jpeg_crop_scanline(&cinfo, &left, &columns);
    }
    while (cinfo.output_scanline < rows) {
        const int y = static_cast<int>(cinfo.output_scanline);
        if (cmyk) {
            JSAMPROW row = d.cmykRow.data();
            jpeg_read_scanlines(&cinfo, &row, 1);
            CmykRowToBgr(d.cmykRow.data(), img.row(y), static_cast<int>(columns), cinfo.saw_Adobe_marker);
        } else {
            JSAMPROW rows[4];
            JDIMENSION count = 0;
            for (; count < 4 && y + static_cast<int>(count) < img.height; ++count) rows[count] = img.row(y + count);
            jpeg_read_scanlines(&cinfo, rows, count);
        }
    }
    if (part) {
        if (rows < cinfo.output_height) img.writtenRows = static_cast<int>(rows);
        if (columns < static_cast<JDIMENSION>(img.width)) img.writtenColumns = static_cast<int>(columns);
        jpeg_abort_decompress(&cinfo);
        return {};
    }
    jpeg_finish_decompress(&cinfo);
    return {};
}

// Compressed output goes to a buffer libjpeg grows with malloc.
struct Encoder {
    jpeg_compress_struct cinfo;
    ErrorManager err;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    bool outOfMemory = false;
};

bool Encode(Encoder& e, const Image& image, int quality) {
    jpeg_compress_struct& cinfo = e.cinfo;
    if (setjmp(e.err.jump)) {
        e.outOfMemory = e.err.pub.msg_code == JERR_OUT_OF_MEMORY;
        return false;
    }
    jpeg_mem_dest(&cinfo, &e.buffer, &e.size);
    cinfo.image_width = static_cast<JDIMENSION>(image.width);
    cinfo.image_height = static_cast<JDIMENSION>(image.height);
    if (image.bits == 8) {
        cinfo.input_components = 1;
        cinfo.in_color_space = JCS_GRAYSCALE;
    } else {
        cinfo.input_components = image.bits == 32 ? 4 : 3;
        cinfo.in_color_space = image.bits == 32 ? JCS_EXT_BGRX : JCS_EXT_BGR;
    }
    jpeg_set_defaults(&cinfo);
    if (image.pixelsPerInch > 0 && image.pixelsPerInch <= 65535) {
        cinfo.density_unit = 1;
        cinfo.X_density = cinfo.Y_density = static_cast<UINT16>(image.pixelsPerInch + 0.5);
    }
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    if (ProfileFits(image.iccProfile, image.bits == 8))
        jpeg_write_icc_profile(&cinfo, image.iccProfile.data(), static_cast<unsigned>(image.iccProfile.size()));
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(image.row(static_cast<int>(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    return true;
}

}  // namespace

ImageError DecodeJpeg(ByteReader& in, Image& out, PreviewBox box) {
    auto d = std::make_unique<Decoder>();
    InstallErrors(d->err);
    d->cinfo.err = &d->err.pub;
    jpeg_create_decompress(&d->cinfo);
    Image img;
    ImageError error;
    try {
        error = Decode(*d, in, img, box);
    } catch (...) {
        jpeg_destroy_decompress(&d->cinfo);
        throw;
    }
    jpeg_destroy_decompress(&d->cinfo);
    if (d->outOfMemory) throw std::bad_alloc();
    if (!error.ok()) return error;
    img.source = Format::Jpeg;
    out = std::move(img);
    error.size = d->reducedFrom;
    return error;
}

bool EncodeJpeg(const Image& image, const EncodeOptions& options, std::vector<std::uint8_t>& out) {
    if (image.empty() || image.width > 65535 || image.height > 65535) return false;
    const bool grey = image.bits == 8 && IsGreyRamp(image.palette);
    if (image.bits != 24 && image.bits != 32 && !grey) {
        Image wide = image;
        return ChangeDepth(wide, 24, options.palette) && EncodeJpeg(wide, options, out);
    }
    Encoder e;
    InstallErrors(e.err);
    e.cinfo.err = &e.err.pub;
    jpeg_create_compress(&e.cinfo);
    const bool ok = Encode(e, image, std::clamp(options.quality, 0, 100));
    jpeg_destroy_compress(&e.cinfo);
    if (ok) {
        try {
            out.insert(out.end(), e.buffer, e.buffer + e.size);
        } catch (...) {
            std::free(e.buffer);
            throw;
        }
    }
    std::free(e.buffer);
    if (e.outOfMemory) throw std::bad_alloc();
    return ok;
}

}  // namespace picobject
