#pragma once
// Field values of the Shell Link Binary File Format shared by the shortcut writer and reader.
#include <array>
#include <cstddef>
#include <cstdint>

namespace platform::shell_link {

inline constexpr std::uint32_t kHeaderSize = 0x4C;
// CLSID 00021401-0000-0000-C000-000000000046 as it is stored (first three fields little-endian).
inline constexpr std::array<std::uint8_t, 16> kLinkClsid = {
    0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
    0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46,
};

// LinkFlags
inline constexpr std::uint32_t kHasLinkTargetIdList = 0x00000001;
inline constexpr std::uint32_t kHasLinkInfo = 0x00000002;
inline constexpr std::uint32_t kHasName = 0x00000004;
inline constexpr std::uint32_t kHasRelativePath = 0x00000008;
inline constexpr std::uint32_t kHasWorkingDir = 0x00000010;
inline constexpr std::uint32_t kHasArguments = 0x00000020;
inline constexpr std::uint32_t kHasIconLocation = 0x00000040;
inline constexpr std::uint32_t kIsUnicode = 0x00000080;
inline constexpr std::uint32_t kForceNoLinkInfo = 0x00000100;

// FileAttributes
inline constexpr std::uint32_t kAttributeDirectory = 0x00000010;
inline constexpr std::uint32_t kAttributeNormal = 0x00000080;

inline constexpr std::uint32_t kShowNormal = 1;

// LinkInfo
inline constexpr std::uint32_t kLinkInfoHeaderSize = 0x1C;
inline constexpr std::uint32_t kLinkInfoHeaderSizeUnicode = 0x24;
inline constexpr std::uint32_t kVolumeIdAndLocalBasePath = 0x00000001;

// VolumeID
inline constexpr std::uint32_t kVolumeIdHeaderSize = 0x10;
inline constexpr std::uint32_t kVolumeLabelOffsetUnicodeMarker = 0x14;
inline constexpr std::uint32_t kDriveFixed = 3;

// An ExtraData block size below this ends the extra data (the terminal block).
inline constexpr std::uint32_t kTerminalBlockLimit = 4;
inline constexpr std::uint32_t kExtraBlockMinimum = 8;

// UTF-16 units at most in a target path: the longest path Windows itself accepts.
inline constexpr std::size_t kMaxPathUnits = 32767;

}  // namespace platform::shell_link
