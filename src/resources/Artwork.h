#pragma once
// The program's pictures. Standard actions take the desktop theme's icons; everything else is
// our own artwork, drawn once at the size its resource has always had.
#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/icon.h>

#include <string>

namespace res {

// The inside of the Back and Forward arrows, drawn exactly so while the command is enabled.
extern const wxColour kHistoryArrowColour;

// A 16 x 15 toolbar picture for a command of the main toolbar.
wxBitmap ToolBarBitmap(int command);

// One of the IDB_ bitmaps: the collection buttons' four states, the banner strip and the type
// glyph strip.
wxBitmap LoadBitmap(int id);

// The program's main icon (resource 127), size x size pixels.
wxIcon MainIcon(int size);
// The same drawing as a scalable SVG document of that nominal size.
std::string MainIconSvg(int size);

// Glyph strip geometry: glyph n is the block at x = n * kGlyphStep, y = 0.
inline constexpr int kGlyphStep = 15;
inline constexpr int kGlyphWidth = 16;
inline constexpr int kGlyphHeight = 15;

}  // namespace res
