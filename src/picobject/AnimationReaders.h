#pragma once
// Each animated format's frame reader (internal to the image library; see Animation.h).
#include <cstdint>
#include <memory>
#include <vector>

#include "picobject/Animation.h"

namespace picobject {

Result<std::unique_ptr<FrameReader>> OpenGifFrames(std::vector<std::uint8_t> bytes);
Result<std::unique_ptr<FrameReader>> OpenWebpFrames(std::vector<std::uint8_t> bytes);

}  // namespace picobject
