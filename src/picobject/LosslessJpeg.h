#pragma once
// Turning and mirroring a JPEG without decoding it: its blocks of coefficients are rearranged
// (libjpeg-turbo's transform, as `jpegtran -perfect -copy all` does), so the picture loses
// nothing. Every marker (EXIF, ICC profile, comments) is kept; the EXIF Orientation, whose turn
// the coefficients now carry, is set to 1.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace picobject {

// One of the eight ways to turn a picture: a mirror left to right first when `mirrored`, then
// `quarters` quarter turns clockwise.
struct Turn {
    int quarters = 0;  // 0..3
    bool mirrored = false;
    bool operator==(const Turn&) const = default;
};
inline constexpr Turn kNoTurn{};
// `second` done after `first`.
Turn Then(Turn first, Turn second);
// What stands up a picture stored with an EXIF orientation (1..8; anything else: none).
Turn TurnForOrientation(int orientation);

// The turn keeps every pixel: the edges it moves are whole blocks (8 or 16 pixels, by the
// chroma subsampling). Nullopt, with the reason, for bytes that are no JPEG the transform reads.
std::optional<bool> TurnIsPerfect(std::span<const std::uint8_t> jpeg, Turn turn, std::string& error);

// The JPEG turned. Partial edge blocks the turn moves are cut away when `trim`; otherwise such a
// turn is refused. Empty, with the reason, on failure.
std::vector<std::uint8_t> TurnJpeg(std::span<const std::uint8_t> jpeg, Turn turn, bool trim, std::string& error);

}  // namespace picobject
