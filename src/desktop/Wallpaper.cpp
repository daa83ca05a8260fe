/*
 * Makes the one wallpaper bitmap from a picture file and puts a bitmap on the running desktops.
 * MakeWallpaperBitmap converts the source and returns the path it wrote; ApplyWallpaper takes such
 * a path, records it in the profile, then hands it to Try for each backend that
 * WallpaperBackendsFor lists. Every attempt ends in one of three Tried values, so a desktop that
 * is absent is told apart from one that refused. What to write comes from WallpaperPlan; the
 * functions here carry it out.
 */
#include "desktop/Wallpaper.h"

#include <filesystem>
#include <memory>
#include <new>
#include <system_error>

#include "desktop/WallpaperPlan.h"
#include "picobject/PicObject.h"
#include "platform/AtomicFile.h"
#include "platform/DesktopBus.h"
#include "platform/GSettingsStore.h"
#include "platform/ProfileStore.h"
#include "platform/RootWindowPicture.h"
#include "resources/Strings.h"

namespace desktop {

namespace {

constexpr char kFolderName[] = "Wallpaper";
constexpr char kFileName[] = "Wallpaper.bmp";
constexpr char kXfconfName[] = "org.xfce.Xfconf";
constexpr char kPlasmaName[] = "org.kde.plasmashell";

using Picture = std::unique_ptr<PicObject, decltype(&DeleteImageObject)>;

// The file at path as a 24-bit picture, or an empty handle.
Picture Load24(const std::string& path) {
    // The handle owns the object from here on, so the reset below frees a picture that did not
    // load or could not be converted. A picture already at 24 bits skips the conversion.
    Picture picture(InitImageObject(path.c_str(), nullptr, -1, -1), &DeleteImageObject);
    if (!IsLoaded(picture.get()) || (GetNumBits(picture.get()) != 24 && !ChangeImageFormat(picture.get(), 24)))
        picture.reset();
    return picture;
}

// NotThere is passed over silently by ApplyWallpaper, while Failed supplies the reason the user
// gets to see.
enum class Tried { NotThere, Done, Failed };

// A missing schema only means that this desktop is not installed, so it is no failure. Any result
// other than Written or SchemaMissing counts as one.
Tried TryGSettings(WallpaperBackend backend, const std::string& path, bool tile, std::string& error) {
    const SchemaValues values = GSettingsWallpaperValues(backend, path, platform::FileUri(path), tile);
    switch (platform::WriteGSettingsStrings(values.schema, values.values, error)) {
    case platform::SettingsWrite::SchemaMissing: return Tried::NotThere;
    case platform::SettingsWrite::Written: return Tried::Done;
    default: return Tried::Failed;
    }
}

Tried TryXfce(const std::string& path, bool tile, std::string& error) {
    // Asked first, so that a session without the settings service gives NotThere and not a failed
    // call.
    if (!platform::SessionBusNameHasOwner(kXfconfName)) return Tried::NotThere;
    const auto names = platform::XfconfPropertyNames(kXfceChannel, kXfceBackdropBase, error);
    if (!names) return Tried::Failed;
    const std::vector<XfceBackdrop> backdrops = XfceBackdrops(*names);
    // Without this check the loop below would have nothing to do and the attempt would pass for
    // Done.
    if (backdrops.empty()) {
        error = "XFCE lists no monitor backdrop.";
        return Tried::Failed;
    }
    // Stops at the first refusal; monitors handled before it keep their new picture and style.
    for (const XfceBackdrop& backdrop : backdrops)
        if (!platform::XfconfSetString(kXfceChannel, backdrop.imageProperty, path, error) ||
            !platform::XfconfSetInt(kXfceChannel, backdrop.styleProperty, tile ? kXfceTiled : kXfceCentered, error))
            return Tried::Failed;
    return Tried::Done;
}

Tried TryPlasma(const std::string& path, bool tile, std::string& error) {
    if (!platform::SessionBusNameHasOwner(kPlasmaName)) return Tried::NotThere;
    return platform::PlasmaEvaluateScript(PlasmaWallpaperScript(platform::FileUri(path), tile), error) ? Tried::Done
                                                                                                        : Tried::Failed;
}

// There is no tile argument: the centred or tiled choice does not reach the portal. Done here
// means that the request was sent.
Tried TryPortal(const std::string& path, std::string& error) {
    switch (platform::PortalSetWallpaperFile(path, error)) {
    case platform::PortalRequest::NoPortal: return Tried::NotThere;
    case platform::PortalRequest::Sent: return Tried::Done;
    default: return Tried::Failed;
    }
}

// The try covers the whole body, so running out of memory while loading or composing becomes an
// ordinary Failed and ApplyWallpaper can go on to its next backend.
Tried TryRootWindow(const std::string& path, bool tile, std::string& error) try {
    const Picture picture = Load24(path);
    if (!picture) {
        error = path + " cannot be read.";
        return Tried::Failed;
    }
    // A reference into the object picture owns, used by the lambda below; picture has to stay
    // alive until SetRootWindowPicture returns.
    const picobject::Image& image = *GetPicture(picture.get());
    return platform::SetRootWindowPicture(
               [&](int width, int height) { return ComposeScreenPicture(image, width, height, tile); }, error)
               ? Tried::Done
               : Tried::Failed;
} catch (const std::bad_alloc&) {
    error = "Out of memory.";
    return Tried::Failed;
}

Tried Try(WallpaperBackend backend, const std::string& path, bool tile, std::string& error) {
    switch (backend) {
    case WallpaperBackend::Xfce: return TryXfce(path, tile, error);
    case WallpaperBackend::Plasma: return TryPlasma(path, tile, error);
    case WallpaperBackend::Portal: return TryPortal(path, error);
    case WallpaperBackend::XRoot: return TryRootWindow(path, tile, error);
    // Gnome, Mate and Cinnamon end up here, differing only in schema and keys.
    default: return TryGSettings(backend, path, tile, error);
    }
}

}  // namespace

std::string WallpaperFolder(const std::string& dataHome, const std::string& exeBaseName) {
    return dataHome + "/" + exeBaseName + "/" + kFolderName;
}

std::optional<std::string> MakeWallpaperBitmap(const std::string& source, const std::string& folder,
                                               std::string& error) {
    std::error_code failure;
    // The result is not looked at: if the folder could not be made, the write below fails and
    // reports it.
    std::filesystem::create_directories(folder, failure);
    const std::string path = folder + "/" + kFileName;
    try {
        const Picture picture = Load24(source);
        // An empty vector stands both for a source that did not load and for a picture without
        // bitmap bytes, so one test covers the two.
        const std::vector<std::uint8_t> bmp = picture ? GetDib(picture.get()) : std::vector<std::uint8_t>();
        if (bmp.empty()) {
            error = source + " cannot be read as a picture.";
            return std::nullopt;
        }
        if (!platform::ReplaceFileAtomically(path, bmp, error)) return std::nullopt;
    } catch (const std::bad_alloc&) {
        error = "Out of memory.";
        return std::nullopt;
    }
    return path;
}

bool ApplyWallpaper(platform::ProfileStore& profile, const std::string& path, int tile, std::string& error) {
    std::error_code failure;
    // Nothing to show counts as success: error and the profile stay untouched.
    if (path.empty() || !std::filesystem::is_regular_file(path, failure)) return true;
    // The profile comes first, and a refused write returns before any desktop has been changed.
    if (!profile.WriteString(res::kSectionDesktop, res::kEntryWallpaper, path) ||
        !profile.WriteInt(res::kSectionDesktop, res::kEntryWallpaperStyle, 1) ||
        !profile.WriteString(res::kSectionDesktop, res::kEntryTileWallpaper, tile ? "1" : "0")) {
        error = "The settings file " + profile.Path() + " cannot be written.";
        return false;
    }
    // The loop does not stop at a success, as several backends may apply to one session. If Gnome
    // is Done and XRoot then Failed with a reason, shown is true, yet the result is false with
    // XRoot's reason.
    bool shown = false;
    std::string firstFailure;
    for (const WallpaperBackend backend : WallpaperBackendsFor(SessionFactsFromEnvironment())) {
        std::string reason;
        switch (Try(backend, path, tile != 0, reason)) {
        case Tried::Done: shown = true; break;
        case Tried::Failed:
            if (firstFailure.empty()) firstFailure = reason;
            break;
        case Tried::NotThere: break;
        }
    }
    // Reached with both empty when, say, Gnome and Portal are each NotThere: no one refused, but
    // no one showed the picture either.
    if (firstFailure.empty() && !shown) firstFailure = "No desktop could be reached to show it.";
    error = firstFailure;
    return firstFailure.empty();
}

}  // namespace desktop
