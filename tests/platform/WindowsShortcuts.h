#pragma once
// Shortcut files as Windows writes them, assembled field by field from the published Shell Link
// Binary File Format, with the offsets of their fields so tests can corrupt them.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class LinkBytes {
public:
    void U16(std::uint16_t v, const std::string& field = {});
    void U32(std::uint32_t v, const std::string& field = {});
    void U64(std::uint64_t v);
    void Raw(std::string_view bytes);
    void Guid(const std::uint8_t (&bytes)[16]);
    void Ansi(std::string_view text);       // zero-terminated, code-page bytes as given
    void Wide(std::u16string_view text);    // zero-terminated UTF-16LE
    void Counted(std::u16string_view text, const std::string& field = {});  // StringData entry
    void Mark(const std::string& field) { m_fields[field] = m_bytes.size(); }
    // Writes v over the 4 bytes at position at.
    void PatchU32(std::size_t at, std::uint32_t v);

    std::size_t size() const { return m_bytes.size(); }
    std::size_t At(const std::string& field) const { return m_fields.at(field); }
    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
    std::map<std::string, std::size_t> m_fields;
};

struct WindowsShortcut {
    std::string name;
    LinkBytes bytes;
    std::string expectedPath;      // what ResolveShortcut gives; relative to the shortcut's folder
    bool relative = false;         // when expectedPath is taken from the shortcut's folder
    std::string expectedFileName;
};

// The shortcuts that the tests read: a file shortcut of the XP era with IDList, relative path,
// working folder and tracker block; a Unicode LinkInfo for a name outside the code page; a
// code-page path split into base and suffix; a shortcut with only an IDList and a relative path.
std::vector<WindowsShortcut> WindowsShortcuts();

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
