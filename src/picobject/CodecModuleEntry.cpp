// The codec module's one exported function (see ExtraCodecs.h).
#include <cstring>

#include "picobject/ExtraCodecs.h"

extern "C" [[gnu::visibility("default")]] const picobject::ExtraCodecs* kalidrome_extra_codecs(const char* build) {
    if (!build || std::strcmp(build, KALIDROME_VERSION) != 0) return nullptr;
    return picobject::LoadExtraCodecs().codecs;
}
