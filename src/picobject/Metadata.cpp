/*
 * Passes the path to the extra codecs' reader, or returns default fields without them.
 */
#include "picobject/Metadata.h"

#include "picobject/ExtraCodecs.h"

namespace picobject {

PictureMetadata ReadMetadata(const std::string& path) {
    const LoadedExtraCodecs& extra = LoadExtraCodecs();
    return extra.codecs ? extra.codecs->readMetadata(path) : PictureMetadata{};
}

}  // namespace picobject
