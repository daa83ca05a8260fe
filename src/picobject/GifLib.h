#pragma once
// What the GIF decoders share about giflib (internal to the image library).
#include <gif_lib.h>

#include <cstdint>
#include <string>

#include "picobject/DecodeFailure.h"
#include "platform/ByteReader.h"

namespace picobject {

inline int ReadFromReader(GifFileType* gif, GifByteType* buffer, int n) {
    auto* in = static_cast<platform::ByteReader*>(gif->UserData);
    return static_cast<int>(in->ReadSome(buffer, static_cast<std::size_t>(n)));
}

struct CloseDecoder {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

// LZW gives a code at most 4096 pixels (the longest string its 4096-entry table can hold) and
// a code is at least 2 bits, so no byte of a GIF stands for more than this many pixels. A screen
// larger than the file can paint is refused before it is allocated: a forged size in a few bytes
// costs neither time nor memory.
constexpr std::uint64_t kMaxPixelsPerByte = 4096 * 4;

// giflib's own words for its error code. A failure once every byte was read (giflib reads ahead
// of what it decodes) is the file ending early.
inline ImageError GiflibError(int code, const platform::ByteReader& in) {
    const char* words = GifErrorString(code);
    const bool ended = code == D_GIF_ERR_READ_FAILED || code == D_GIF_ERR_EOF_TOO_SOON || in.remaining() == 0;
    ImageError error = ended ? EndsEarly(Format::Gif, in.size()) : Corrupt(Format::Gif, "unreadable data");
    if (words) error.detail += std::string(" (giflib: ") + words + ")";
    return error;
}

// Skips the rest of the file's records from where the reader is: how many more pictures it
// holds, those that a broken record cuts off not counted.
int CountMorePictures(GifFileType* gif);

}  // namespace picobject
