#include "picobject/SrgbTransform.h"

#include <lcms2.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <list>
#include <mutex>

namespace picobject {
namespace {

// Transforms kept: a folder of photos holds a few profiles at most.
constexpr std::size_t kKept = 8;

// The layouts as lcms names them, for a profile of RGB or of grey. Grey pixels are read from
// their first colour byte, the others skipped as extra channels; the output's extra (alpha)
// byte is never written, so in place it stays.
cmsUInt32Number InputFormat(cmsColorSpaceSignature space, PixelLayout layout) {
    if (space == cmsSigGrayData)
        return layout == PixelLayout::Rgb ? (COLORSPACE_SH(PT_GRAY) | CHANNELS_SH(1) | BYTES_SH(1) | EXTRA_SH(2))
                                          : (COLORSPACE_SH(PT_GRAY) | CHANNELS_SH(1) | BYTES_SH(1) | EXTRA_SH(3));
    return layout == PixelLayout::Rgb ? TYPE_RGB_8 : TYPE_BGRA_8;
}
cmsUInt32Number OutputFormat(PixelLayout layout) { return layout == PixelLayout::Rgb ? TYPE_RGB_8 : TYPE_BGRA_8; }

struct ProfileCloser {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using ProfilePtr = std::unique_ptr<void, ProfileCloser>;

// A transform that changes no value of a coarse grid of colours by more than one (an sRGB
// profile, rounded otherwise than lcms's own) is not worth running.
bool LeavesColoursAlone(cmsHTRANSFORM transform, PixelLayout layout) {
    constexpr std::array<std::uint8_t, 5> kLevels{0, 64, 128, 192, 255};
    const std::size_t size = layout == PixelLayout::Rgb ? 3 : 4;
    std::vector<std::uint8_t> pixels;
    for (std::uint8_t r : kLevels)
        for (std::uint8_t g : kLevels)
            for (std::uint8_t b : kLevels) {
                if (layout == PixelLayout::Rgb) pixels.insert(pixels.end(), {r, g, b});
                else pixels.insert(pixels.end(), {b, g, r, 255});
            }
    std::vector<std::uint8_t> converted = pixels;
    cmsDoTransform(transform, converted.data(), converted.data(), static_cast<cmsUInt32Number>(pixels.size() / size));
    return std::equal(pixels.begin(), pixels.end(), converted.begin(),
                      [](std::uint8_t a, std::uint8_t b) { return std::abs(a - b) <= 1; });
}

// The recently used transforms, most recent first.
struct Kept {
    std::vector<std::uint8_t> profile;
    PixelLayout layout;
    std::shared_ptr<const SrgbTransform> transform;  // null: the profile is not used
};
std::mutex g_keptMutex;
std::list<Kept> g_kept;

std::shared_ptr<const SrgbTransform> Make(const std::vector<std::uint8_t>& profile, PixelLayout layout) {
    // lcms reports a broken profile through its error handler, and the handle is null.
    const ProfilePtr source(cmsOpenProfileFromMem(profile.data(), static_cast<cmsUInt32Number>(profile.size())));
    if (!source) return nullptr;
    const cmsColorSpaceSignature space = cmsGetColorSpace(source.get());
    if (space != cmsSigRgbData && space != cmsSigGrayData) return nullptr;
    const ProfilePtr srgb(cmsCreate_sRGBProfile());
    if (!srgb) return nullptr;
    // No cache of the last pixel inside the transform: one transform serves several threads.
    cmsHTRANSFORM transform = cmsCreateTransform(source.get(), InputFormat(space, layout), srgb.get(),
                                                 OutputFormat(layout), INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE);
    if (!transform) return nullptr;
    if (space == cmsSigRgbData && LeavesColoursAlone(transform, layout)) {
        cmsDeleteTransform(transform);
        return nullptr;
    }
    return std::make_shared<const SrgbTransform>(transform, layout == PixelLayout::Rgb ? 3 : 4);
}

// lcms's complaints about a broken profile are not the user's business: it is shown as it is.
void Quiet(cmsContext, cmsUInt32Number, const char*) {}
void QuietErrors() {
    static std::once_flag once;
    std::call_once(once, [] { cmsSetLogErrorHandler(Quiet); });
}

}  // namespace

std::shared_ptr<const SrgbTransform> SrgbTransform::For(const std::vector<std::uint8_t>& profile, PixelLayout layout) {
    if (profile.empty()) return nullptr;
    QuietErrors();
    std::lock_guard lock(g_keptMutex);
    for (auto it = g_kept.begin(); it != g_kept.end(); ++it)
        if (it->layout == layout && it->profile == profile) {
            g_kept.splice(g_kept.begin(), g_kept, it);
            return it->transform;
        }
    std::shared_ptr<const SrgbTransform> made = Make(profile, layout);
    g_kept.push_front({profile, layout, made});
    if (g_kept.size() > kKept) g_kept.pop_back();
    return made;
}

SrgbTransform::~SrgbTransform() { cmsDeleteTransform(m_transform); }

void SrgbTransform::Apply(std::uint8_t* pixels, std::size_t count) const {
    // lcms counts pixels in 32 bits.
    constexpr std::size_t kChunk = std::size_t{1} << 30;
    for (std::size_t done = 0; done < count;) {
        const std::size_t n = std::min(kChunk, count - done);
        cmsDoTransform(m_transform, pixels, pixels, static_cast<cmsUInt32Number>(n));
        done += n;
        pixels += n * m_pixelBytes;
    }
}

std::string ProfileDescription(const std::vector<std::uint8_t>& profile) {
    if (profile.empty()) return {};
    QuietErrors();
    const ProfilePtr opened(cmsOpenProfileFromMem(profile.data(), static_cast<cmsUInt32Number>(profile.size())));
    if (!opened) return {};
    const cmsUInt32Number length = cmsGetProfileInfoASCII(opened.get(), cmsInfoDescription, "en", "US", nullptr, 0);
    if (length <= 1) return {};
    std::string text(length, '\0');
    cmsGetProfileInfoASCII(opened.get(), cmsInfoDescription, "en", "US", text.data(), length);
    text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
    // Some profiles pad their description with spaces.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

}  // namespace picobject
