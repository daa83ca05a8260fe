// Writes shortcut files: header, LinkInfo with the local path, the description, terminal block.
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/ShellLink.h"
#include "platform/ShellLinkFormat.h"
#include "platform/TextEncoding.h"

namespace platform {
namespace {

using namespace shell_link;

class Bytes {
public:
    void U16(std::uint16_t v) {
        m_data.push_back(static_cast<std::uint8_t>(v));
        m_data.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(std::uint32_t v) {
        U16(static_cast<std::uint16_t>(v));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    void U64(std::uint64_t v) {
        U32(static_cast<std::uint32_t>(v));
        U32(static_cast<std::uint32_t>(v >> 32));
    }
    void Append(const Bytes& other) {
        m_data.insert(m_data.end(), other.m_data.begin(), other.m_data.end());
    }
    template <typename Range>
    void Raw(const Range& bytes) {
        m_data.insert(m_data.end(), bytes.begin(), bytes.end());
    }
    void Units(std::u16string_view units) {
        for (const char16_t u : units) U16(u);
    }
    std::uint32_t size() const { return static_cast<std::uint32_t>(m_data.size()); }
    const std::vector<std::uint8_t>& data() const { return m_data; }

private:
    std::vector<std::uint8_t> m_data;
};

// What the header records of the target as it is now; all zero when it does not exist.
struct TargetFacts {
    std::uint32_t attributes = 0;
    std::uint64_t accessTime = 0;
    std::uint64_t writeTime = 0;
    std::uint32_t size = 0;
};

// 100 ns intervals since 1601-01-01 UTC.
std::uint64_t FileTime(const timespec& t) {
    constexpr std::int64_t kUnixEpochIn1601 = 11644473600;
    const std::int64_t seconds = t.tv_sec + kUnixEpochIn1601;
    return seconds < 0 ? 0 : static_cast<std::uint64_t>(seconds) * 10000000u +
                                 static_cast<std::uint64_t>(t.tv_nsec) / 100u;
}

TargetFacts FactsOf(const std::string& target) {
    struct stat st {};
    if (target.empty() || ::stat(target.c_str(), &st) != 0) return {};
    TargetFacts facts;
    facts.attributes = S_ISDIR(st.st_mode) ? kAttributeDirectory : kAttributeNormal;
    facts.accessTime = FileTime(st.st_atim);
    facts.writeTime = FileTime(st.st_mtim);
    // The field holds the low 32 bits of the size.
    if (S_ISREG(st.st_mode)) facts.size = static_cast<std::uint32_t>(st.st_size);
    return facts;
}

void Header(Bytes& out, std::uint32_t flags, const TargetFacts& facts) {
    out.U32(kHeaderSize);
    out.Raw(kLinkClsid);
    out.U32(flags);
    out.U32(facts.attributes);
    out.U64(0);  // CreationTime: Linux keeps no portable birth time
    out.U64(facts.accessTime);
    out.U64(facts.writeTime);
    out.U32(facts.size);
    out.U32(0);  // IconIndex
    out.U32(kShowNormal);
    out.U16(0);  // HotKey
    out.U16(0);  // Reserved1
    out.U32(0);  // Reserved2
    out.U32(0);  // Reserved3
}

// A fixed drive without serial number or label: the format requires a VolumeID beside every
// LocalBasePath, and this one claims nothing about the Linux volume.
Bytes VolumeId() {
    Bytes v;
    v.U32(kVolumeIdHeaderSize + 1);
    v.U32(kDriveFixed);
    v.U32(0);                    // DriveSerialNumber
    v.U32(kVolumeIdHeaderSize);  // VolumeLabelOffset: the empty label right after these fields
    v.Raw(std::string_view("", 1));
    return v;
}

// The code-page LocalBasePath: what an ANSI conversion makes of the path, '?' for every
// character outside ASCII. Readers that know Unicode take LocalBasePathUnicode instead.
std::string AnsiFallback(std::u16string_view units) {
    std::string ansi;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        const bool pairLead = u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size();
        ansi.push_back(u < 0x80 ? static_cast<char>(u) : '?');
        if (pairLead) ++i;
    }
    return ansi;
}

// LinkInfo with VolumeID, LocalBasePath and an empty CommonPathSuffix; for a path that is not
// plain ASCII also the Unicode fields, which need the longer header.
Bytes LinkInfo(const std::string& target, std::u16string_view units) {
    const bool unicode = !IsAscii(target);
    const std::uint32_t headerSize = unicode ? kLinkInfoHeaderSizeUnicode : kLinkInfoHeaderSize;

    Bytes body;
    const std::uint32_t volumeIdOffset = headerSize + body.size();
    body.Append(VolumeId());
    const std::uint32_t localBasePathOffset = headerSize + body.size();
    body.Raw(unicode ? AnsiFallback(units) : target);
    body.Raw(std::string_view("", 1));
    const std::uint32_t suffixOffset = headerSize + body.size();
    body.Raw(std::string_view("", 1));
    std::uint32_t localBasePathOffsetUnicode = 0;
    std::uint32_t suffixOffsetUnicode = 0;
    if (unicode) {
        localBasePathOffsetUnicode = headerSize + body.size();
        body.Units(units);
        body.U16(0);
        suffixOffsetUnicode = headerSize + body.size();
        body.U16(0);
    }

    Bytes info;
    info.U32(headerSize + body.size());
    info.U32(headerSize);
    info.U32(kVolumeIdAndLocalBasePath);
    info.U32(volumeIdOffset);
    info.U32(localBasePathOffset);
    info.U32(0);  // CommonNetworkRelativeLinkOffset
    info.U32(suffixOffset);
    if (unicode) {
        info.U32(localBasePathOffsetUnicode);
        info.U32(suffixOffsetUnicode);
    }
    info.Append(body);
    return info;
}

bool Refuse(const std::string& lnkPath, const char* why, std::string* error) {
    if (error)
        *error = why;
    else
        std::fprintf(stderr, "kalidrome: shortcut %s not written: %s\n", lnkPath.c_str(), why);
    return false;
}

}  // namespace

bool CreateShortcut(const std::string& target, const std::string& lnkPath,
                    const std::string& description, std::string* error) {
    const std::u16string targetUnits = PathToUtf16(target);
    const std::optional<std::u16string> descriptionUnits = Utf8ToUtf16(description);
    if (!descriptionUnits) return Refuse(lnkPath, "the description is not valid UTF-8", error);
    if (targetUnits.size() > kMaxPathUnits) return Refuse(lnkPath, "the target is too long", error);
    if (descriptionUnits->size() > std::numeric_limits<std::uint16_t>::max()) {
        return Refuse(lnkPath, "the description is too long", error);
    }

    // No TrackerDataBlock is written, so ForceNoLinkTrack would have nothing to switch off.
    std::uint32_t flags = kHasName | kIsUnicode;
    if (!target.empty()) flags |= kHasLinkInfo;

    Bytes file;
    Header(file, flags, FactsOf(target));
    if (!target.empty()) file.Append(LinkInfo(target, targetUnits));
    file.U16(static_cast<std::uint16_t>(descriptionUnits->size()));  // NAME_STRING
    file.Units(*descriptionUnits);
    file.U32(0);  // TerminalBlock

    std::string why;
    if (!ReplaceFileAtomically(lnkPath, file.data(), why)) return Refuse(lnkPath, why.c_str(), error);
    return true;
}

}  // namespace platform
