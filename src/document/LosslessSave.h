#pragma once
// Saving a JPEG whose only changes are turns and mirrors by turning the file's own blocks of
// coefficients (picobject/LosslessJpeg.h), so the saved picture loses nothing and keeps the
// file's EXIF, ICC profile and comments, with Orientation 1.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "picobject/LosslessJpeg.h"
#include "picobject/PicObject.h"

namespace document {

struct LosslessPlan {
    std::vector<std::uint8_t> source;  // the JPEG file as it is
    picobject::Turn turn;              // from its stored picture to the one shown
    bool perfect = true;               // no partial edge block moves (else: trim, or encode again)
};

// How the picture can be saved without loss; nullopt when it cannot (another operation changed
// it, it is not a JPEG's, the file changed or cannot be read).
std::optional<LosslessPlan> PlanLosslessSave(PicHandle h);

// Writes the turned JPEG to path as SaveBytesSafely does; `trim` cuts the partial edge blocks.
bool SaveLossless(const LosslessPlan& plan, bool trim, const std::string& path, std::string& error);

}  // namespace document
