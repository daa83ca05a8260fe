// Times the image library for tools/bench.sh, which runs the reference tools on the same files.
//
//   kalidrome-bench make DIR                       the test picture in each format and depth
//   kalidrome-bench photo WxH OUT                  the same kind of picture at another size, as BMP
//   kalidrome-bench time [--threads N] [--repeat N] OP FILE
//       OP: decode | jpeg75 | stretch=WxH | display=WxH | median-cut | popularity | fixed | rotate90 |
//           reverse | invert | memcpy | clipboard-png
//       (display: the viewer's display copy at that size, resampled and made drawable; memcpy: the
//       picture's bytes copied into a buffer of their size, the yardstick of the pixel moves;
//       clipboard-png: the PNG "Copy to clipboard" offers, its size in bytes on stderr)
//       prints the best wall time in ms of the operation alone (FILE is decoded first)
//   kalidrome-bench quantize METHOD FILE OUT       writes FILE at 8 bits (as 24 bits, for comparing)
//   kalidrome-bench error A B                      mean absolute error per channel, 0..255
//   kalidrome-bench memory FILE                    peak memory of one decode vs its pixel bytes
//   kalidrome-bench menu-tree ROOT                 a root folder of 50 collections x 200 shortcuts
//   kalidrome-bench menu [--repeat N] ROOT         best wall time in ms of the Services menu's listing
//   kalidrome-bench thumbnails [--repeat N] PIXELS DIR CACHE
//       best wall time in ms of the thumbnails of every picture of DIR made by the grid's workers
//       (on every core) into the empty cache CACHE (emptied before each run)
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "collections/CollectionStore.h"
#include "collections/FolderMenu.h"
#include "document/FolderPictures.h"
#include "picobject/Depth.h"
#include "picobject/ImageFile.h"
#include "picobject/Resample.h"
#include "picobject/Transform.h"
#include "thumbnails/ThumbnailWorkers.h"
#include "view/PictureBitmap.h"
#include "picobject/PngWriter.h"

using namespace picobject;

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "kalidrome-bench: %s\n", message.c_str());
    return 1;
}

// Smooth random hills: value noise on a lattice of `cell` pixels, 0..1.
double ValueNoise(double x, double y, std::uint32_t seed) {
    auto lattice = [seed](std::int64_t i, std::int64_t j) {
        std::uint32_t v = static_cast<std::uint32_t>(i) * 374761393u + static_cast<std::uint32_t>(j) * 668265263u +
                          seed * 2246822519u;
        v = (v ^ (v >> 13)) * 1274126177u;
        return ((v ^ (v >> 16)) & 0xFFFF) / 65535.0;
    };
    const double fi = std::floor(x), fj = std::floor(y);
    const auto i = static_cast<std::int64_t>(fi), j = static_cast<std::int64_t>(fj);
    auto smooth = [](double t) { return t * t * (3 - 2 * t); };
    const double u = smooth(x - fi), v = smooth(y - fj);
    const double top = lattice(i, j) + u * (lattice(i + 1, j) - lattice(i, j));
    const double bottom = lattice(i, j + 1) + u * (lattice(i + 1, j + 1) - lattice(i, j + 1));
    return top + v * (bottom - top);
}

// A photo-like picture, the same on every run: broad colour washes, detail at five scales,
// hard-edged shapes and sensor-like grain.
Image MakePhoto(int width, int height) {
    Image image;
    image.Allocate(width, height, 24);
    struct Disc {
        double x, y, r;
        int dr, dg, db;
    };
    std::vector<Disc> discs;
    std::uint32_t seed = 2024;
    auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
    for (int i = 0; i < 40; ++i)
        discs.push_back({next() % width * 1.0, next() % height * 1.0, 40.0 + next() % 400,
                         static_cast<int>(next() % 120) - 60, static_cast<int>(next() % 120) - 60,
                         static_cast<int>(next() % 120) - 60});
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = image.row(y);
        for (int x = 0; x < width; ++x) {
            double detail = 0, amplitude = 60;
            for (int octave = 0; octave < 5; ++octave, amplitude *= 0.5) {
                const double cell = 320.0 / (1 << octave);
                detail += amplitude * (ValueNoise(x / cell, y / cell, static_cast<std::uint32_t>(octave)) - 0.5);
            }
            const double hue = ValueNoise(x / 900.0, y / 900.0, 99);
            double r = 60 + 140 * hue + detail, g = 90 + 90 * std::sin(x / 700.0 + y / 1100.0) + detail,
                   b = 170 - 120 * hue + 0.7 * detail;
            for (const Disc& d : discs)
                if ((x - d.x) * (x - d.x) + (y - d.y) * (y - d.y) < d.r * d.r) r += d.dr, g += d.dg, b += d.db;
            const int grain = static_cast<int>(next() % 17) - 8;
            row[3 * x] = static_cast<std::uint8_t>(std::clamp(b + grain, 0.0, 255.0));
            row[3 * x + 1] = static_cast<std::uint8_t>(std::clamp(g + grain, 0.0, 255.0));
            row[3 * x + 2] = static_cast<std::uint8_t>(std::clamp(r + grain, 0.0, 255.0));
        }
    }
    return image;
}

int Make(const std::string& dir) {
    const Image photo = MakePhoto(4000, 3000);
    struct Variant {
        const char* name;
        int bits;
    };
    const Variant variants[] = {{"photo-24.bmp", 24}, {"photo-32.bmp", 32}, {"photo-8.bmp", 8},
                                {"photo-24.tga", 24}, {"photo-32.tga", 32}, {"photo-24.pcx", 24},
                                {"photo-8.pcx", 8},   {"photo-8.gif", 8},   {"photo-24.jpg", 24},
                                {"photo-24.tif", 24}};
    Image eight = photo;
    ChangeDepth(eight, 8, PaletteMethod::MedianCut);
    for (const Variant& v : variants) {
        Image image = v.bits == 8 ? eight : photo;
        if (v.bits == 32) ChangeDepth(image, 32, PaletteMethod::MedianCut);
        if (!SaveImageFile(dir + "/" + v.name, image, EncodeOptions{90, PaletteMethod::MedianCut}))
            return Fail(std::string("cannot write ") + v.name);
    }
    return 0;
}

int Photo(const std::string& size, const std::string& out) {
    int w = 0, h = 0;
    if (std::sscanf(size.c_str(), "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) return Fail("not a size: " + size);
    return SaveImageFile(out, MakePhoto(w, h), EncodeOptions{}) ? 0 : Fail("cannot write " + out);
}

std::optional<Image> LoadOrSay(const std::string& path) {
    std::optional<Image> image = LoadImageFile(path);
    if (!image) Fail("cannot read " + path);
    return image;
}

double BestMs(int repeat, const std::function<void()>& prepare, const std::function<void()>& run) {
    double best = 1e300;
    for (int i = 0; i < repeat; ++i) {
        prepare();
        const auto start = std::chrono::steady_clock::now();
        run();
        best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

int Time(int argc, char** argv) {
    unsigned threads = 1;
    int repeat = 5, i = 2;
    for (; i + 1 < argc && std::strncmp(argv[i], "--", 2) == 0; i += 2) {
        if (std::strcmp(argv[i], "--threads") == 0) threads = static_cast<unsigned>(std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--repeat") == 0) repeat = std::max(1, std::atoi(argv[i + 1]));
        else return Fail(std::string("unknown option ") + argv[i]);
    }
    if (i + 2 != argc) return Fail("usage: time [--threads N] [--repeat N] OP FILE");
    const std::string op = argv[i], path = argv[i + 1];
    const std::optional<Image> source = LoadOrSay(path);
    if (!source) return 1;
    Image work;
    auto copy = [&] { work = *source; };
    double ms = 0;
    int w = 0, h = 0;
    if (op == "decode") {
        ms = BestMs(repeat, [] {}, [&] { work = *LoadImageFile(path); });
    } else if (op == "jpeg75") {
        const std::string out = path + ".bench.jpg";
        ms = BestMs(repeat, [] {}, [&] { SaveImageFile(out, *source, EncodeOptions{75, PaletteMethod::MedianCut}); });
        std::remove(out.c_str());
    } else if (std::sscanf(op.c_str(), "stretch=%dx%d", &w, &h) == 2) {
        ms = BestMs(repeat, copy, [&] { Stretch(work, w, h, threads); });
    } else if (std::sscanf(op.c_str(), "display=%dx%d", &w, &h) == 2) {
        // As the view makes its fitted copy: resampled, then converted for display.
        ms = BestMs(repeat, [] {}, [&] { view::PictureToWxImage(Stretched(*source, w, h)); });
    } else if (op == "median-cut" || op == "popularity" || op == "fixed") {
        const PaletteMethod m = op == "popularity" ? PaletteMethod::Popularity
                                : op == "fixed"    ? PaletteMethod::Fixed
                                                   : PaletteMethod::MedianCut;
        ms = BestMs(repeat, copy, [&] { ChangeDepth(work, 8, m); });
    } else if (op == "rotate90") {
        ms = BestMs(repeat, copy, [&] { Rotate(work, 90); });
    } else if (op == "reverse") {
        ms = BestMs(repeat, copy, [&] { Reverse(work); });
    } else if (op == "invert") {
        ms = BestMs(repeat, copy, [&] { Invert(work); });
    } else if (op == "clipboard-png") {
        const std::atomic<bool> stop{false};
        std::size_t bytes = 0;
        ms = BestMs(repeat, [] {}, [&] { bytes = picobject::EncodePng(*source, threads, stop).size(); });
        if (bytes == 0) return Fail("no PNG made of " + path);
        std::fprintf(stderr, "%zu\n", bytes);
    } else if (op == "memcpy") {
        std::vector<std::uint8_t> target(source->pixels.size());
        ms = BestMs(repeat, [] {}, [&] { std::memcpy(target.data(), source->pixels.data(), target.size()); });
    } else {
        return Fail("unknown operation " + op);
    }
    std::printf("%.2f\n", ms);
    return 0;
}

int Quantize(const std::string& method, const std::string& in, const std::string& out) {
    std::optional<Image> image = LoadOrSay(in);
    if (!image) return 1;
    ChangeDepth(*image, 8, method == "popularity" ? PaletteMethod::Popularity
                           : method == "fixed"    ? PaletteMethod::Fixed
                                                  : PaletteMethod::MedianCut);
    ChangeDepth(*image, 24, PaletteMethod::MedianCut);
    return SaveImageFile(out, *image, EncodeOptions{}) ? 0 : Fail("cannot write " + out);
}

int Error(const std::string& a, const std::string& b) {
    std::optional<Image> x = LoadOrSay(a), y = LoadOrSay(b);
    if (!x || !y) return 1;
    if (x->width != y->width || x->height != y->height) return Fail("the pictures differ in size");
    ChangeDepth(*x, 24, PaletteMethod::MedianCut);
    ChangeDepth(*y, 24, PaletteMethod::MedianCut);
    double sum = 0;
    for (int row = 0; row < x->height; ++row) {
        const std::uint8_t *p = x->row(row), *q = y->row(row);
        for (int i = 0; i < x->width * 3; ++i) sum += std::abs(p[i] - q[i]);
    }
    std::printf("%.3f\n", sum / (3.0 * x->width * x->height));
    return 0;
}

int Memory(const std::string& path) {
    std::optional<Image> image = LoadOrSay(path);
    if (!image) return 1;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%.1f %.1f\n", usage.ru_maxrss / 1024.0, image->pixels.size() / (1024.0 * 1024.0));
    return 0;
}

// The folders of the standard layout, 50 collections of 200 shortcuts and a short scan history.
int MenuTree(const std::string& root) {
    const collections::StoreFolders folders = collections::StoreFoldersUnder(root);
    std::error_code error;
    std::filesystem::create_directories(folders.history, error);
    for (int c = 0; c < 50; ++c) {
        const std::string collection = folders.collections + "/Collection " + std::to_string(c);
        std::filesystem::create_directories(collection, error);
        for (int i = 0; i < 200; ++i) {
            const std::string image = root + "/../pictures/" + std::to_string(c) + "/photo " + std::to_string(i) + ".jpg";
            if (!collections::AddToCollection(collection, image)) return Fail("cannot write into " + collection);
        }
    }
    for (int i = 0; i < 20; ++i) collections::AddToScanHistory(folders.history, root + "/../scanned/" + std::to_string(i));
    return 0;
}

int Menu(int argc, char** argv) {
    int repeat = 5, i = 2;
    if (i + 1 < argc && std::strcmp(argv[i], "--repeat") == 0) {
        repeat = std::max(1, std::atoi(argv[i + 1]));
        i += 2;
    }
    if (i + 1 != argc) return Fail("usage: menu [--repeat N] ROOT");
    const collections::StoreFolders folders = collections::StoreFoldersUnder(argv[i]);
    std::size_t images = 0;
    const double ms = BestMs(repeat, [] {}, [&] { images = collections::BuildFolderMenu(folders).imagePaths.size(); });
    if (images == 0) return Fail("nothing listed under " + folders.root);
    std::printf("%.2f\n", ms);
    return 0;
}

int Thumbnails(int argc, char** argv) {
    int repeat = 3, i = 2;
    if (i + 1 < argc && std::strcmp(argv[i], "--repeat") == 0) {
        repeat = std::max(1, std::atoi(argv[i + 1]));
        i += 2;
    }
    if (i + 3 != argc) return Fail("usage: thumbnails [--repeat N] PIXELS DIR CACHE");
    const int pixels = std::atoi(argv[i]);
    const std::string cacheHome = argv[i + 2];
    const std::vector<std::string> pictures = document::FolderPictures(argv[i + 1]);
    if (pictures.empty()) return Fail(std::string("no pictures in ") + argv[i + 1]);
    const thumbnails::ThumbnailCache cache(platform::ThumbnailSizeFor(pixels), cacheHome);
    std::size_t made = 0, failed = 0;
    const double ms = BestMs(
        repeat,
        [&] {
            std::filesystem::remove_all(cacheHome);
            made = failed = 0;
        },
        [&] {
            std::mutex mutex;
            std::condition_variable done;
            thumbnails::ThumbnailWorkers workers(cache, [&](const std::string&, thumbnails::Thumbnail thumbnail) {
                std::lock_guard lock(mutex);
                ++(thumbnail.from == thumbnails::Thumbnail::From::Made ? made : failed);
                done.notify_one();
            });
            workers.Want(pictures);
            std::unique_lock lock(mutex);
            done.wait(lock, [&] { return made + failed == pictures.size(); });
        });
    if (failed != 0) return Fail(std::to_string(failed) + " thumbnails could not be made");
    std::printf("%.1f\n", ms);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "make" && argc == 3) return Make(argv[2]);
    if (command == "photo" && argc == 4) return Photo(argv[2], argv[3]);
    if (command == "time") return Time(argc, argv);
    if (command == "quantize" && argc == 5) return Quantize(argv[2], argv[3], argv[4]);
    if (command == "error" && argc == 4) return Error(argv[2], argv[3]);
    if (command == "memory" && argc == 3) return Memory(argv[2]);
    if (command == "menu-tree" && argc == 3) return MenuTree(argv[2]);
    if (command == "menu") return Menu(argc, argv);
    if (command == "thumbnails") return Thumbnails(argc, argv);
    std::fprintf(stderr, "usage: kalidrome-bench make DIR | photo WxH OUT | time [--threads N] [--repeat N] OP FILE |"
                         " quantize METHOD IN OUT | error A B | memory FILE\n");
    return 2;
}
