// The extra codecs linked into the program itself (and into the codec module).
#include "picobject/Codecs.h"
#include "picobject/ExtraCodecs.h"

namespace picobject {

const LoadedExtraCodecs& LoadExtraCodecs() {
    static constexpr ExtraCodecs kLinked{DecodeHeif, DecodeAvif, DecodeJxl, DecodeSvg, ReadExifMetadata};
    static const LoadedExtraCodecs loaded{&kLinked, {}};
    return loaded;
}

}  // namespace picobject
