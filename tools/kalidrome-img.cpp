// The image library on the command line: `info` and `convert`.
#include <charconv>
#include <cstdio>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "document/LosslessSave.h"
#include "document/SafeSave.h"
#include "picobject/ImageFile.h"
#include "picobject/PicObject.h"

namespace {

using namespace picobject;

// These are the process's exit statuses. Usage and Fail print to stderr and return theirs, and
// Info, Convert and Run pass the number up unchanged until main returns it, so a script can tell a
// wrong command line (2) from a file that could not be read, changed or written (1).
constexpr int kOk = 0, kFailed = 1, kUsage = 2;

// Returns the status so that a caller can report and leave in one statement. The text is used only
// during the call, which is why callers may pass c_str() of a temporary string.
int Usage(const char* why) {
    std::fprintf(stderr,
                 "kalidrome-img: %s\n"
                 "usage: kalidrome-img info FILE\n"
                 "       kalidrome-img convert IN OUT [--depth 8|16|24|32] [--palette popularity|median-cut|fixed]\n"
                 "                     [--stretch WxH] [--rotate 90|180|270] [--reverse] [--invert] [--quality 0-100]\n"
                 "                     [--allow-reduction] [--trim | --reencode]\n"
                 "       a JPEG written from a JPEG only turned or mirrored is turned without loss (--trim cuts\n"
                 "       the partial blocks off an edge that needs it; --reencode or --quality encodes it again)\n",
                 why);
    return kUsage;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "kalidrome-img: %s\n", message.c_str());
    return kFailed;
}

// Succeeds only when the whole text is one decimal number that fits an int. "90x" stops before the
// x and is refused, as are empty text, a leading space or plus sign, and a number too large. A
// minus sign is accepted, so callers check the range themselves. On failure value may already have
// changed: "90x" leaves 90 in it.
bool ParseInt(std::string_view text, int& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// "a.bmp: BMP: unsupported compression (7)"
std::string Unread(const std::string& path, const ImageError& error) { return path + ": " + Describe(error); }

// "reduced to 1/2: 20000 x 20000 is larger than ..." for a picture read smaller than its file.
std::string ReductionNote(int reduction, const ImageError& error) {
    return "reduced to 1/" + std::to_string(reduction) + ": " + OversizeReason(error.size);
}

// Needs a picture that was read reduced: the load error is dereferenced unchecked, and its size
// supplies the reason.
std::string ReductionNote(PicHandle h) { return ReductionNote(GetReduction(h), *GetLoadError(h)); }

int Info(const std::string& path) {
    auto image = LoadImageFile(path);
    if (!image) return Fail(Unread(path, image.error));
    std::printf("format: %s\nwidth: %d\nheight: %d\nbits per pixel: %d\n", FormatName(image->source), image->width,
                image->height, image->bits);
    // A reduced picture counts as loaded, yet its error still holds the size that was too large.
    if (image->reduction > 1) std::printf("size: %s\n", ReductionNote(image->reduction, image.error).c_str());
    return kOk;
}

// One step of a conversion, checked when the command line is read, applied in order later.
using Step = std::function<bool(PicHandle)>;
using Picture = std::unique_ptr<PicObject, decltype(&DeleteImageObject)>;

// Options are turned into steps first and the picture is loaded afterwards, so a bad value is
// reported before any file is read. Steps run in command-line order, which matters: "--rotate 90
// --stretch 100x50" ends at 100x50, while the reverse order stretches first and then turns the
// result.
int Convert(const std::string& in, const std::string& out, const std::vector<std::string_view>& args) {
    std::vector<std::pair<std::string, Step>> steps;
    bool allowReduction = false, trim = false, reencode = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view option = args[i];
        const bool takesValue = option == "--depth" || option == "--palette" || option == "--stretch" ||
                                option == "--rotate" || option == "--quality";
        if (takesValue && i + 1 >= args.size()) return Usage(("missing value after " + std::string(option)).c_str());
        // Moving i on here keeps the value from being read as the next option: for "--depth 8
        // --invert", i goes from 0 to 1, and the loop then goes on at 2.
        const std::string_view value = takesValue ? args[++i] : std::string_view();
        int n = 0;
        if (option == "--depth") {
            if (!ParseInt(value, n) || (n != 8 && n != 16 && n != 24 && n != 32)) return Usage("--depth takes 8, 16, 24 or 32");
            // The number is captured by value because n ends with this pass of the loop, long
            // before the step runs.
            steps.emplace_back("depth", [n](PicHandle h) { return ChangeImageFormat(h, n) != 0; });
        } else if (option == "--palette") {
            PaletteMethod method;
            if (value == "popularity") method = PaletteMethod::Popularity;
            else if (value == "median-cut") method = PaletteMethod::MedianCut;
            else if (value == "fixed") method = PaletteMethod::Fixed;
            else return Usage("--palette takes popularity, median-cut or fixed");
            steps.emplace_back("palette", [method](PicHandle h) {
                SetPaletteCreationType(h, static_cast<int>(method));
                return true;
            });
        } else if (option == "--stretch") {
            const auto x = value.find('x');
            int w = 0, h = 0;
            // "640x480" splits at index 3 into "640" and "480". The test for a missing x must come
            // first: npos + 1 wraps to 0, so the second part would be the whole text. "640x"
            // leaves an empty second part and "640x480x2" leaves "480x2"; ParseInt refuses both.
            if (x == std::string_view::npos || !ParseInt(value.substr(0, x), w) || !ParseInt(value.substr(x + 1), h) ||
                w <= 0 || h <= 0)
                return Usage("--stretch takes WIDTHxHEIGHT");
            steps.emplace_back("stretch", [w, h](PicHandle p) { return Stretch(p, w, h) != 0; });
        } else if (option == "--rotate") {
            if (!ParseInt(value, n) || (n != 90 && n != 180 && n != 270)) return Usage("--rotate takes 90, 180 or 270");
            steps.emplace_back("rotate", [n](PicHandle h) { return Rotate(h, n) != 0; });
        } else if (option == "--reverse") {
            steps.emplace_back("reverse", [](PicHandle h) { return Reverse(h) != 0; });
        } else if (option == "--invert") {
            steps.emplace_back("invert", [](PicHandle h) { return Invert(h) != 0; });
        } else if (option == "--allow-reduction") {
            allowReduction = true;
        } else if (option == "--trim") {
            trim = true;
        } else if (option == "--reencode") {
            reencode = true;
        } else if (option == "--quality") {
            if (!ParseInt(value, n) || n < 0 || n > 100) return Usage("--quality takes 0 to 100");
            steps.emplace_back("quality", [n](PicHandle h) { SetQuality(h, n); return true; });
            // A quality has an effect only when the picture is encoded, so asking for one rules
            // out the lossless turn below, and with it --trim.
            reencode = true;
        } else {
            return Usage(("unknown option " + std::string(option)).c_str());
        }
    }
    // The extension of OUT alone decides the format, so an unusable name is refused before the
    // picture is loaded.
    if (FormatForPath(out) == Format::None) return Usage(("no image format has the extension of " + out).c_str());
    if (!IsWritten(FormatForPath(out)))
        return Usage((std::string(FormatName(FormatForPath(out))) + " is read here, not written: " + out).c_str());

    Picture picture(InitImageObject(), &DeleteImageObject);
    if (!Load(picture.get(), in.c_str(), nullptr, 0, 0)) return Fail(Unread(in, *GetLoadError(picture.get())));
    // A smaller picture than the file's is written only when asked for.
    if (GetReduction(picture.get()) > 1 && !allowReduction)
        return Fail(in + ": can only be read " + ReductionNote(picture.get()) + " (--allow-reduction writes that)");
    // The first step that fails ends the conversion. OUT has not been touched by then, since
    // writing starts only after the last step.
    for (auto& [name, step] : steps)
        if (!step(picture.get())) return Fail("cannot apply " + name + " to " + in);
    // As the window saves: a new file put in place at the end, so a failure leaves the old one whole.
    std::string error;
    if (trim && reencode) return Usage("--trim turns without loss, --reencode and --quality encode again");
    const bool turnBlocks = FormatForPath(out) == Format::Jpeg && !reencode;
    // An empty plan, whether because OUT is no JPEG, encoding was asked for or the planner found
    // no lossless way, falls through to the ordinary save below.
    if (const auto lossless = turnBlocks ? document::PlanLosslessSave(picture.get()) : std::nullopt) {
        // With blocks of 16 pixels, for example, an edge of 100 holds 6 whole blocks and 4 pixels
        // over. Losing those pixels needs the user's consent through --trim.
        if (!lossless->perfect && !trim)
            return Fail(in + ": its edge is not a whole number of JPEG blocks, so it cannot be turned without loss "
                             "(--trim cuts the partial blocks off, --reencode encodes it again)");
        if (!document::SaveLossless(*lossless, trim, out, error)) return Fail("cannot write " + out + ": " + error);
        return kOk;
    }
    if (!document::SavePictureSafely(picture.get(), out, error)) return Fail("cannot write " + out + ": " + error);
    return kOk;
}

int Run(int argc, char** argv) {
    if (argc < 2) return Usage("no command");
    const std::string_view command = argv[1];
    if (command == "info") {
        if (argc != 3) return Usage("info takes one file");
        return Info(argv[2]);
    }
    if (command == "convert") {
        if (argc < 4) return Usage("convert takes IN and OUT");
        // With no options argc is 4, both pointers are equal and the list is empty. The views
        // point into argv, which outlives the conversion.
        return Convert(argv[2], argv[3], std::vector<std::string_view>(argv + 4, argv + argc));
    }
    return Usage(("unknown command " + std::string(command)).c_str());
}

}  // namespace

// Running out of memory in either command ends with a message and status 1 instead of an abort;
// unwinding has released the picture by then.
int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        return Fail("out of memory");
    }
}
