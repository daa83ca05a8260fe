// Where a printed picture goes on the paper: its own size when it fits, shrunk into the margins
// when it does not, centred between them.
#include <gtest/gtest.h>

#include "view/ImagePrintout.h"

namespace {

using view::PlacePictureOnPage;
using view::PrintPage;
using view::PrintRect;

constexpr PrintPage kA4{595, 842, 36, 36, 36, 36};

TEST(PrintPlacement, OwnSizeWhenItFitsShrunkIntoTheMarginsWhenNot) {
    const struct {
        const char* what;
        PrintPage page;
        wxSize pixels;
        double ppi;
        PrintRect expected;
    } cases[] = {
        {"small picture at 96 per inch, not blown up", kA4, {64, 48}, 96, {273.5, 403, 48, 36}},
        {"400 x 300 stays at 300 x 225 points", kA4, {400, 300}, 96, {147.5, 308.5, 300, 225}},
        {"unknown resolution counts as 96 per inch", kA4, {400, 300}, 0, {147.5, 308.5, 300, 225}},
        {"the file's resolution sets the size", kA4, {600, 300}, 300, {225.5, 385, 144, 72}},
        {"exactly the width between the margins", kA4, {523, 100}, 72, {36, 371, 523, 100}},
        {"too wide: shrunk to the margins' width", kA4, {1046, 200}, 72, {36, 371, 523, 100}},
        {"too tall: shrunk to the margins' height", kA4, {300, 1540}, 72, {222.5, 36, 150, 770}},
        {"too large both ways: the tighter side wins", kA4, {4000, 3000}, 96, {36, 224.875, 523, 392.25}},
        {"uneven margins: centred between them", {600, 800, 100, 50, 20, 10}, {96, 96}, 96, {304, 384, 72, 72}},
        {"landscape paper", {842, 595, 36, 36, 36, 36}, {3000, 1000}, 96, {36, 169.166667, 770, 256.666667}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PrintRect r = PlacePictureOnPage(c.page, c.pixels, c.ppi);
        EXPECT_NEAR(r.x, c.expected.x, 1e-3);
        EXPECT_NEAR(r.y, c.expected.y, 1e-3);
        EXPECT_NEAR(r.width, c.expected.width, 1e-3);
        EXPECT_NEAR(r.height, c.expected.height, 1e-3);
        // Never past a margin.
        EXPECT_GE(r.x, c.page.left - 1e-9);
        EXPECT_GE(r.y, c.page.top - 1e-9);
        EXPECT_LE(r.x + r.width, c.page.width - c.page.right + 1e-9);
        EXPECT_LE(r.y + r.height, c.page.height - c.page.bottom + 1e-9);
    }
}

}  // namespace
