#pragma once
// What every decoded picture promises, whatever bytes it came from.
#include "FuzzTarget.h"
#include "picobject/Image.h"

inline void CheckPicture(const picobject::Image& a) {
    FUZZ_CHECK(!a.empty());
    FUZZ_CHECK(a.stride == picobject::Image::StrideFor(a.width, a.bits));
    FUZZ_CHECK(a.pixels.size() == a.stride * static_cast<std::size_t>(a.height));
    FUZZ_CHECK(a.source != picobject::Format::None);
    FUZZ_CHECK(a.bits > 8 || (!a.palette.empty() && a.palette.size() <= (1u << a.bits)));
}
