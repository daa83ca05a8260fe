// The codec module as the viewer loads it: this program links the image library without the
// extra codecs, so it looks for the module beside itself, where there is none.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "picobject/Codecs.h"
#include "picobject/ExtraCodecs.h"
#include "picobject/ImageFile.h"
#include "picobject/Metadata.h"

namespace picobject {
namespace {

const std::string kSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="3"><rect width="4" height="3" fill="#008000"/></svg>)";

std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(CodecModule, WithoutItTheExtraFormatsAreRefusedWithTheReasonAndTheOthersStillRead) {
    const Result<Image> svg = LoadImageBytes(Bytes(kSvg));
    ASSERT_FALSE(svg);
    EXPECT_EQ(svg.error.code, ImageErrc::Unsupported);
    EXPECT_EQ(svg.error.format, Format::Svg);
    EXPECT_NE(Describe(svg.error).find("cannot load the codec module"), std::string::npos) << Describe(svg.error);
    EXPECT_NE(Describe(svg.error).find(kCodecModuleName), std::string::npos) << Describe(svg.error);
    // The first failure is kept: no second attempt, the same reason.
    EXPECT_EQ(Describe(LoadImageBytes(Bytes(kSvg)).error), Describe(svg.error));
    EXPECT_TRUE(ReadMetadata("/nonexistent.jpg").make.empty());

    // A BMP is read by the image library itself.
    Image small;
    ASSERT_TRUE(small.Allocate(2, 1, 24));
    std::vector<std::uint8_t> bmp;
    ASSERT_TRUE(EncodeBmp(small, bmp));
    const Result<Image> picture = LoadImageBytes(bmp);
    ASSERT_TRUE(picture) << Describe(picture.error);
    EXPECT_EQ(picture->width, 2);
}

TEST(CodecModule, GivesItsCodecsToTheVersionItWasBuiltAsOnly) {
    void* module = ::dlopen(KALIDROME_CODEC_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << ::dlerror();
    const auto entry = reinterpret_cast<CodecModuleEntry>(::dlsym(module, kCodecModuleEntry));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry("0.0.0"), nullptr);
    EXPECT_EQ(entry(nullptr), nullptr);
    const ExtraCodecs* codecs = entry(KALIDROME_VERSION);
    ASSERT_NE(codecs, nullptr);
    platform::ByteReader in(Bytes(kSvg));
    Image image;
    const ImageError error = codecs->decodeSvg(in, image);
    ASSERT_TRUE(error.ok()) << Describe(error);
    ASSERT_EQ(image.width, 4);
    ASSERT_EQ(image.height, 3);
    EXPECT_EQ(image.bits, 32);
    // Only its entry is exported: its copies of the library's functions stay its own.
    EXPECT_EQ(::dlsym(module, "_ZN9picobject13LoadImageFileERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE"), nullptr);
    EXPECT_EQ(::dlsym(module, "_ZN9picobject15LoadExtraCodecsEv"), nullptr);
}

}  // namespace
}  // namespace picobject
