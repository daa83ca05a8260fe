#pragma once
// The program's pictures. Standard actions take the desktop theme's icons; everything else is
// our own artwork, drawn once at the size its resource has always had.
#include <wx/bitmap.h>
#include <wx/bmpbndl.h>
#include <wx/colour.h>
#include <wx/icon.h>

#include <string>

namespace res {

// The inside of the Back and Forward arrows, drawn exactly so while the command is enabled.
extern const wxColour kHistoryArrowColour;

// A 16 x 15 toolbar picture for a command of the main toolbar (with its pictures for screens
// of a larger scale).
wxBitmapBundle ToolBarBitmap(int command);

// One of the IDB_ bitmaps: the collection buttons' four states, the banner strip and the type
// glyph strip.
wxBitmap LoadBitmap(int id);

// The banner strip (IDB_BANNER) drawn at twice its size, for screens of scale 2.
wxBitmap DoubleBannerStrip();

// The program's main icon (resource 127), size x size pixels.
wxIcon MainIcon(int size);
// The main icon of size x size for the window, drawn at that size and at twice it.
wxBitmapBundle MainPictures(int size);
// The same drawing as a scalable SVG document of that nominal size.
std::string MainIconSvg(int size);

// Glyph strip geometry: glyph n is the block at x = n * kGlyphStep, y = 0.
inline constexpr int kGlyphStep = 15;
inline constexpr int kGlyphWidth = 16;
inline constexpr int kGlyphHeight = 15;

}  // namespace res
