#include "platform/DesktopEntry.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "platform/XdgPaths.h"

namespace platform {
namespace {

constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";

// The non-empty items of a colon-separated list.
std::vector<std::string> ColonList(std::string_view rest) {
    std::vector<std::string> items;
    while (!rest.empty()) {
        const std::size_t end = rest.find(':');
        if (end != 0) items.emplace_back(rest.substr(0, end));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return items;
}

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
    list("Keywords=", entry.keywords);
    text += "Terminal=false\n";
    if (entry.noDisplay) text += "NoDisplay=true\n";
    return text;
}

std::vector<std::string> XdgSearchPath(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    std::vector<std::string> folders = ColonList(value && *value ? value : fallback);
    // Relative entries are to be ignored.
    std::erase_if(folders, [](const std::string& folder) { return folder.front() != '/'; });
    return folders;
}

std::vector<std::string> CurrentDesktops() {
    const char* value = std::getenv("XDG_CURRENT_DESKTOP");
    std::vector<std::string> names = ColonList(value ? value : "");
    for (std::string& name : names)
        for (char& c : name)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return names;
}

std::vector<std::string> ApplicationFolders() {
    std::vector<std::string> folders{DataHome() + "/applications"};
    for (const std::string& data : XdgSearchPath("XDG_DATA_DIRS", "/usr/local/share:/usr/share"))
        folders.push_back(data + "/applications");
    return folders;
}

bool IsInstalledEntry(const std::string& desktopId) {
    if (desktopId.empty() || desktopId.find('/') != std::string::npos) return false;
    std::error_code ec;
    for (const std::string& folder : ApplicationFolders()) {
        // Each '-' may stand for a subfolder, from the left.
        std::string relative = desktopId;
        std::size_t dash = 0;
        for (;;) {
            if (std::filesystem::is_regular_file(folder + "/" + relative, ec)) return true;
            dash = relative.find('-', dash);
            if (dash == std::string::npos) break;
            relative[dash++] = '/';
        }
    }
    return false;
}

}  // namespace platform
