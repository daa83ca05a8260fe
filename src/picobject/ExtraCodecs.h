#pragma once
// The formats whose libraries cost a start the most (HEIC, AVIF, JPEG XL, SVG) and the metadata
// reader (exiv2). A program that links picobject_extra has them linked in; any other (the viewer)
// loads them on first use from the codec module beside its executable, so that a start maps none
// of their libraries.
#include <string>

#include "picobject/Image.h"
#include "picobject/ImageError.h"
#include "picobject/Metadata.h"
#include "platform/ByteReader.h"

namespace picobject {

struct ExtraCodecs {
    ImageError (*decodeHeif)(platform::ByteReader& in, Image& out);
    ImageError (*decodeAvif)(platform::ByteReader& in, Image& out);
    ImageError (*decodeJxl)(platform::ByteReader& in, Image& out);
    ImageError (*decodeSvg)(platform::ByteReader& in, Image& out);
    PictureMetadata (*readMetadata)(const std::string& path);
};

struct LoadedExtraCodecs {
    const ExtraCodecs* codecs = nullptr;  // null when they could not be loaded
    std::string why;                      // then what stood in the way
};

// Loaded on the first call, from any thread; the same answer afterwards.
const LoadedExtraCodecs& LoadExtraCodecs();

// The codec module's file name, and its one exported function: the table when `build` is the
// version the module was built as, else null.
inline constexpr char kCodecModuleName[] = "kalidrome-codecs.so";
inline constexpr char kCodecModuleEntry[] = "kalidrome_extra_codecs";
using CodecModuleEntry = const ExtraCodecs* (*)(const char* build);

}  // namespace picobject
