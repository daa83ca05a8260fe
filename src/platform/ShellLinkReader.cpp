// Reads the target of a shortcut file. Every byte is hostile: all reads go through ByteReader,
// every size and offset is checked against the structure that holds it, and the whole file up
// to its terminal block must be well-formed.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/ByteReader.h"
#include "platform/RegularFile.h"
#include "platform/ShellLink.h"
#include "platform/ShellLinkFormat.h"
#include "platform/TextEncoding.h"

namespace platform {
namespace {

using namespace shell_link;

constexpr std::size_t kMaxFileSize = 1 << 20;

// The file's bytes; nothing when it is not a regular file or is larger than kMaxFileSize.
std::optional<std::vector<std::uint8_t>> ReadSmallFile(const std::string& path) {
    RegularFile file = RegularFile::Open(path, kMaxFileSize);
    const std::optional<std::string> text = file.ReadAll();
    if (!text) return std::nullopt;
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

// LinkTargetIDList: skipped, but its items must add up to its size and end in the terminal ID.
void SkipIdList(ByteReader& in) {
    ByteReader list = in.Take(in.u16le());
    while (list.ok()) {
        const std::uint16_t itemSize = list.u16le();
        if (itemSize == 0) break;
        if (itemSize < 2) list.Fail();
        list.Skip(itemSize - 2u);
    }
    if (!list.ok() || list.remaining() != 0) in.Fail();
}

// The string at offset of a LinkInfo, whose header occupies the first headerSize bytes.
std::optional<std::string> InfoString(const ByteReader& info, std::uint32_t headerSize,
                                      std::uint32_t offset, bool unicode) {
    if (offset < headerSize) return std::nullopt;
    ByteReader at = info.From(offset);
    std::string text = unicode ? Utf16ToPath(at.UnitsUntilZero())
                               : Windows1252ToUtf8(at.BytesUntilZero());
    if (!at.ok()) return std::nullopt;
    return text;
}

// The VolumeID only needs to be intact: its size must fit the LinkInfo, its label inside it.
bool VolumeIdIntact(const ByteReader& info, std::uint32_t headerSize, std::uint32_t offset) {
    if (offset < headerSize) return false;
    ByteReader sizeField = info.From(offset);
    const std::uint32_t size = sizeField.u32le();
    if (!sizeField.ok() || size <= kVolumeIdHeaderSize) return false;
    ByteReader volume = info.Sub(offset, size);
    volume.Skip(12);  // VolumeIDSize, DriveType, DriveSerialNumber
    std::uint32_t labelOffset = volume.u32le();
    const bool unicodeLabel = labelOffset == kVolumeLabelOffsetUnicodeMarker;
    if (unicodeLabel) labelOffset = volume.u32le();
    if (!volume.ok() || labelOffset < volume.tell()) return false;
    ByteReader label = volume.From(labelOffset);
    if (unicodeLabel) {
        label.UnitsUntilZero();
    } else {
        label.BytesUntilZero();
    }
    return label.ok();
}

// The local path a LinkInfo records (LocalBasePath + CommonPathSuffix, Unicode forms preferred):
// nothing when the structure is broken, empty when it records no local path.
std::optional<std::string> LinkInfoLocalPath(ByteReader& in) {
    const std::size_t start = in.tell();
    const std::uint32_t size = in.u32le();
    if (!in.ok() || size < kLinkInfoHeaderSize) return std::nullopt;
    ByteReader info = in.Sub(start, size);
    in.Skip(size - 4u);
    if (!in.ok() || !info.ok()) return std::nullopt;

    info.Skip(4);
    const std::uint32_t headerSize = info.u32le();
    const std::uint32_t flags = info.u32le();
    const std::uint32_t volumeIdOffset = info.u32le();
    const std::uint32_t basePathOffset = info.u32le();
    info.Skip(4);  // CommonNetworkRelativeLinkOffset: network targets are not followed
    const std::uint32_t suffixOffset = info.u32le();
    const bool hasUnicode = headerSize >= kLinkInfoHeaderSizeUnicode;
    if (headerSize != kLinkInfoHeaderSize && !hasUnicode) return std::nullopt;
    if (headerSize > size) return std::nullopt;
    const std::uint32_t basePathOffsetUnicode = hasUnicode ? info.u32le() : 0;
    const std::uint32_t suffixOffsetUnicode = hasUnicode ? info.u32le() : 0;
    if (!info.ok()) return std::nullopt;

    const auto suffix = suffixOffsetUnicode != 0
                            ? InfoString(info, headerSize, suffixOffsetUnicode, true)
                            : InfoString(info, headerSize, suffixOffset, false);
    if (!suffix) return std::nullopt;
    if ((flags & kVolumeIdAndLocalBasePath) == 0) return std::string();
    if (!VolumeIdIntact(info, headerSize, volumeIdOffset)) return std::nullopt;
    const auto ansiBase = InfoString(info, headerSize, basePathOffset, false);
    if (!ansiBase) return std::nullopt;
    if (basePathOffsetUnicode == 0) return *ansiBase + *suffix;
    const auto base = InfoString(info, headerSize, basePathOffsetUnicode, true);
    if (!base) return std::nullopt;
    return *base + *suffix;
}

// One counted string of the string data.
std::string CountedString(ByteReader& in, bool unicode) {
    const std::uint16_t count = in.u16le();
    if (!unicode) return Windows1252ToUtf8(in.Bytes(count));
    ByteReader units = in.Take(count * 2u);
    std::u16string text;
    text.reserve(count);
    while (units.remaining() > 0) text.push_back(units.u16le());
    return Utf16ToPath(text);
}

// The extra data: blocks of at least 8 bytes up to a terminal block (size below 4).
void SkipExtraData(ByteReader& in) {
    while (in.ok()) {
        const std::uint32_t blockSize = in.u32le();
        if (blockSize < kTerminalBlockLimit) return;
        if (blockSize < kExtraBlockMinimum) in.Fail();
        in.Skip(blockSize - 4u);
    }
}

// "..\Pics\a.jpg" beside the shortcut: separators made '/', taken from the shortcut's folder.
std::string FromShortcutFolder(const std::string& lnkPath, std::string relative) {
    std::replace(relative.begin(), relative.end(), '\\', '/');
    const std::filesystem::path folder = std::filesystem::path(lnkPath).parent_path();
    return (folder / relative).lexically_normal().string();
}

// The component after the last '/'; for a path without '/' (a Windows path) after the last '\'.
std::string LastComponent(const std::string& path) {
    std::size_t cut = path.rfind('/');
    if (cut == std::string::npos) cut = path.rfind('\\');
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::optional<std::string> TargetOf(std::span<const std::uint8_t> data, const std::string& lnkPath) {
    ByteReader in(data);
    const std::uint32_t headerSize = in.u32le();
    const auto clsid = in.Bytes(kLinkClsid.size());
    const std::uint32_t flags = in.u32le();
    in.Skip(kHeaderSize - 24);
    if (!in.ok() || headerSize != kHeaderSize ||
        !std::equal(clsid.begin(), clsid.end(), kLinkClsid.begin())) {
        return std::nullopt;
    }

    if (flags & kHasLinkTargetIdList) SkipIdList(in);
    std::string localPath;
    if (flags & kHasLinkInfo) {
        const auto path = LinkInfoLocalPath(in);
        if (!path) return std::nullopt;
        if ((flags & kForceNoLinkInfo) == 0) localPath = *path;
    }
    const bool unicode = flags & kIsUnicode;
    std::string relativePath;
    for (const std::uint32_t present : {kHasName, kHasRelativePath, kHasWorkingDir, kHasArguments,
                                        kHasIconLocation}) {
        if ((flags & present) == 0) continue;
        std::string text = CountedString(in, unicode);
        if (present == kHasRelativePath) relativePath = std::move(text);
    }
    SkipExtraData(in);
    if (!in.ok()) return std::nullopt;

    std::string target = !localPath.empty()      ? localPath
                         : relativePath.empty()  ? std::string()
                                                 : FromShortcutFolder(lnkPath, relativePath);
    if (target.find('\0') != std::string::npos) return std::nullopt;
    return target;
}

}  // namespace

ShortcutTarget ResolveShortcut(const std::string& lnkPath) {
    const auto data = ReadSmallFile(lnkPath);
    if (!data) return {};
    const auto target = TargetOf(*data, lnkPath);
    if (!target || target->empty()) return {};
    return {*target, LastComponent(*target)};
}

}  // namespace platform
