#include "platform/WindowsShortcuts.h"

#include <fstream>
#include <stdexcept>

void LinkBytes::U16(std::uint16_t v, const std::string& field) {
    if (!field.empty()) Mark(field);
    m_bytes.push_back(static_cast<std::uint8_t>(v));
    m_bytes.push_back(static_cast<std::uint8_t>(v >> 8));
}

void LinkBytes::U32(std::uint32_t v, const std::string& field) {
    if (!field.empty()) Mark(field);
    U16(static_cast<std::uint16_t>(v));
    U16(static_cast<std::uint16_t>(v >> 16));
}

void LinkBytes::U64(std::uint64_t v) {
    U32(static_cast<std::uint32_t>(v));
    U32(static_cast<std::uint32_t>(v >> 32));
}

void LinkBytes::Raw(std::string_view bytes) { m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end()); }

void LinkBytes::Guid(const std::uint8_t (&bytes)[16]) { m_bytes.insert(m_bytes.end(), bytes, bytes + 16); }

void LinkBytes::Ansi(std::string_view text) {
    Raw(text);
    m_bytes.push_back(0);
}

void LinkBytes::Wide(std::u16string_view text) {
    for (const char16_t u : text) U16(u);
    U16(0);
}

void LinkBytes::Counted(std::u16string_view text, const std::string& field) {
    U16(static_cast<std::uint16_t>(text.size()), field);
    for (const char16_t u : text) U16(u);
}

void LinkBytes::PatchU32(std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) m_bytes.at(at + k) = static_cast<std::uint8_t>(v >> (8 * k));
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

namespace {

// CLSID 00021401-0000-0000-C000-000000000046, first three fields little-endian.
constexpr std::uint8_t kLinkClsid[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                         0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
// {20D04FE0-3AEA-1069-A2D8-08002B30309D}, "My Computer": the first item of a file's IDList.
constexpr std::uint8_t kMyComputer[16] = {0xE0, 0x4F, 0xD0, 0x20, 0xEA, 0x3A, 0x69, 0x10,
                                          0xA2, 0xD8, 0x08, 0x00, 0x2B, 0x30, 0x30, 0x9D};
// {33E28130-4E1E-4676-835A-98395C3BC3BB}, the Pictures known folder.
constexpr std::uint8_t kPicturesFolder[16] = {0x30, 0x81, 0xE2, 0x33, 0x1E, 0x4E, 0x76, 0x46,
                                              0x83, 0x5A, 0x98, 0x39, 0x5C, 0x3B, 0xC3, 0xBB};
constexpr std::uint8_t kDroid[16] = {0x40, 0x78, 0xC7, 0x94, 0x47, 0xFA, 0xC7, 0x46,
                                     0xB3, 0x56, 0x5C, 0x2D, 0xC6, 0xB6, 0xD1, 0x15};

// LinkFlags
constexpr std::uint32_t kHasIdList = 0x1, kHasLinkInfo = 0x2, kHasName = 0x4, kHasRelativePath = 0x8,
                        kHasWorkingDir = 0x10, kIsUnicode = 0x80, kEnableTargetMetadata = 0x80000;
constexpr std::uint64_t kSeptember2008 = 0x01C91515F2EEE9D0;  // a FILETIME

void Header(LinkBytes& b, std::uint32_t flags, std::uint32_t attributes) {
    b.U32(0x4C, "HeaderSize");
    b.Guid(kLinkClsid);
    b.U32(flags, "LinkFlags");
    b.U32(attributes);       // FileAttributes
    b.U64(kSeptember2008);   // CreationTime
    b.U64(kSeptember2008);   // AccessTime
    b.U64(kSeptember2008);   // WriteTime
    b.U32(0);                // FileSize
    b.U32(0);                // IconIndex
    b.U32(1);                // ShowCommand: SW_SHOWNORMAL
    b.U16(0);                // HotKey
    b.U16(0);                // Reserved1
    b.U32(0);                // Reserved2
    b.U32(0);                // Reserved3
}

// A shell item for a folder (type 0x31) or file (0x32): size, type, file size, DOS date and time,
// attributes, short name padded to an even length. Its contents are opaque to the reader.
void FileSystemItem(LinkBytes& b, std::uint8_t type, std::string_view shortName) {
    std::string name(shortName);
    name.push_back('\0');
    if (name.size() % 2) name.push_back('\0');
    b.U16(static_cast<std::uint16_t>(2 + 1 + 1 + 4 + 4 + 2 + name.size()));
    b.Raw(std::string(1, static_cast<char>(type)));
    b.Raw(std::string_view("\0", 1));
    b.U32(0);           // file size
    b.U32(0x3969A32C);  // DOS date and time
    b.U16(type == 0x31 ? 0x10 : 0x20);
    b.Raw(name);
}

// IDList of C:\<folder>\<file>: My Computer, the drive, the folder, the file, the terminal ID.
void IdList(LinkBytes& b, std::string_view folder, std::string_view file) {
    LinkBytes items;
    items.U16(0x14);  // root item: size, type 0x1F, sort index 0x50, CLSID
    items.Raw("\x1F\x50");
    items.Guid(kMyComputer);
    items.U16(0x19);  // drive item: size, type 0x2F, "C:\", zero padding
    items.Raw("\x2F" "C:\\");
    items.Raw(std::string(0x19 - 2 - 4, '\0'));
    FileSystemItem(items, 0x31, folder);
    FileSystemItem(items, 0x32, file);
    items.U16(0);  // TerminalID
    b.U16(static_cast<std::uint16_t>(items.size()), "IDListSize");
    b.Raw(std::string_view(reinterpret_cast<const char*>(items.bytes().data()), items.size()));
}

// XP era: C:\test\a.txt with IDList, a 0x1C LinkInfo, relative path and working folder, and the
// TrackerDataBlock of the distributed link tracking service.
WindowsShortcut XpFileShortcut() {
    WindowsShortcut s{"xp-file", {}, "C:\\test\\a.txt", false, "a.txt"};
    LinkBytes& b = s.bytes;
    Header(b, kHasIdList | kHasLinkInfo | kHasRelativePath | kHasWorkingDir | kIsUnicode |
                  kEnableTargetMetadata,
           0x20 /* FILE_ATTRIBUTE_ARCHIVE */);
    IdList(b, "test", "a.txt");

    const std::size_t info = b.size();
    b.U32(0x3C, "LinkInfoSize");
    b.U32(0x1C, "LinkInfoHeaderSize");
    b.U32(0x1, "LinkInfoFlags");            // VolumeIDAndLocalBasePath
    b.U32(0x1C, "VolumeIDOffset");
    b.U32(0x2D, "LocalBasePathOffset");
    b.U32(0, "CommonNetworkRelativeLinkOffset");
    b.U32(0x3B, "CommonPathSuffixOffset");
    b.U32(0x11, "VolumeIDSize");            // VolumeID at LinkInfo + 0x1C
    b.U32(3);                               // DriveType: DRIVE_FIXED
    b.U32(0x307A8A81);                      // DriveSerialNumber
    b.U32(0x10, "VolumeLabelOffset");
    b.Ansi("");                             // VolumeLabel
    b.Ansi("C:\\test\\a.txt");              // LocalBasePath at LinkInfo + 0x2D
    b.Ansi("");                             // CommonPathSuffix at LinkInfo + 0x3B
    if (b.size() - info != 0x3C) throw std::logic_error("xp-file LinkInfo size");

    b.Counted(u".\\a.txt", "RelativePath");
    b.Counted(u"C:\\test", "WorkingDir");

    b.U32(0x60, "TrackerBlockSize");
    b.U32(0xA0000003);  // TrackerDataBlock signature
    b.U32(0x58);        // Length
    b.U32(0);           // Version
    b.Raw(std::string("chris-xps") + std::string(16 - 9, '\0'));  // MachineID, NetBIOS name
    b.Guid(kDroid);     // Droid: volume and object id
    b.Guid(kDroid);
    b.Guid(kDroid);     // DroidBirth
    b.Guid(kDroid);
    b.U32(0, "TerminalBlock");
    return s;
}

// Windows 7: a name outside the code page, so the LinkInfo has the 0x24 header with the Unicode
// fields; the code-page LocalBasePath holds '?' for the characters it cannot hold. The volume
// label is Unicode too (VolumeLabelOffset 0x14), and a KnownFolderDataBlock follows.
WindowsShortcut UnicodeShortcut() {
    WindowsShortcut s{"unicode", {}, "C:\\Users\\Ana\\Pictures\\日本\\café.jpg", false, "café.jpg"};
    LinkBytes& b = s.bytes;
    Header(b, kHasIdList | kHasLinkInfo | kHasName | kIsUnicode, 0x20);
    IdList(b, "FB7F~1", "CAF~1.JPG");

    const std::string ansiBase = "C:\\Users\\Ana\\Pictures\\??\\caf\xE9.jpg";  // é is 0xE9
    const std::u16string base = u"C:\\Users\\Ana\\Pictures\\日本\\café.jpg";
    const std::uint32_t volumeSize = 0x14 + 2 * 5;  // fields, then u"Фото" and its terminator
    const std::uint32_t ansiAt = 0x24 + volumeSize;
    const std::uint32_t suffixAt = ansiAt + static_cast<std::uint32_t>(ansiBase.size()) + 1;
    const std::uint32_t baseUnicodeAt = suffixAt + 1;
    const std::uint32_t suffixUnicodeAt = baseUnicodeAt + 2 * static_cast<std::uint32_t>(base.size() + 1);
    const std::uint32_t infoSize = suffixUnicodeAt + 2;

    const std::size_t info = b.size();
    b.U32(infoSize, "LinkInfoSize");
    b.U32(0x24, "LinkInfoHeaderSize");
    b.U32(0x1, "LinkInfoFlags");
    b.U32(0x24, "VolumeIDOffset");
    b.U32(ansiAt, "LocalBasePathOffset");
    b.U32(0, "CommonNetworkRelativeLinkOffset");
    b.U32(suffixAt, "CommonPathSuffixOffset");
    b.U32(baseUnicodeAt, "LocalBasePathOffsetUnicode");
    b.U32(suffixUnicodeAt, "CommonPathSuffixOffsetUnicode");
    b.U32(volumeSize, "VolumeIDSize");
    b.U32(3);           // DRIVE_FIXED
    b.U32(0x1234ABCD);  // DriveSerialNumber
    b.U32(0x14, "VolumeLabelOffset");  // 0x14: the label is at VolumeLabelOffsetUnicode
    b.U32(0x14, "VolumeLabelOffsetUnicode");
    b.Wide(u"Фото");
    b.Ansi(ansiBase);
    b.Ansi("");
    b.Wide(base);
    b.Wide(u"");
    if (b.size() - info != infoSize) throw std::logic_error("unicode LinkInfo size");

    b.Counted(u"Urlaub 2019", "NameString");

    b.U32(0x1C, "KnownFolderBlockSize");
    b.U32(0xA000000B);  // KnownFolderDataBlock signature
    b.Guid(kPicturesFolder);
    b.U32(0x3A);        // Offset of the folder's item in the IDList
    b.U32(0, "TerminalBlock");
    return s;
}

// A code-page shortcut without IsUnicode: the path is split into LocalBasePath "D:\Fotos\" and
// CommonPathSuffix "Café 2019.jpg" (Windows-1252), the description is a code-page string too.
WindowsShortcut AnsiSuffixShortcut() {
    WindowsShortcut s{"ansi-suffix", {}, "D:\\Fotos\\Café 2019.jpg", false, "Café 2019.jpg"};
    LinkBytes& b = s.bytes;
    Header(b, kHasLinkInfo | kHasName, 0x20);

    const std::string basePath = "D:\\Fotos\\";
    const std::string suffix = "Caf\xE9 2019.jpg";
    const std::uint32_t volumeSize = 0x10 + 6;  // fields, then "DATEN" and its terminator
    const std::uint32_t baseAt = 0x1C + volumeSize;
    const std::uint32_t suffixAt = baseAt + static_cast<std::uint32_t>(basePath.size()) + 1;
    const std::uint32_t infoSize = suffixAt + static_cast<std::uint32_t>(suffix.size()) + 1;

    b.U32(infoSize, "LinkInfoSize");
    b.U32(0x1C, "LinkInfoHeaderSize");
    b.U32(0x1, "LinkInfoFlags");
    b.U32(0x1C, "VolumeIDOffset");
    b.U32(baseAt, "LocalBasePathOffset");
    b.U32(0, "CommonNetworkRelativeLinkOffset");
    b.U32(suffixAt, "CommonPathSuffixOffset");
    b.U32(volumeSize, "VolumeIDSize");
    b.U32(3);
    b.U32(0x0BADF00D);
    b.U32(0x10, "VolumeLabelOffset");
    b.Ansi("DATEN");
    b.Ansi(basePath);
    b.Ansi(suffix);

    b.U16(10, "NameString");  // code-page StringData: count, then single bytes
    b.Raw("Ferienfoto");
    b.U32(0, "TerminalBlock");
    return s;
}

// No LinkInfo at all: an IDList of C:\Pics\a.jpg and the RELATIVE_PATH "..\Pics\a.jpg", which is
// taken from the shortcut's own folder.
WindowsShortcut IdListRelativeShortcut() {
    WindowsShortcut s{"idlist-relative", {}, "../Pics/a.jpg", true, "a.jpg"};
    LinkBytes& b = s.bytes;
    Header(b, kHasIdList | kHasRelativePath | kIsUnicode, 0x20);
    IdList(b, "Pics", "a.jpg");
    b.Counted(u"..\\Pics\\a.jpg", "RelativePath");
    b.U32(0, "TerminalBlock");
    return s;
}

}  // namespace

std::vector<WindowsShortcut> WindowsShortcuts() {
    return {XpFileShortcut(), UnicodeShortcut(), AnsiSuffixShortcut(), IdListRelativeShortcut()};
}
