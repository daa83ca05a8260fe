#include "resources/DocumentIcons.h"

#include <wx/image.h>
#include <wx/mstream.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace res {
namespace {

constexpr int kSize = 48;

struct Rgb {
    unsigned char r, g, b;
};

struct IconLook {
    const char* label;
    Rgb band;
};

// By icon index - 1.
constexpr std::array<IconLook, 12> kLooks = {{
    {"BMP", {0x2f, 0x5f, 0xc8}},
    {"GIF", {0x2e, 0x9a, 0x3c}},
    {"JPG", {0xe0, 0x7b, 0x12}},
    {"TIF", {0x7a, 0x3d, 0xb8}},
    {"PCX", {0x17, 0x8f, 0x8f}},
    {"TGA", {0xc8, 0x2a, 0x2a}},
    {"PNG", {0xc8, 0x3c, 0x78}},
    {"WEBP", {0x5a, 0x6e, 0x28}},
    {"AVIF", {0x28, 0x5a, 0x96}},
    {"HEIC", {0x96, 0x5a, 0x1e}},
    {"JXL", {0x3c, 0x46, 0xb4}},
    {"SVG", {0xd2, 0x8c, 0x14}},
}};

// Letters of the labels, 5 wide and 7 high, one string per row.
struct Glyph {
    char letter;
    std::array<std::string_view, 7> rows;
};
constexpr std::array<Glyph, 18> kGlyphs = {{
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".####", "#....", "#....", "#....", "#....", "#....", ".####"}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".####", "#....", "#....", "#.###", "#...#", "#...#", ".###."}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "##..#", "#.#.#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
}};

class Canvas {
public:
    Canvas() : m_image(kSize, kSize) {
        m_image.InitAlpha();
        std::memset(m_image.GetAlpha(), 0, kSize * kSize);
    }
    void Fill(int x0, int y0, int x1, int y1, Rgb c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) Set(x, y, c);
    }
    void Set(int x, int y, Rgb c) {
        if (x < 0 || y < 0 || x >= kSize || y >= kSize) return;
        m_image.SetRGB(x, y, c.r, c.g, c.b);
        m_image.SetAlpha(x, y, 255);
    }
    wxImage& Image() { return m_image; }

private:
    wxImage m_image;
};

// A sheet of paper with a folded corner, the type's colour band and its name on the band.
wxImage Draw(const IconLook& look) {
    constexpr Rgb kOutline{0x50, 0x50, 0x50}, kPaper{0xfa, 0xfa, 0xfa}, kFold{0xd0, 0xd0, 0xd0},
        kWhite{0xff, 0xff, 0xff};
    constexpr int left = 7, right = 41, top = 2, bottom = 46, fold = 10;
    Canvas canvas;
    canvas.Fill(left, top, right, bottom, kOutline);
    canvas.Fill(left + 1, top + 1, right - 1, bottom - 1, kPaper);
    // The folded corner: cut the square away, draw the fold's triangle.
    for (int y = 0; y < fold; ++y)
        for (int x = right - fold + y; x < right; ++x) {
            canvas.Set(x, top + y, {0, 0, 0});
            canvas.Image().SetAlpha(x, top + y, 0);
        }
    for (int y = 0; y < fold; ++y) {
        for (int x = right - fold; x <= right - fold + y; ++x) canvas.Set(x, top + y, kFold);
        canvas.Set(right - fold + y, top + y, kOutline);
        canvas.Set(right - fold, top + y, kOutline);
    }
    canvas.Fill(right - fold, top + fold, right, top + fold + 1, kOutline);
    // Lines of "text" on the sheet.
    for (int y = 14; y < 26; y += 4) canvas.Fill(left + 5, y, right - 5, y + 1, kFold);

    constexpr int bandTop = 28, bandBottom = 44, scale = 2;
    canvas.Fill(2, bandTop, kSize - 2, bandBottom, look.band);
    const int letters = static_cast<int>(std::strlen(look.label));
    const int labelWidth = letters * 5 * scale + (letters - 1) * 2;
    int x = (kSize - labelWidth) / 2;
    for (const char* c = look.label; *c; ++c, x += 5 * scale + 2) {
        for (const Glyph& glyph : kGlyphs) {
            if (glyph.letter != *c) continue;
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (glyph.rows[row][col] == '#')
                        canvas.Fill(x + col * scale, bandTop + 1 + row * scale, x + (col + 1) * scale,
                                    bandTop + 1 + (row + 1) * scale, kWhite);
        }
    }
    return canvas.Image();
}

// The program's own: a framed picture of a sunny hill.
wxImage DrawApplication() {
    constexpr Rgb kFrame{0x50, 0x50, 0x50}, kSky{0x6c, 0xb4, 0xf0}, kHill{0x3c, 0x9a, 0x3c}, kSun{0xf8, 0xd0, 0x30};
    Canvas canvas;
    canvas.Fill(3, 7, 45, 41, kFrame);
    canvas.Fill(5, 9, 43, 39, kSky);
    for (int x = 5; x < 43; ++x) {
        const int d = x - 18;
        canvas.Fill(x, std::max(9, 26 + d * d / 40), x + 1, 39, kHill);
    }
    for (int y = -5; y <= 5; ++y)
        for (int x = -5; x <= 5; ++x)
            if (x * x + y * y <= 25) canvas.Set(34 + x, 17 + y, kSun);
    return canvas.Image();
}

}  // namespace

std::vector<std::uint8_t> DocumentIconPng(int iconIndex) {
    if (iconIndex < 0 || iconIndex > static_cast<int>(kLooks.size())) return {};
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxMemoryOutputStream out;
    const wxImage image = iconIndex == 0 ? DrawApplication() : Draw(kLooks[iconIndex - 1]);
    if (!image.SaveFile(out, wxBITMAP_TYPE_PNG)) return {};
    std::vector<std::uint8_t> png(out.GetSize());
    out.CopyTo(png.data(), png.size());
    return png;
}

}  // namespace res
