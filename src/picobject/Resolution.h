#pragma once
// A file's resolution as the model keeps it: pixels per inch, 0 when the file names none.

namespace picobject {

inline constexpr double kCentimetresPerInch = 2.54;
inline constexpr double kMetresPerInch = 0.0254;

// perUnit pixels per unit, the unit being unitsPerInch to the inch. Values no printer or screen
// has (a writer's 0 or 1 for "unknown", garbage) are no resolution.
constexpr double PixelsPerInch(double perUnit, double unitsPerInch) {
    const double perInch = perUnit * unitsPerInch;
    return perInch >= 10 && perInch <= 100000 ? perInch : 0;
}

}  // namespace picobject
