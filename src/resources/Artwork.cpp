/*
 * Supplies the program's bitmaps and icons, most of them painted by code at run time.
 * ToolBarBitmap and LoadBitmap choose by identifier and hand over to a drawing function, which
 * works on a transparent image that Paint prepares and turns into a bitmap. Some toolbar pictures
 * come from the theme instead, and the banner is decoded from embedded BMP data. The main picture
 * exists twice, as pixels and as SVG text, with the same geometry and wedge colours. Results are
 * not cached: a call draws or loads anew.
 */
#include "resources/Artwork.h"

#include <wx/artprov.h>
#include <wx/brush.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/pen.h>

#include <algorithm>
#include <cmath>
#include <array>
#include <functional>
#include <memory>

#include "resources/BannerStrip.h"
#include "resources/MainToolBar.h"
#include "resources/ResourceIds.h"

namespace res {

const wxColour kHistoryArrowColour(40, 120, 210);

namespace {

// Solid interiors keep these exact colours on screen; the end-to-end tests look for them.
const wxColour kScanFolder(232, 184, 48);
const wxColour kScanArrow(46, 158, 62);
const wxColour kNextColour(30, 100, 200);
const wxColour kPauseColour(180, 40, 30);
// Used well beyond the folder: the page and hourglass glyphs, the eye's rim in MainPicture and the
// stroke in MainIconSvg take it too.
const wxColour kOutline(90, 90, 90);
const wxColour kArrowRim(20, 60, 130);

// Selects the gradient and rim in DrawFace. The button painters also move their symbol one pixel
// right and down for Pressed, and grey it for Disabled.
enum class Face { Normal, Pressed, Focused, Disabled };

// Draws on a transparent picture of the given size.
wxBitmap Paint(int width, int height, const std::function<void(wxGraphicsContext&)>& draw) {
    wxImage image(width, height);
    image.InitAlpha();
    // InitAlpha leaves a plain image opaque, so the alpha has to be cleared for the unpainted
    // parts to stay transparent.
    std::fill_n(image.GetAlpha(), width * height, 0);
    {
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(image));
        gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
        draw(*gc);
    }  // the picture is complete once the context is gone
    return wxBitmap(image);
}

// Needs at least one point, as the first is read before the loop. The outline closes itself, so
// the first point is not repeated at the end. The context keeps the pen and brush set here, and
// later drawing must choose its own.
void FillPolygon(wxGraphicsContext& gc, const wxColour& colour, std::initializer_list<wxPoint2DDouble> points) {
    wxGraphicsPath path = gc.CreatePath();
    auto p = points.begin();
    path.MoveToPoint(*p);
    for (++p; p != points.end(); ++p) path.AddLineToPoint(*p);
    path.CloseSubpath();
    gc.SetPen(*wxTRANSPARENT_PEN);
    gc.SetBrush(wxBrush(colour));
    gc.FillPath(path);
}

// Without a pen the area is exactly w by h; a stroke would spread beyond it.
void FillRect(wxGraphicsContext& gc, const wxColour& colour, double x, double y, double w, double h) {
    gc.SetPen(*wxTRANSPARENT_PEN);
    gc.SetBrush(wxBrush(colour));
    gc.DrawRectangle(x, y, w, h);
}

// Scan and play: a folder with a play arrow on it.
void DrawScanAndPlay(wxGraphicsContext& gc) {
    // The outline comes from layering, so the order counts: the folder colour covers 1..15 by
    // 5..14 on a grey block of 0..16 by 4..15, which leaves a rim one pixel wide. The arrow goes
    // on last.
    FillRect(gc, kOutline, 0, 2, 7, 3);
    FillRect(gc, kOutline, 0, 4, 16, 11);
    FillRect(gc, kScanFolder, 1, 5, 14, 9);
    FillPolygon(gc, kScanArrow, {{5, 6}, {5, 13}, {12, 9.5}});
}

// Next: an arrow against a bar.
void DrawNext(wxGraphicsContext& gc) {
    // The arrow's tip ends at x = 10 and the bar begins at 11, leaving a gap of one pixel.
    FillPolygon(gc, kNextColour, {{2, 1}, {2, 14}, {10, 7.5}});
    FillRect(gc, kNextColour, 11, 1, 3, 13);
}

// Back and Forward: a broad arrow with a dark rim, pointing left for Back. The theme's arrows
// looked the same greyed or not; GTK dims this one clearly when its command is disabled.
void DrawHistoryArrow(wxGraphicsContext& gc, bool back) {
    // The points below describe the arrow pointing left; for Forward each x is mirrored, so the
    // tip at 1 moves to kToolBitmapWidth - 1.
    const auto x = [back](double v) { return back ? v : kToolBitmapWidth - v; };
    wxGraphicsPath path = gc.CreatePath();
    path.MoveToPoint(x(1), 7.5);
    // Heights at half pixels let the rim along the shaft fill whole rows at normal size: a line
    // one pixel wide at 4.5 covers 4 to 5.
    path.AddLineToPoint(x(8), 0.5);
    path.AddLineToPoint(x(8), 4.5);
    path.AddLineToPoint(x(15), 4.5);
    path.AddLineToPoint(x(15), 10.5);
    path.AddLineToPoint(x(8), 10.5);
    path.AddLineToPoint(x(8), 14.5);
    path.CloseSubpath();
    gc.SetPen(wxPen(kArrowRim));
    gc.SetBrush(wxBrush(kHistoryArrowColour));
    gc.DrawPath(path);
}

// Pause: two bars.
void DrawPause(wxGraphicsContext& gc) {
    FillRect(gc, kPauseColour, 3, 1, 4, 13);
    FillRect(gc, kPauseColour, 9, 1, 4, 13);
}

// A button face: raised normally, sunken when pressed, with a blue rim when it has the focus.
void DrawFace(wxGraphicsContext& gc, int width, int height, Face face) {
    const bool pressed = face == Face::Pressed;
    const wxColour top = pressed ? wxColour(196, 196, 196) : face == Face::Disabled ? wxColour(238, 238, 238)
                                                                                     : wxColour(250, 250, 250);
    const wxColour bottom = pressed ? wxColour(220, 220, 220) : face == Face::Disabled ? wxColour(232, 232, 232)
                                                                                        : wxColour(214, 214, 214);
    const wxColour rim = face == Face::Focused    ? wxColour(60, 120, 216)
                         : face == Face::Disabled ? wxColour(192, 192, 192)
                                                  : wxColour(140, 140, 140);
    // Light above and darker below looks raised; the pressed colours run the other way, from 196
    // to 220.
    gc.SetBrush(gc.CreateLinearGradientBrush(0, 0, 0, height, top, bottom));
    gc.SetPen(wxPen(rim, face == Face::Focused ? 2 : 1));
    // Half the pen's width, so that the whole stroke stays inside the bitmap: the focused pen of 2
    // at 1.0 covers 0 to 2, the pen of 1 at 0.5 covers 0 to 1.
    const double inset = face == Face::Focused ? 1.0 : 0.5;
    gc.DrawRoundedRectangle(inset, inset, width - 2 * inset, height - 2 * inset, 3);
}

// "Collection": a star at the left; the name box covers the rest of the face.
wxBitmap CollectionButton(Face face) {
    return Paint(128, 22, [face](wxGraphicsContext& gc) {
        DrawFace(gc, 128, 22, face);
        const double shift = face == Face::Pressed ? 1 : 0;
        const wxColour star = face == Face::Disabled ? wxColour(176, 176, 176) : wxColour(232, 168, 0);
        const double cx = 11 + shift, cy = 11 + shift;
        std::array<wxPoint2DDouble, 10> points;
        // Ten corners 36 degrees apart, alternating between radius 7 and 3. Y grows downwards, so
        // the start at -90 degrees is the top: unpressed, corner 0 lies at (11, 4) and corner 5,
        // an inner one, at (11, 14).
        for (int i = 0; i < 10; ++i) {
            const double radius = i % 2 ? 3.0 : 7.0;
            const double angle = -M_PI / 2 + i * M_PI / 5;
            points[static_cast<std::size_t>(i)] = {cx + radius * std::cos(angle), cy + radius * std::sin(angle)};
        }
        wxGraphicsPath path = gc.CreatePath();
        path.MoveToPoint(points[0]);
        for (std::size_t i = 1; i < points.size(); ++i) path.AddLineToPoint(points[i]);
        path.CloseSubpath();
        gc.SetPen(wxPen(face == Face::Disabled ? wxColour(160, 160, 160) : wxColour(168, 110, 0)));
        gc.SetBrush(wxBrush(star));
        gc.DrawPath(path);
    });
}

// "Choise": a small arrow pointing down, for the list it opens.
wxBitmap ChooseButton(Face face) {
    return Paint(16, 22, [face](wxGraphicsContext& gc) {
        DrawFace(gc, 16, 22, face);
        const double shift = face == Face::Pressed ? 1 : 0;
        const wxColour arrow = face == Face::Disabled ? wxColour(168, 168, 168) : wxColour(48, 48, 48);
        // The shift is added to every corner, so the arrow moves as a whole and keeps its shape.
        FillPolygon(gc, arrow, {{4 + shift, 9 + shift}, {12 + shift, 9 + shift}, {8 + shift, 14 + shift}});
    });
}

// A page with a folded corner; `band` colours its lower half.
void DrawPage(wxGraphicsContext& gc, double x, const wxColour& band) {
    // x is the left edge of the glyph's cell, not of the page. The slanted line from (x + 9.5,
    // 0.5) to (x + 12.5, 3.5) makes the folded corner.
    wxGraphicsPath page = gc.CreatePath();
    page.MoveToPoint(x + 2.5, 0.5);
    page.AddLineToPoint(x + 9.5, 0.5);
    page.AddLineToPoint(x + 12.5, 3.5);
    page.AddLineToPoint(x + 12.5, 14.5);
    page.AddLineToPoint(x + 2.5, 14.5);
    page.CloseSubpath();
    gc.SetPen(wxPen(kOutline));
    gc.SetBrush(*wxWHITE_BRUSH);
    gc.DrawPath(page);
    // Fits just inside the outline: strokes centred on x + 2.5, x + 12.5 and 14.5 leave x + 3 to x
    // + 12 free, down to 14.
    FillRect(gc, band, x + 3, 7, 9, 7);
}

void DrawHourglass(wxGraphicsContext& gc, double x) {
    FillRect(gc, kOutline, x + 2, 0, 11, 2);
    FillRect(gc, kOutline, x + 2, 13, 11, 2);
    // The centre (x + 7.5, 7.5) appears twice, which makes one outline into two triangles meeting
    // at their tips. The sand is laid over them afterwards.
    FillPolygon(gc, wxColour(120, 120, 120), {{x + 3, 2}, {x + 12, 2}, {x + 7.5, 7.5}, {x + 12, 13}, {x + 3, 13}, {x + 7.5, 7.5}});
    FillPolygon(gc, wxColour(224, 176, 64), {{x + 5, 4}, {x + 10, 4}, {x + 7.5, 6.5}});
    FillPolygon(gc, wxColour(224, 176, 64), {{x + 7.5, 9}, {x + 11, 12}, {x + 4, 12}});
}

void DrawError(wxGraphicsContext& gc, double x) {
    gc.SetPen(*wxTRANSPARENT_PEN);
    gc.SetBrush(wxBrush(wxColour(208, 48, 48)));
    gc.DrawEllipse(x + 1, 0.5, 13, 13);
    gc.SetPen(wxPen(*wxWHITE, 2));
    // Both strokes cross at (x + 7.5, 7), the centre of the disc.
    gc.StrokeLine(x + 4.5, 3.5, x + 10.5, 10.5);
    gc.StrokeLine(x + 10.5, 3.5, x + 4.5, 10.5);
}

void DrawUnknown(wxGraphicsContext& gc, double x) {
    DrawPage(gc, x, wxColour(200, 200, 200));
    gc.SetPen(wxPen(wxColour(64, 64, 64), 1.5));
    wxGraphicsPath mark = gc.CreatePath();
    mark.MoveToPoint(x + 5.5, 5);
    // The hook of the question mark: from the left end at (x + 5.5, 5) over the top and round the
    // right side to the lowest point at (x + 7.5, 7), three quarters of a circle. The stem goes on
    // from there, and the dot is a separate square.
    mark.AddArc(x + 7.5, 5, 2, M_PI, M_PI * 2.5, true);
    mark.AddLineToPoint(x + 7.5, 9.5);
    gc.StrokePath(mark);
    FillRect(gc, wxColour(64, 64, 64), x + 6.5, 11, 2, 2);
}

// Six type glyphs (pages in the type's colour), then busy, failed and unknown, then the later
// types, 15 pixels apart.
wxBitmap TypeGlyphs() {
    // The last glyph starts at 14 steps and needs its own width beyond that. One more glyph means
    // a larger count here, or it would be cut off; one put in between would shift those after it.
    return Paint(14 * kGlyphStep + kGlyphWidth, 16, [](wxGraphicsContext& gc) {
        const wxColour types[] = {{47, 111, 208}, {58, 160, 64}, {224, 112, 32},
                                  {138, 79, 192}, {28, 156, 156}, {160, 100, 42}};
        for (int i = 0; i < 6; ++i) DrawPage(gc, i * kGlyphStep, types[i]);
        DrawHourglass(gc, 6 * kGlyphStep);
        DrawError(gc, 7 * kGlyphStep);
        DrawUnknown(gc, 8 * kGlyphStep);
        DrawPage(gc, 9 * kGlyphStep, wxColour(200, 60, 120));
        DrawPage(gc, 10 * kGlyphStep, wxColour(90, 110, 40));
        DrawPage(gc, 11 * kGlyphStep, wxColour(40, 90, 150));
        DrawPage(gc, 12 * kGlyphStep, wxColour(150, 90, 30));
        DrawPage(gc, 13 * kGlyphStep, wxColour(60, 70, 180));
        DrawPage(gc, 14 * kGlyphStep, wxColour(210, 140, 20));
    });
}

// The strip drawn at build time; an unreadable one leaves the banner blank.
wxBitmap BannerStrip(const unsigned char* bytes, std::size_t size) {
    // The stream reads the embedded bytes in place, and the decoded image no longer depends on
    // them.
    wxMemoryInputStream stream(bytes, size);
    wxImage image;
    if (!image.LoadFile(stream, wxBITMAP_TYPE_BMP)) return wxNullBitmap;
    return wxBitmap(image);
}

// Six coloured wedges round a white eye: the kaleidoscope of the banner.
const wxColour kWedges[] = {{220, 50, 60}, {240, 160, 30}, {230, 220, 40}, {50, 170, 80}, {40, 110, 210}, {140, 70, 190}};

wxBitmap MainPicture(int size) {
    return Paint(size, size, [size](wxGraphicsContext& gc) {
        // For size 64 the centre is 32 and the radius 31.5, so the disc keeps half a pixel clear
        // of each edge.
        const double c = size / 2.0, r = size / 2.0 - 0.5;
        const auto& wedges = kWedges;
        for (int i = 0; i < 6; ++i) {
            wxGraphicsPath wedge = gc.CreatePath();
            wedge.MoveToPoint(c, c);
            // Each wedge spans 60 degrees; the first starts at the right, and the rest follow
            // clockwise.
            wedge.AddArc(c, c, r, i * M_PI / 3, (i + 1) * M_PI / 3, true);
            wedge.CloseSubpath();
            gc.SetPen(*wxTRANSPARENT_PEN);
            gc.SetBrush(wxBrush(wedges[i]));
            gc.FillPath(wedge);
        }
        gc.SetPen(wxPen(kOutline));
        gc.SetBrush(*wxWHITE_BRUSH);
        // Drawn last to cover the point where the wedges meet. Its radius is a third of the
        // disc's, 10.5 for size 64.
        gc.DrawEllipse(c - r / 3, c - r / 3, 2 * r / 3, 2 * r / 3);
    });
}

// The pictures come from the current art provider, so their look follows the theme and not the
// colours above.
wxBitmapBundle ThemeIcon(const wxArtID& art) {
    return wxArtProvider::GetBitmapBundle(art, wxART_TOOLBAR, wxSize(kToolBitmapWidth, kToolBitmapHeight));
}

// Our own toolbar pictures at their size and drawn anew at twice it, for a screen of scale 2.
wxBitmapBundle ToolPicture(const std::function<void(wxGraphicsContext&)>& draw) {
    const auto at = [&draw](int times) {
        return Paint(kToolBitmapWidth * times, kToolBitmapHeight * times, [&](wxGraphicsContext& gc) {
            // Lets the drawing functions keep their coordinates for the normal size: at twice the
            // size, (15, 10.5) lands on (30, 21), and lines widen with it.
            gc.Scale(times, times);
            draw(gc);
        });
    };
    return wxBitmapBundle::FromBitmaps(at(1), at(2));
}

}  // namespace

wxBitmapBundle ToolBarBitmap(int command) {
    switch (command) {
        case ID_FILE_OPEN: return ThemeIcon(wxART_FILE_OPEN);
        case ID_FILE_SAVE: return ThemeIcon(wxART_FILE_SAVE);
        case ID_BACK_IMAGE: return ToolPicture([](wxGraphicsContext& gc) { DrawHistoryArrow(gc, true); });
        case ID_FORWARD_IMAGE: return ToolPicture([](wxGraphicsContext& gc) { DrawHistoryArrow(gc, false); });
        case ID_APP_ABOUT: return ThemeIcon(wxART_INFORMATION);
        case ID_SCAN_AND_PLAY: return ToolPicture(DrawScanAndPlay);
        case ID_NEXT_IMAGE: return ToolPicture(DrawNext);
        case ID_PAUSE_SLIDESHOW: return ToolPicture(DrawPause);
        // A command without a picture gets an empty bundle.
        default: return {};
    }
}

wxBitmap LoadBitmap(int id) {
    switch (id) {
        case IDB_COLLECTION: return CollectionButton(Face::Normal);
        case IDB_COLLECTION_PRESSED: return CollectionButton(Face::Pressed);
        case IDB_COLLECTION_FOCUSED: return CollectionButton(Face::Focused);
        case IDB_COLLECTION_DISABLED: return CollectionButton(Face::Disabled);
        case IDB_CHOOSE: return ChooseButton(Face::Normal);
        case IDB_CHOOSE_PRESSED: return ChooseButton(Face::Pressed);
        case IDB_CHOOSE_FOCUSED: return ChooseButton(Face::Focused);
        case IDB_CHOOSE_DISABLED: return ChooseButton(Face::Disabled);
        case IDB_BANNER: return BannerStrip(kBannerStripBmp, kBannerStripBmpSize);
        case IDB_TYPE_GLYPHS: return TypeGlyphs();
        // An unknown id gives the same null bitmap as a banner that cannot be decoded.
        default: return wxNullBitmap;
    }
}

// Repeats the geometry of MainPicture as text, so a change to the shape there has to be made here
// as well; the wedge colours are shared through kWedges.
std::string MainIconSvg(int size) {
    const double c = size / 2.0, r = size / 2.0 - 0.5;
    const auto point = [&](double angle) {
        // FromCDouble writes a decimal point in every locale. A decimal comma would break the path
        // data, where the comma separates x from y.
        return wxString::FromCDouble(c + r * std::cos(angle), 3) + "," + wxString::FromCDouble(c + r * std::sin(angle), 3);
    };
    wxString svg = wxString::Format("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
                                    "viewBox=\"0 0 %d %d\">\n", size, size, size, size);
    const wxString centre = wxString::FromCDouble(c, 3) + "," + wxString::FromCDouble(c, 3);
    const wxString radius = wxString::FromCDouble(r, 3);
    // Each path goes from the centre to the rim, along the arc and back. The arc flags "0 0 1" ask
    // for the short way round, clockwise, as in MainPicture. For size 64 the first arc runs from
    // 63.500,32.000 to 47.750,59.280.
    for (int i = 0; i < 6; ++i)
        svg += "  <path fill=\"" + kWedges[i].GetAsString(wxC2S_HTML_SYNTAX) + "\" d=\"M" + centre + " L" +
               point(i * M_PI / 3) + " A" + radius + "," + radius + " 0 0 1 " + point((i + 1) * M_PI / 3) + " Z\"/>\n";
    svg += "  <circle cx=\"" + wxString::FromCDouble(c, 3) + "\" cy=\"" + wxString::FromCDouble(c, 3) + "\" r=\"" +
           wxString::FromCDouble(r / 3, 3) + "\" fill=\"#ffffff\" stroke=\"" + kOutline.GetAsString(wxC2S_HTML_SYNTAX) +
           "\" stroke-width=\"1\"/>\n</svg>\n";
    return svg.ToStdString();
}

// Decodes a second embedded picture instead of enlarging the one behind IDB_BANNER; it too may
// come back as wxNullBitmap.
wxBitmap DoubleBannerStrip() { return BannerStrip(kBannerStrip2xBmp, kBannerStrip2xBmpSize); }

// The double size is painted anew, not scaled as in ToolPicture, so the eye's rim stays one pixel
// wide in both.
wxBitmapBundle MainPictures(int size) { return wxBitmapBundle::FromBitmaps(MainPicture(size), MainPicture(2 * size)); }

// Holds the picture at the one size asked for; a caller needing several sizes calls it for each.
wxIcon MainIcon(int size) {
    wxIcon icon;
    icon.CopyFromBitmap(MainPicture(size));
    return icon;
}

}  // namespace res
