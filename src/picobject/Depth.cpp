#include "picobject/Depth.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cmath>
#include <cstdint>
#include <vector>

#include "picobject/PictureParts.h"

namespace picobject {
namespace {

// One pixel as B, G, R, A in memory order, packed little-endian: 0xAARRGGBB.
using Pixel = std::uint32_t;

constexpr std::uint8_t Blue(Pixel p) { return p & 0xFF; }
constexpr std::uint8_t Green(Pixel p) { return (p >> 8) & 0xFF; }
constexpr std::uint8_t Red(Pixel p) { return (p >> 16) & 0xFF; }
constexpr Pixel Pack(int r, int g, int b, int a = 255) {
    return static_cast<Pixel>(b | (g << 8) | (r << 16) | (static_cast<unsigned>(a) << 24));
}

constexpr std::array<std::uint8_t, 32> kExpand5 = [] {
    std::array<std::uint8_t, 32> t{};
    for (unsigned v = 0; v < 32; ++v) t[v] = Widen5(v);
    return t;
}();

constexpr std::array<std::uint8_t, 256> kReduce5 = [] {
    std::array<std::uint8_t, 256> t{};
    for (int v = 0; v < 256; ++v) t[v] = static_cast<std::uint8_t>((v * 31 + 127) / 255);
    return t;
}();

// Reads rows of any depth as packed pixels.
class RowReader {
public:
    explicit RowReader(const Image& image) : image_(image) {
        palette_.fill(Pack(0, 0, 0));
        const std::size_t n = std::min<std::size_t>(image.palette.size(), 256);
        for (std::size_t i = 0; i < n; ++i) palette_[i] = Pack(image.palette[i].r, image.palette[i].g, image.palette[i].b);
    }

    void Read(int y, Pixel* out) const {
        const std::uint8_t* p = image_.row(y);
        const int w = image_.width;
        switch (image_.bits) {
            case 1:
            case 4:
                for (int x = 0; x < w; ++x) out[x] = palette_[GetPackedIndex(p, x, image_.bits)];
                break;
            case 8:
                for (int x = 0; x < w; ++x) out[x] = palette_[p[x]];
                break;
            case 16:
                for (int x = 0; x < w; ++x) {
                    const int v = p[2 * x] | (p[2 * x + 1] << 8);
                    out[x] = Pack(kExpand5[(v >> 10) & 31], kExpand5[(v >> 5) & 31], kExpand5[v & 31]);
                }
                break;
            case 24:
                for (int x = 0; x < w; ++x) out[x] = Pack(p[3 * x + 2], p[3 * x + 1], p[3 * x]);
                break;
            case 32:
                for (int x = 0; x < w; ++x)
                    out[x] = static_cast<Pixel>(p[4 * x] | (p[4 * x + 1] << 8) | (p[4 * x + 2] << 16)) |
                             (static_cast<Pixel>(p[4 * x + 3]) << 24);
                break;
        }
    }

private:
    const Image& image_;
    std::array<Pixel, 256> palette_;
};

void WriteRow(const Pixel* in, int width, int bits, std::uint8_t* out) {
    for (int x = 0; x < width; ++x) {
        const Pixel c = in[x];
        switch (bits) {
            case 16: {
                const int v = (kReduce5[Red(c)] << 10) | (kReduce5[Green(c)] << 5) | kReduce5[Blue(c)];
                out[2 * x] = static_cast<std::uint8_t>(v);
                out[2 * x + 1] = static_cast<std::uint8_t>(v >> 8);
                break;
            }
            case 24:
                out[3 * x] = Blue(c), out[3 * x + 1] = Green(c), out[3 * x + 2] = Red(c);
                break;
            case 32:
                out[4 * x] = Blue(c), out[4 * x + 1] = Green(c), out[4 * x + 2] = Red(c);
                out[4 * x + 3] = static_cast<std::uint8_t>(c >> 24);
                break;
        }
    }
}

// Picture as full-colour rows, one at a time.
template <class Fn>
void ForEachRow(const Image& image, Fn&& fn) {
    const RowReader reader(image);
    std::vector<Pixel> line(static_cast<std::size_t>(image.width));
    for (int y = 0; y < image.height; ++y) {
        reader.Read(y, line.data());
        fn(y, line.data());
    }
}

// A picture with few colours goes to 8 bits exactly: indexes into the table of its own colours.
// Gives up (false) at the 257th distinct colour.
bool IndexDistinctColours(const Image& image, Image& out) {
    constexpr std::size_t kSlots = 1024;  // a power of two well above 256: short probe chains
    std::array<std::uint32_t, kSlots> keys{};
    std::array<std::uint8_t, kSlots> indexes{};
    std::vector<Rgb> palette;
    bool fits = true;
    const RowReader reader(image);
    std::vector<Pixel> line(static_cast<std::size_t>(image.width));
    for (int y = 0; y < image.height && fits; ++y) {
        reader.Read(y, line.data());
        std::uint8_t* dst = out.row(y);
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t key = (line[x] & 0xFFFFFF) | 0x1000000;  // never 0: 0 marks a free slot
            std::size_t slot = ((key * 2654435761u) >> 22) & (kSlots - 1);
            while (keys[slot] != 0 && keys[slot] != key) slot = (slot + 1) & (kSlots - 1);
            if (keys[slot] == 0) {
                if (palette.size() == 256) {
                    fits = false;
                    break;
                }
                keys[slot] = key;
                indexes[slot] = static_cast<std::uint8_t>(palette.size());
                palette.push_back({Red(line[x]), Green(line[x]), Blue(line[x])});
            }
            dst[x] = indexes[slot];
        }
    }
    if (fits) out.palette = std::move(palette);
    return fits;
}

// Colour histogram at `bits` per channel; each cell keeps the sums of the exact colours in it,
// so that palette colours are true means, not cell centres.
struct Cell {
    std::uint32_t count = 0;
    std::uint64_t r = 0, g = 0, b = 0;
};

std::vector<Cell> Histogram(const Image& image, int bits) {
    std::vector<Cell> cells(std::size_t{1} << (3 * bits));
    const int drop = 8 - bits;
    ForEachRow(image, [&](int, const Pixel* line) {
        for (int x = 0; x < image.width; ++x) {
            const Pixel c = line[x];
            Cell& cell = cells[((Red(c) >> drop) << (2 * bits)) | ((Green(c) >> drop) << bits) | (Blue(c) >> drop)];
            ++cell.count;
            cell.r += Red(c);
            cell.g += Green(c);
            cell.b += Blue(c);
        }
    });
    return cells;
}

// A non-empty histogram cell reduced to its mean colour and weight.
struct Entry {
    std::array<double, 3> mean;  // r, g, b
    double count;
};

std::vector<Entry> Entries(const std::vector<Cell>& cells) {
    std::vector<Entry> entries;
    for (const Cell& c : cells) {
        if (c.count == 0) continue;
        const double n = c.count;
        entries.push_back({{c.r / n, c.g / n, c.b / n}, n});
    }
    return entries;
}

Rgb RoundedRgb(const std::array<double, 3>& v) {
    auto ch = [](double x) { return static_cast<std::uint8_t>(std::clamp(x + 0.5, 0.0, 255.0)); };
    return {ch(v[0]), ch(v[1]), ch(v[2])};
}

// The most frequent colours at 5 bits per channel: coarse cells, so that one common colour
// does not take many entries with its near copies.
std::vector<Rgb> PopularityPalette(const Image& image) {
    std::vector<Entry> entries = Entries(Histogram(image, 5));
    const std::size_t n = std::min<std::size_t>(entries.size(), 256);
    std::partial_sort(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(n), entries.end(),
                      [](const Entry& a, const Entry& b) { return a.count > b.count; });
    std::vector<Rgb> palette;
    for (std::size_t i = 0; i < n; ++i) palette.push_back(RoundedRgb(entries[i].mean));
    return palette;
}

// Heckbert's median cut: the box with the largest squared error is cut across its widest
// channel where half of its pixels lie on each side, until there are 256 boxes.
struct Box {
    std::size_t begin, end;  // range of entries
    std::array<double, 3> mean;
    double error;            // sum of count * squared distance to the mean
    int axis;                // channel of the largest spread
};

Box MakeBox(const std::vector<Entry>& entries, std::size_t begin, std::size_t end) {
    Box box{begin, end, {0, 0, 0}, 0, 0};
    double total = 0;
    std::array<double, 3> sq{0, 0, 0};
    for (std::size_t i = begin; i < end; ++i) {
        total += entries[i].count;
        for (int c = 0; c < 3; ++c) {
            box.mean[c] += entries[i].count * entries[i].mean[c];
            sq[c] += entries[i].count * entries[i].mean[c] * entries[i].mean[c];
        }
    }
    std::array<double, 3> spread{};
    for (int c = 0; c < 3; ++c) {
        box.mean[c] /= total;
        spread[c] = std::max(0.0, sq[c] - total * box.mean[c] * box.mean[c]);
        box.error += spread[c];
    }
    box.axis = static_cast<int>(std::max_element(spread.begin(), spread.end()) - spread.begin());
    return box;
}

std::vector<Rgb> MedianCutPalette(const Image& image) {
    // 6 bits per channel: a picture of few shades still has enough cells for 256 boxes.
    std::vector<Entry> entries = Entries(Histogram(image, 6));
    std::vector<Box> boxes{MakeBox(entries, 0, entries.size())};
    while (boxes.size() < 256) {
        auto it = std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
            const bool aSplits = a.end - a.begin > 1, bSplits = b.end - b.begin > 1;
            return aSplits != bSplits ? bSplits : a.error < b.error;
        });
        if (it->end - it->begin < 2) break;
        const Box box = *it;
        const auto first = entries.begin() + static_cast<std::ptrdiff_t>(box.begin);
        const auto last = entries.begin() + static_cast<std::ptrdiff_t>(box.end);
        std::sort(first, last, [axis = box.axis](const Entry& a, const Entry& b) { return a.mean[axis] < b.mean[axis]; });
        double half = 0;
        for (auto e = first; e != last; ++e) half += e->count;
        half /= 2;
        std::size_t cut = box.begin;
        for (double below = 0; cut < box.end - 1 && below + entries[cut].count <= half; ++cut) below += entries[cut].count;
        cut = std::clamp(cut, box.begin + 1, box.end - 1);
        *it = MakeBox(entries, box.begin, cut);
        boxes.push_back(MakeBox(entries, cut, box.end));
    }
    std::vector<Rgb> palette;
    for (const Box& b : boxes) palette.push_back(RoundedRgb(b.mean));
    return palette;
}

// 6 x 7 x 6 levels (the eye tells greens apart best) and four greys between black and white.
std::vector<Rgb> FixedPalette() {
    std::vector<Rgb> palette;
    auto level = [](int i, int n) { return static_cast<std::uint8_t>((i * 255 + (n - 1) / 2) / (n - 1)); };
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 7; ++g)
            for (int b = 0; b < 6; ++b) palette.push_back({level(r, 6), level(g, 7), level(b, 6)});
    for (int grey : {51, 102, 153, 204}) {
        const auto v = static_cast<std::uint8_t>(grey);
        palette.push_back({v, v, v});
    }
    return palette;
}

// Exact nearest palette colour (squared RGB distance) of each pixel, fast: the colour cube is cut
// into cells of 4 x 4 x 4 and each cell, on first use, learns which palette colours can be
// nearest to any point in it. Most cells have one, the rest keep a short list to search.
class NearestColour {
public:
    explicit NearestColour(const std::vector<Rgb>& palette) : palette_(palette), cells_(std::size_t{1} << 18, kUnknown) {}

    std::uint8_t operator()(Pixel c) {
        const std::size_t key = ((Red(c) >> 2) << 12) | ((Green(c) >> 2) << 6) | (Blue(c) >> 2);
        std::int32_t cell = cells_[key];
        if (cell == kUnknown) cell = cells_[key] = Learn(c);
        if (cell < 256) return static_cast<std::uint8_t>(cell);
        const std::uint8_t* candidate = &candidates_[static_cast<std::size_t>(cell - 256)];
        int best = 0, bestDistance = 1 << 30;
        for (int n = candidate[0] + 1, i = 1; i <= n; ++i) {
            const Rgb& p = palette_[candidate[i]];
            const int dr = Red(c) - p.r, dg = Green(c) - p.g, db = Blue(c) - p.b;
            const int d = dr * dr + dg * dg + db * db;
            if (d < bestDistance) bestDistance = d, best = candidate[i];
        }
        return static_cast<std::uint8_t>(best);
    }

private:
    static constexpr std::int32_t kUnknown = -1;

    // A point of the cell is at most the half diagonal r from its centre, so a palette colour
    // farther from the centre than (nearest + 2r) is never the nearest for any point in it.
    std::int32_t Learn(Pixel c) {
        const double r = 1.5 * std::sqrt(3.0);
        const double cr = (Red(c) & 0xFC) + 1.5, cg = (Green(c) & 0xFC) + 1.5, cb = (Blue(c) & 0xFC) + 1.5;
        std::array<double, 256> distance{};
        double nearest = 1e9;
        for (std::size_t i = 0; i < palette_.size(); ++i) {
            const double dr = cr - palette_[i].r, dg = cg - palette_[i].g, db = cb - palette_[i].b;
            distance[i] = std::sqrt(dr * dr + dg * dg + db * db);
            nearest = std::min(nearest, distance[i]);
        }
        std::vector<std::uint8_t> found;
        for (std::size_t i = 0; i < palette_.size(); ++i)
            if (distance[i] <= nearest + 2 * r) found.push_back(static_cast<std::uint8_t>(i));
        if (found.size() == 1) return found[0];
        const auto at = static_cast<std::int32_t>(candidates_.size());
        candidates_.push_back(static_cast<std::uint8_t>(found.size() - 1));
        candidates_.insert(candidates_.end(), found.begin(), found.end());
        return 256 + at;
    }

    const std::vector<Rgb>& palette_;
    std::vector<std::int32_t> cells_;
    std::vector<std::uint8_t> candidates_;  // per list: count - 1, then the palette indexes
};

// Each pixel takes its nearest palette colour, without dithering. Measured on the 4000 x 3000
// picture of `make bench`, mean error per channel against the source (0..255):
//                  nearest   Floyd-Steinberg
//   median cut      5.43        7.23
//   popularity      9.54       14.62
//   fixed          11.63       14.54
// (ImageMagick -colors 256: 7.42 with its dithering, 5.83 without.) Diffusion trades a larger
// error at every pixel for smoother gradients seen from afar; in a viewer that shows pictures at
// their own size the grain shows, so the smaller error wins.
bool ToPalette(Image& image, PaletteMethod method) {
    // Indexes are widened, keeping the palette and its transparent entry; full colour starts afresh.
    Image out;
    if (image.bits <= 8) out = WithoutPixels(image);
    out.source = image.source;
    // New colours are the file's colours still, in its colour space: its profile stays.
    out.iccProfile = image.iccProfile;
    if (!out.Allocate(image.width, image.height, 8)) return false;
    if (image.bits <= 8) {
        for (int y = 0; y < image.height; ++y) {
            const std::uint8_t* s = image.row(y);
            std::uint8_t* d = out.row(y);
            for (int x = 0; x < image.width; ++x)
                d[x] = static_cast<std::uint8_t>(image.bits == 8 ? s[x] : GetPackedIndex(s, x, image.bits));
        }
    } else if (!IndexDistinctColours(image, out)) {
        out.palette = method == PaletteMethod::Popularity  ? PopularityPalette(image)
                      : method == PaletteMethod::MedianCut ? MedianCutPalette(image)
                                                           : FixedPalette();
        NearestColour nearest(out.palette);
        ForEachRow(image, [&](int y, const Pixel* line) {
            std::uint8_t* d = out.row(y);
            for (int x = 0; x < image.width; ++x) d[x] = nearest(line[x]);
        });
    }
    image = std::move(out);
    return true;
}

}  // namespace

bool ChangeDepth(Image& image, int bits, PaletteMethod method) {
    if (image.empty() || (bits != 8 && bits != 16 && bits != 24 && bits != 32)) return false;
    if (bits == image.bits) return true;
    if (bits == 8) return ToPalette(image, method);
    Image out;
    out.source = image.source;
    out.iccProfile = image.iccProfile;
    if (!out.Allocate(image.width, image.height, bits)) return false;
    ForEachRow(image, [&](int y, const Pixel* line) { WriteRow(line, image.width, bits, out.row(y)); });
    image = std::move(out);
    return true;
}

}  // namespace picobject
