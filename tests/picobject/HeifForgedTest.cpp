// Forged HEIF files, written here box by box, are refused with their reason before libheif makes a
// buffer for what they ask; their brands decide AVIF or HEIC. Also run under AddressSanitizer and
// UBSan.
#include <gtest/gtest.h>

#include <string>

#include "CodecTestSupport.h"
#include "MadeFixtures.h"
#include "picobject/ImageFile.h"

namespace picobject::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

void PutBe(Bytes& b, std::uint64_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutType(Bytes& b, const char* type) { b.insert(b.end(), type, type + 4); }

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes MakeBox(const char* type, const Bytes& body) {
    Bytes box;
    PutBe(box, 8 + body.size(), 4);
    PutType(box, type);
    box.insert(box.end(), body.begin(), body.end());
    return box;
}
Bytes FullBox(const char* type, int version, int flags, const Bytes& body) {
    Bytes full;
    PutBe(full, (static_cast<std::uint32_t>(version) << 24) | static_cast<std::uint32_t>(flags), 4);
    return MakeBox(type, Join({full, body}));
}

// One item of the file: its type, its size (ispe), the items it is made of (dimg) and its data,
// in the meta box's idat for derived items, in mdat for coded ones.
struct Item {
    const char* type;
    std::uint32_t width, height;
    std::vector<std::uint16_t> tiles = {};
    Bytes data = {};
};

// A grid's data: rows x columns tiles making width x height (32-bit fields when wide).
Bytes GridData(int rows, int columns, std::uint32_t width, std::uint32_t height) {
    const bool wide = width > 0xFFFF || height > 0xFFFF;
    Bytes data = {0, static_cast<std::uint8_t>(wide ? 1 : 0), static_cast<std::uint8_t>(rows - 1),
                  static_cast<std::uint8_t>(columns - 1)};
    PutBe(data, width, wide ? 4 : 2);
    PutBe(data, height, wide ? 4 : 2);
    return data;
}
// An overlay's data: a white canvas of width x height, every item at 0, 0.
Bytes OverlayData(std::size_t items, std::uint32_t width, std::uint32_t height) {
    Bytes data = {0, 1};
    for (int i = 0; i < 4; ++i) PutBe(data, 0xFFFF, 2);
    PutBe(data, width, 4);
    PutBe(data, height, 4);
    for (std::size_t i = 0; i < items; ++i) PutBe(data, 0, 8);
    return data;
}

// A HEIF file of those items (ids 1, 2, ...), the first the primary one, under the brands.
Bytes HeifFile(const char* major, const std::vector<const char*>& compatible, const std::vector<Item>& items) {
    Bytes ftypBody;
    PutType(ftypBody, major);
    PutBe(ftypBody, 0, 4);
    for (const char* brand : compatible) PutType(ftypBody, brand);
    const Bytes ftyp = MakeBox("ftyp", ftypBody);

    Bytes coded, idat, infos, refs, props, assoc, locs;
    std::size_t properties = 0;
    const auto addProperty = [&](const Bytes& property) {
        props = Join({props, property});
        return static_cast<std::uint8_t>(++properties);
    };
    std::uint16_t id = 0;
    for (const Item& item : items) {
        ++id;
        const bool derived = !item.tiles.empty();
        Bytes infe;
        PutBe(infe, id, 2);
        PutBe(infe, 0, 2);
        PutType(infe, item.type);
        infe.push_back(0);
        infos = Join({infos, FullBox("infe", 2, 0, infe)});
        if (derived) {
            Bytes ref;
            PutBe(ref, id, 2);
            PutBe(ref, item.tiles.size(), 2);
            for (std::uint16_t tile : item.tiles) PutBe(ref, tile, 2);
            refs = Join({refs, MakeBox("dimg", ref)});
        }
        // Each item's own ispe, and a coded item's configuration (essential).
        Bytes ispe;
        PutBe(ispe, item.width, 4);
        PutBe(ispe, item.height, 4);
        Bytes association;
        PutBe(association, id, 2);
        association.push_back(derived ? 1 : 2);
        association.push_back(addProperty(FullBox("ispe", 0, 0, ispe)));
        if (!derived)
            association.push_back(0x80 | addProperty(std::string(item.type) == "av01" ? MakeBox("av1C", {0x81, 0, 0, 0})
                                                                                        : MakeBox("hvcC", Bytes(23, 0))));
        assoc = Join({assoc, association});
        // iloc version 1: construction 1 (idat) for derived items, 0 (the file) for coded ones;
        // the file offsets are from mdat's data, which follows ftyp.
        Bytes& store = derived ? idat : coded;
        const Bytes data = derived ? item.data : Bytes(64, 0x42);
        PutBe(locs, id, 2);
        PutBe(locs, derived ? 1 : 0, 2);
        PutBe(locs, 0, 2);
        PutBe(locs, 1, 2);
        PutBe(locs, (derived ? 0 : ftyp.size() + 8) + store.size(), 4);
        PutBe(locs, data.size(), 4);
        store.insert(store.end(), data.begin(), data.end());
    }
    Bytes hdlr(4, 0);
    PutType(hdlr, "pict");
    hdlr.insert(hdlr.end(), 13, 0);
    Bytes pitm, iinf, ipma, iloc = {0x44, 0x00};
    PutBe(pitm, 1, 2);
    PutBe(iinf, items.size(), 2);
    PutBe(ipma, items.size(), 4);
    PutBe(iloc, items.size(), 2);
    const Bytes meta = FullBox(
        "meta", 0, 0,
        Join({FullBox("hdlr", 0, 0, hdlr), FullBox("pitm", 0, 0, pitm), FullBox("iinf", 0, 0, Join({iinf, infos})),
              refs.empty() ? Bytes{} : FullBox("iref", 0, 0, refs),
              MakeBox("iprp", Join({MakeBox("ipco", props), FullBox("ipma", 0, 0, Join({ipma, assoc}))})),
              FullBox("iloc", 1, 0, Join({iloc, locs})), MakeBox("idat", idat)}));
    return Join({ftyp, MakeBox("mdat", coded), meta});
}

TEST(HeifForged, RefusedWithTheirReason) {
    const std::vector<std::uint16_t> sixteenBySixteen(256, 2);
    struct Case {
        const char* what;
        Bytes file;
        ImageErrc code;
        Format format;
        const char* text;  // Describe's whole text, or its start
    };
    const Case cases[] = {
        // Under libheif's own bound of 32768 on a side, over ours.
        {"a picture over the pixel limit", HeifFile("heic", {"mif1", "heic"}, {{"hvc1", 30000, 30000}}),
         ImageErrc::TooLarge, Format::Heic, "HEIC: 30000 x 30000 is larger than the 268-megapixel limit"},
        {"an AV1 picture over the limit", HeifFile("avif", {"mif1", "avif"}, {{"av01", 20000, 20000}}),
         ImageErrc::TooLarge, Format::Avif, "AVIF: 20000 x 20000 is larger than the 268-megapixel limit"},
        {"a small grid whose 16 x 16 tiles add up beyond the limit",
         HeifFile("heic", {"mif1", "heic"}, {{"grid", 64, 64, sixteenBySixteen, GridData(16, 16, 64, 64)}, {"hvc1", 4096, 4096}}),
         ImageErrc::TooLarge, Format::Heic, "HEIC: a grid of 16 x 16 tiles: 65536 x 65536 is larger than the 268-megapixel limit"},
        {"a grid whose ispe is small and whose own size is not",
         HeifFile("heic", {"mif1", "heic"}, {{"grid", 64, 64, {2}, GridData(1, 1, 20000, 20000)}, {"hvc1", 64, 64}}),
         ImageErrc::TooLarge, Format::Heic, "HEIC: 20000 x 20000 is larger than the 268-megapixel limit"},
        {"an overlay whose canvas is over the limit",
         HeifFile("mif1", {"mif1", "avif"}, {{"iovl", 64, 64, {2}, OverlayData(1, 18000, 18000)}, {"av01", 64, 64}}),
         ImageErrc::TooLarge, Format::Avif, "AVIF: 18000 x 18000 is larger than the 268-megapixel limit"},
        {"a picture whose coded data is not HEVC",
         HeifFile("heic", {"mif1", "heic"}, {{"hvc1", 64, 64}}), ImageErrc::Corrupt, Format::Heic, "HEIC: libheif: "},
        {"brands and no boxes after them", MakeBox("ftyp", {'h', 'e', 'i', 'c', 0, 0, 0, 0, 'm', 'i', 'f', '1'}),
         ImageErrc::Corrupt, Format::Heic, "HEIC: libheif: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto image = LoadImageBytes(c.file);
        ASSERT_FALSE(image);
        EXPECT_EQ(image.error.code, c.code) << Describe(image.error);
        EXPECT_EQ(image.error.format, c.format);
        EXPECT_TRUE(Describe(image.error).starts_with(c.text)) << Describe(image.error);
    }
}

// The brands of the ftyp box name the format; files of other ISO media brands are not pictures.
TEST(HeifForged, BrandsDecideTheFormat) {
    struct Case {
        const char* major;
        std::vector<const char*> compatible;
        Format format;
    };
    const Case cases[] = {
        {"avif", {"mif1", "miaf"}, Format::Avif},  {"avis", {}, Format::Avif},
        {"mif1", {"miaf", "avif"}, Format::Avif},  {"heic", {"mif1"}, Format::Heic},
        {"heix", {}, Format::Heic},                {"mif1", {"miaf"}, Format::Heic},
        {"msf1", {"hevc"}, Format::Heic},          {"isom", {"iso2", "mp41"}, Format::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.major);
        const Bytes file = HeifFile(c.major, c.compatible, {{"hvc1", 64, 64}});
        const auto image = LoadImageBytes(file);
        ASSERT_FALSE(image);
        EXPECT_EQ(image.error.format, c.format) << Describe(image.error);
        if (c.format == Format::None) {
            EXPECT_EQ(image.error.code, ImageErrc::UnknownFormat);
        }
    }
}

// Cut anywhere, a good file is refused (never a crash, never half a picture), and the decoders
// under the libraries print nothing on the way.
TEST(HeifForged, EveryCutOfAGoodFileIsRefused) {
    const auto dir = Scratch() / "heif-cut";
    std::filesystem::create_directories(dir);
    const std::string made = WriteMadeSource(dir), png = (dir / "made.png").string();
    ASSERT_TRUE(Shell("convert " + MadeSourceInput(made) + " " + png));
    // Only libavif's reading names every cut past the brands a file that ends early.
    for (const auto& [command, endsEarly] : {std::pair{"heif-enc -q 50 -o", false}, {"avifenc -s 10 -o", true}}) {
        SCOPED_TRACE(command);
        const std::string file = (dir / (std::string(command).starts_with("heif") ? "cut.heic" : "cut.avif")).string();
        ASSERT_TRUE(Shell(std::string(command) + " " + file + " " + png + " >/dev/null"));
        const Bytes bytes = ReadBytes(file);
        ASSERT_TRUE(LoadImageBytes(bytes));
        testing::internal::CaptureStderr();
        for (std::size_t n = 1; n < bytes.size(); ++n) {
            const auto image = LoadImageBytes(std::span(bytes.data(), n));
            EXPECT_FALSE(image) << n;
            if (endsEarly && n > 32) {
                EXPECT_EQ(image.error.code, ImageErrc::Truncated) << n << ": " << Describe(image.error);
            }
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
}

}  // namespace
}  // namespace picobject::test
