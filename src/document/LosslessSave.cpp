#include "document/LosslessSave.h"

#include <fstream>
#include <iterator>

#include "document/SafeSave.h"
#include "picobject/ExifOrientation.h"
#include "platform/ByteReader.h"

namespace document {

std::optional<LosslessPlan> PlanLosslessSave(PicHandle h) {
    std::string path;
    int quarters = 0, mirrored = 0;
    if (!GetLosslessSource(h, &path, &quarters, &mirrored)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    LosslessPlan plan;
    plan.source.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) return std::nullopt;
    // The picture in memory was stood up by the file's orientation before it was turned.
    const int orientation =
        picobject::ReadJpegOrientation(platform::ByteReader(std::span<const std::uint8_t>(plan.source)));
    plan.turn = picobject::Then(picobject::TurnForOrientation(orientation), {quarters, mirrored != 0});
    std::string error;
    const std::optional<bool> perfect = picobject::TurnIsPerfect(plan.source, plan.turn, error);
    if (!perfect) return std::nullopt;
    plan.perfect = *perfect;
    return plan;
}

bool SaveLossless(const LosslessPlan& plan, bool trim, const std::string& path, std::string& error) {
    const std::vector<std::uint8_t> turned = picobject::TurnJpeg(plan.source, plan.turn, trim, error);
    return !turned.empty() && SaveBytesSafely(turned, path, error);
}

}  // namespace document
