// Animated GIF and WebP files made by gifsicle, img2webp and webpmux while the test runs: their
// frames, delays, disposals and loop counts against gifsicle's and webpmux's own reading, and the
// frames composed, pixel by pixel.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include "CodecTestSupport.h"
#include "MadeFixtures.h"
#include "picobject/Animation.h"
#include "picobject/ImageFile.h"

namespace picobject::test {
namespace {

// What a command prints on its standard output.
std::string Output(const std::string& command) {
    std::string text;
    if (FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
        ::pclose(pipe);
    }
    return text;
}

// One-colour frames for the tools to assemble: "<colour>-<w>x<h>.gif" and ".png" in dir.
std::string Swatch(const std::filesystem::path& dir, const std::string& colour, int w, int h, const char* ext) {
    const std::string name = (dir / (colour + "-" + std::to_string(w) + "x" + std::to_string(h) + ext)).string();
    if (!std::filesystem::exists(name)) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        EXPECT_TRUE(Shell("convert -size " + size + " xc:" + colour + " " + name)) << name;
    }
    return name;
}

std::unique_ptr<FrameReader> Open(const std::string& path) {
    auto reader = OpenAnimationFile(path);
    EXPECT_TRUE(reader) << Describe(reader.error);
    return reader ? std::move(*reader) : nullptr;
}

// gifsicle --info, read back as the facts it states.
AnimationFacts GifsicleFacts(const std::string& path) {
    AnimationFacts facts;
    facts.format = Format::Gif;
    std::istringstream lines(Output("gifsicle --info " + path));
    const std::regex image(R"(\+ image #\d+ (\d+)x(\d+)(?: at (\d+),(\d+))?)");
    const std::regex screen(R"(logical screen (\d+)x(\d+))");
    const std::regex disposal(R"(disposal (\w+))"), delay(R"(delay ([\d.]+)s)"), loops(R"(loop count (\d+))");
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, image)) {
            FrameFacts f;
            f.width = std::stoi(m[1]);
            f.height = std::stoi(m[2]);
            if (m[3].matched) f.x = std::stoi(m[3]), f.y = std::stoi(m[4]);
            facts.frames.push_back(f);
            continue;
        }
        if (std::regex_search(line, m, screen)) facts.width = std::stoi(m[1]), facts.height = std::stoi(m[2]);
        if (std::regex_search(line, m, loops)) facts.plays = std::stoi(m[1]) + 1;
        if (line.find("loop forever") != std::string::npos) facts.plays = 0;
        if (facts.frames.empty()) continue;
        if (std::regex_search(line, m, disposal))
            facts.frames.back().disposal = m[1] == "background" ? Disposal::Background
                                           : m[1] == "previous" ? Disposal::Previous
                                                                : Disposal::Keep;
        if (std::regex_search(line, m, delay)) facts.frames.back().delayMs = static_cast<int>(std::stod(m[1]) * 1000 + 0.5);
    }
    return facts;
}

// webpmux -info, read back as the facts it states.
AnimationFacts WebpmuxFacts(const std::string& path) {
    AnimationFacts facts;
    facts.format = Format::Webp;
    std::istringstream lines(Output("webpmux -info " + path));
    const std::regex canvas(R"(Canvas size: (\d+) x (\d+))"), loops(R"(Loop Count : (\d+))");
    const std::regex frame(R"(^\s*\d+:\s+(\d+)\s+(\d+)\s+\w+\s+(\d+)\s+(\d+)\s+(\d+)\s+(\w+))");
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, canvas)) facts.width = std::stoi(m[1]), facts.height = std::stoi(m[2]);
        if (std::regex_search(line, m, loops)) facts.plays = std::stoi(m[1]);
        if (std::regex_search(line, m, frame))
            facts.frames.push_back({std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[5]),
                                    m[6] == "background" ? Disposal::Background : Disposal::Keep});
    }
    return facts;
}

void ExpectSameFacts(const AnimationFacts& ours, const AnimationFacts& theirs) {
    EXPECT_EQ(ours.format, theirs.format);
    EXPECT_EQ(ours.width, theirs.width);
    EXPECT_EQ(ours.height, theirs.height);
    EXPECT_EQ(ours.plays, theirs.plays);
    ASSERT_EQ(ours.frames.size(), theirs.frames.size());
    for (std::size_t i = 0; i < ours.frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const FrameFacts &a = ours.frames[i], &b = theirs.frames[i];
        EXPECT_EQ(a.x, b.x);
        EXPECT_EQ(a.y, b.y);
        EXPECT_EQ(a.width, b.width);
        EXPECT_EQ(a.height, b.height);
        EXPECT_EQ(a.delayMs, b.delayMs);
        EXPECT_EQ(a.disposal, b.disposal);
    }
}

// A frame's pixels as letters: R, G (lime), B, W, or . where the canvas is clear.
std::string Letters(const Image& frame) {
    std::string text;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const auto c = Rgba8(frame, x, y);
            if (c[3] == 0) {
                text += '.';
                continue;
            }
            const std::array<int, 3> rgb{c[0], c[1], c[2]};
            text += rgb == std::array{255, 0, 0}     ? 'R'
                    : rgb == std::array{0, 255, 0}   ? 'G'
                    : rgb == std::array{0, 0, 255}   ? 'B'
                    : rgb == std::array{255, 255, 255} ? 'W'
                                                       : '?';
        }
    return text;
}

// The reader's facts are the tool's, the still decoder counts as many frames, and twice through
// the frames compose as `frames` says: after the last, the first comes again on a clear canvas.
void ExpectAnimation(const std::string& path, const AnimationFacts& theirs, const std::vector<std::string>& frames) {
    const auto reader = Open(path);
    ASSERT_TRUE(reader);
    ExpectSameFacts(reader->Facts(), theirs);
    auto still = LoadImageFile(path);
    ASSERT_TRUE(still);
    EXPECT_EQ(still->frameCount, static_cast<int>(frames.size()));
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < frames.size(); ++i) {
            Image frame;
            ASSERT_TRUE(reader->Next(frame).ok()) << "frame " << i;
            EXPECT_EQ(frame.bits, 32);
            EXPECT_EQ(Letters(frame), frames[i]) << "frame " << i << ", pass " << pass;
        }
}

struct GifCase {
    const char* name;
    const char* options;  // gifsicle's, with {R4} for a red 4x1 frame, {B2} blue 2x1, {G1} lime 1x1, {BW} blue-white 2x1
    std::vector<std::string> frames;  // each frame composed, as Letters
};

// Colour swatches named in a case's options, made and put in its place.
std::string Expand(std::string options, const std::filesystem::path& dir) {
    const std::pair<const char*, std::string> swatches[] = {
        {"{R4}", Swatch(dir, "red", 4, 1, ".gif")},
        {"{B2}", Swatch(dir, "blue", 2, 1, ".gif")},
        {"{G1}", Swatch(dir, "lime", 1, 1, ".gif")},
        {"{BW}", (dir / "blue-white.gif").string()},
    };
    for (const auto& [key, file] : swatches)
        for (std::size_t at; (at = options.find(key)) != std::string::npos;) options.replace(at, std::string(key).size(), file);
    return options;
}

const GifCase kGifCases[] = {
    // Frames drawn over each other where the one before is kept.
    {"keep", "-l --delay 7 {R4} -p 1,0 -D none {B2} -p 3,0 {G1}", {"RRRR", "RBBR", "RBBG"}},
    {"asis", "--loopcount=2 {R4} -p 1,0 -D asis {B2} -p 3,0 {G1}", {"RRRR", "RBBR", "RBBG"}},
    // Restored to the background: browsers clear the rectangle.
    {"background", "{R4} -p 1,0 -D background {B2} -D none -p 3,0 {G1}", {"RRRR", "RBBR", "R..G"}},
    // Restored to what was under it.
    {"previous", "{R4} -p 1,0 -D previous -d 150 {B2} -D none -p 3,0 {G1}", {"RRRR", "RBBR", "RRRG"}},
    // The first frame restores to the clear canvas; the screen is wider than that frame.
    {"first-previous", "--logical-screen 4x1 -p 1,0 -D previous {B2} -D none -p 3,0 {G1}", {".BB.", "...G"}},
    {"first-background", "--logical-screen 4x1 -p 0,0 -D background {B2} -D none -p 2,0 {B2}", {"BB..", "..BB"}},
    // A transparent index shows the canvas under it.
    {"transparent", "{R4} -p 1,0 -t '#FFFFFF' {BW} -p 3,0 {G1}", {"RRRR", "RBRR", "RBRG"}},
};

TEST(GifAnimation, FactsAgreeWithGifsicleAndFramesComposeByDisposal) {
    const auto dir = Scratch() / "gif-animation";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(Shell("convert -size 1x1 xc:blue xc:white +append " + (dir / "blue-white.gif").string()));
    for (const GifCase& c : kGifCases) {
        SCOPED_TRACE(c.name);
        const std::string gif = (dir / (std::string(c.name) + ".gif")).string();
        ASSERT_TRUE(Shell("gifsicle --no-warnings " + Expand(c.options, dir) + " -o " + gif));
        ExpectAnimation(gif, GifsicleFacts(gif), c.frames);
    }
}

struct WebpCase {
    const char* name;
    const char* command;  // with {R} a red 4x1 WebP, {B} a blue 2x1 one, {OUT} the file made
    std::vector<std::string> frames;
};

const WebpCase kWebpCases[] = {
    {"img2webp", "img2webp -loop 3 -lossless -d 40 {RP} -d 5 {BP} -o {OUT}", {"RRRR", "BBBB"}},
    {"forever", "img2webp -lossless -d 10 {RP} -d 250 {BP} -o {OUT}", {"RRRR", "BBBB"}},
    {"keep", "webpmux -frame {R} +30+0+0+0-b -frame {B} +20+2+0+0+b -loop 2 -o {OUT}", {"RRRR", "RRBB"}},
    {"background", "webpmux -frame {R} +30+0+0+1-b -frame {B} +20+2+0+0+b -loop 0 -o {OUT}", {"RRRR", "..BB"}},
    {"background-rect", "webpmux -frame {B} +30+0+0+1+b -frame {B} +20+2+0+0+b -o {OUT}", {"BB..", "..BB"}},
};

TEST(WebpAnimation, FactsAgreeWithWebpmuxAndFramesCompose) {
    const auto dir = Scratch() / "webp-animation";
    std::filesystem::create_directories(dir);
    const std::string red = (dir / "red.webp").string(), blue = (dir / "blue.webp").string();
    ASSERT_TRUE(Shell("cwebp -quiet -lossless " + Swatch(dir, "red", 4, 1, ".png") + " -o " + red));
    ASSERT_TRUE(Shell("cwebp -quiet -lossless " + Swatch(dir, "blue", 2, 1, ".png") + " -o " + blue));
    const std::string bluePng = Swatch(dir, "blue", 4, 1, ".png");
    for (const WebpCase& c : kWebpCases) {
        SCOPED_TRACE(c.name);
        const std::string out = (dir / (std::string(c.name) + ".webp")).string();
        std::string command = c.command;
        const std::pair<const char*, std::string> names[] = {
            {"{RP}", Swatch(dir, "red", 4, 1, ".png")}, {"{BP}", bluePng}, {"{R}", red}, {"{B}", blue}, {"{OUT}", out}};
        for (const auto& [key, file] : names)
            for (std::size_t at; (at = command.find(key)) != std::string::npos;) command.replace(at, std::string(key).size(), file);
        ASSERT_TRUE(Shell(command)) << command;
        ExpectAnimation(out, WebpmuxFacts(out), c.frames);
    }
}

// Frames of a real picture come as dwebp decodes each frame on its own: the first with partial
// alpha on the clear canvas, the second opaque over it.
TEST(WebpAnimation, FramesAgreeWithDwebp) {
    const auto dir = Scratch() / "webp-frames";
    std::filesystem::create_directories(dir);
    const std::string made = WriteMadeSource(dir), png = (dir / "made.png").string(), negative = (dir / "negative.png").string();
    ASSERT_TRUE(Shell("convert " + MadeSourceInput(made) + " " + png));
    ASSERT_TRUE(Shell("convert " + png + " -alpha off -negate " + negative));
    const std::string webp = (dir / "made.webp").string();
    ASSERT_TRUE(Shell("img2webp -lossless -d 80 " + png + " " + negative + " -o " + webp));
    const auto reader = Open(webp);
    ASSERT_TRUE(reader);
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        const std::string pam = webp + std::to_string(i) + ".pam";
        ASSERT_TRUE(Shell("webpmux -get frame " + std::to_string(i) + " " + webp + " -o " + pam + ".webp"));
        ASSERT_TRUE(Shell("dwebp -quiet " + pam + ".webp -pam -o " + pam));
        const auto bytes = ReadBytes(pam);
        const std::string text(bytes.begin(), bytes.end());
        const std::size_t end = text.find("ENDHDR\n");
        ASSERT_NE(end, std::string::npos);
        Image frame;
        ASSERT_TRUE(reader->Next(frame).ok());
        EXPECT_EQ(CountDifferences(frame, {bytes.begin() + static_cast<std::ptrdiff_t>(end + 7), bytes.end()}, 0), 0);
    }
}

// A canvas over the pixel limit is refused with its size before any frame is read.
TEST(Animation, ACanvasOverTheLimitIsRefused) {
    const auto dir = Scratch() / "animation-forged";
    std::filesystem::create_directories(dir);
    const std::string gif = (dir / "forged.gif").string(), webp = (dir / "forged.webp").string();
    const std::string red = Swatch(dir, "red", 4, 1, ".gif"), blue = Swatch(dir, "blue", 4, 1, ".gif");
    ASSERT_TRUE(Shell("gifsicle " + red + " " + blue + " -o " + gif));
    ASSERT_TRUE(Shell("img2webp -lossless " + Swatch(dir, "red", 4, 1, ".png") + " " + Swatch(dir, "blue", 4, 1, ".png") +
                      " -o " + webp));
    auto gifBytes = ReadBytes(gif), webpBytes = ReadBytes(webp);
    ASSERT_GT(webpBytes.size(), 30u);
    ASSERT_EQ(std::string(webpBytes.begin() + 12, webpBytes.begin() + 16), "VP8X");
    for (int i = 6; i < 10; ++i) gifBytes[i] = 0xFF;  // the logical screen: 65535 x 65535
    // The canvas: 20000 x 20000 (each side stored less one, in 24 bits).
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < 3; ++i) webpBytes[24 + 3 * side + i] = static_cast<std::uint8_t>(19999 >> (8 * i));
    for (const auto& bytes : {gifBytes, webpBytes}) {
        const auto reader = OpenAnimation(bytes);
        ASSERT_FALSE(reader);
        EXPECT_EQ(reader.error.code, ImageErrc::TooLarge) << Describe(reader.error);
    }
}

}  // namespace
}  // namespace picobject::test
