// Opening an animation by its content.
#include "picobject/Animation.h"

#include "picobject/AnimationReaders.h"
#include "picobject/Codecs.h"
#include "picobject/DecodeFailure.h"

namespace picobject {

Result<std::unique_ptr<FrameReader>> OpenAnimation(std::vector<std::uint8_t> bytes) {
    platform::ByteReader in{std::span<const std::uint8_t>(bytes)};
    switch (DetectFormat(in)) {
        case Format::Gif: return OpenGifFrames(std::move(bytes));
        case Format::Webp: return OpenWebpFrames(std::move(bytes));
        default: return Unsupported(Format::None, "not an animation in a format played here");
    }
}

Result<std::unique_ptr<FrameReader>> OpenAnimationFile(const std::string& path) {
    const auto source = platform::OpenFileSource(path);
    if (!source) return Fail(ImageErrc::Unreadable, Format::None, "cannot open the file");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(source->size()));
    if (!source->ReadAt(0, bytes.data(), bytes.size())) return Fail(ImageErrc::Unreadable, Format::None, "cannot read the file");
    return OpenAnimation(std::move(bytes));
}

}  // namespace picobject
