// The animation reader on untrusted bytes: whatever the frames' places and disposals, each frame
// it gives is the whole canvas at 32 bits, within the pixel limit, and after the last the first
// comes again as it came before.
#include <utility>

#include "FuzzTarget.h"
#include "picobject/Animation.h"

using picobject::Image;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto reader = picobject::OpenAnimation(std::vector<std::uint8_t>(data, data + size));
    if (!reader) return 0;
    picobject::FrameReader& frames = **reader;
    const picobject::AnimationFacts& facts = frames.Facts();
    FUZZ_CHECK(!facts.frames.empty() && facts.plays >= 0);
    FUZZ_CHECK(facts.width > 0 && facts.height > 0 &&
               Image::FitsLimit(static_cast<std::uint64_t>(facts.width), static_cast<std::uint64_t>(facts.height)));
    // A short animation is read through and its first frame again; a long one only its first
    // frames, and one of a large canvas (each frame a copy of it, slow under the sanitizers) its
    // first.
    const std::size_t count = facts.frames.size();
    const bool large = static_cast<std::uint64_t>(facts.width) * static_cast<std::uint64_t>(facts.height) > (1u << 20);
    const std::size_t reads = large ? 1 : count <= 4 ? count + 1 : 4;
    Image first;
    for (std::size_t i = 0; i < reads; ++i) {
        Image frame;
        if (!frames.Next(frame).ok()) return 0;
        FUZZ_CHECK(frame.width == facts.width && frame.height == facts.height && frame.bits == 32);
        FUZZ_CHECK(frame.stride == Image::StrideFor(frame.width, 32));
        FUZZ_CHECK(frame.pixels.size() == frame.stride * static_cast<std::size_t>(frame.height));
        if (i == count) FUZZ_CHECK(frame.pixels == first.pixels);
        if (i == 0) first = std::move(frame);
    }
    return 0;
}
