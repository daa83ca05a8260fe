#include "platform/DesktopEntry.h"

#include <string_view>

namespace platform {
namespace {

constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";

}  // namespace

std::string QuoteExecArgument(const std::string& argument) {
    const bool quote = argument.empty() || argument.find_first_of(kReserved) != std::string::npos;
    std::string out;
    if (quote) out += '"';
    for (char c : argument) {
        if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) out += '\\';
        out += c;
        if (c == '%') out += '%';
    }
    if (quote) out += '"';
    return out;
}

std::string EscapeEntryValue(const std::string& value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else if (c == ' ' && i == 0)
            out += "\\s";
        else
            out += c;
    }
    return out;
}

std::string EntryText(const DesktopEntry& entry) {
    std::string text = "[Desktop Entry]\nType=Application\n";
    text += "Name=" + EscapeEntryValue(entry.name) + "\n";
    if (!entry.genericName.empty()) text += "GenericName=" + EscapeEntryValue(entry.genericName) + "\n";
    text += "Exec=" + EscapeEntryValue(QuoteExecArgument(entry.executable) + " " + entry.fieldCode) + "\n";
    if (!entry.icon.empty()) text += "Icon=" + EscapeEntryValue(entry.icon) + "\n";
    const auto list = [&text](const char* key, const std::vector<std::string>& values) {
        if (values.empty()) return;
        text += key;
        for (const std::string& value : values) text += EscapeEntryValue(value) + ";";
        text += "\n";
    };
    list("MimeType=", entry.mimeTypes);
    list("Categories=", entry.categories);
    text += "Terminal=false\n";
    if (entry.noDisplay) text += "NoDisplay=true\n";
    return text;
}

}  // namespace platform
