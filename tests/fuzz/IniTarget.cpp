// The settings parser on any text. Input: the INI text, then optionally NUL, a section name,
// NUL, an entry name, NUL and a value. The text must come back byte for byte, and a value set
// must read back, also from the text written out and parsed again.
#include <string>
#include <string_view>

#include "FuzzTarget.h"
#include "platform/IniText.h"

using platform::IniText;

namespace {

// The names the program itself uses: letters, digits and a few marks.
bool IsName(std::string_view name) {
    if (name.empty()) return false;
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '_' && c != '.' && c != '-') return false;
    return true;
}

std::string_view NextPart(std::string_view& rest) {
    const std::size_t nul = rest.find('\0');
    std::string_view part = rest.substr(0, nul);
    rest = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
    return part;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const std::string_view text = NextPart(rest);
    std::string_view section = NextPart(rest);
    std::string_view entry = NextPart(rest);
    const std::string_view value = rest;
    if (!IsName(section)) section = "Settings";
    if (!IsName(entry)) entry = "Entry";

    IniText ini(text);
    FUZZ_CHECK(ini.ToString() == text);
    const std::optional<std::string> before = ini.Get(section, entry);
    FUZZ_CHECK(ini.Set(section, entry, value) == (before != value));
    FUZZ_CHECK(ini.Get(section, entry) == value);
    const std::string written = ini.ToString();
    IniText reread(written);
    FUZZ_CHECK(reread.ToString() == written);
    FUZZ_CHECK(reread.Get(section, entry) == value);
    FUZZ_CHECK(IniText::Unescape(IniText::Escape(value)) == value);
    FUZZ_CHECK(reread.Remove(section, entry));
    return 0;
}
