#include "document/OpenPath.h"

#include <filesystem>

#include "document/SaveAsRules.h"
#include "picobject/ImageFile.h"
#include "picobject/PicObject.h"
#include "platform/DialogFilter.h"
#include "platform/ShellLink.h"
#include "resources/Strings.h"

namespace document {
namespace {

bool EndsWithLnk(const std::string& path) {
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".lnk";
}

}  // namespace

std::string CommandLinePath(const std::string& text, const std::string& cwd) {
    if (text.empty() || text.front() != '"') return text;
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::path(cwd) / text, ec)) return text;
    std::string path = text.substr(1);
    if (const size_t quote = path.rfind('"'); quote != std::string::npos) path.resize(quote);
    return path;
}

std::string NormalizeOpenPath(const std::string& text, const std::string& cwd) {
    if (text.empty()) return text;
    std::filesystem::path p(text);
    if (p.is_relative()) p = std::filesystem::path(cwd) / p;
    return p.lexically_normal().string();
}

std::string OpenedFile(const std::string& text, const std::string& cwd) {
    return ResolveIfShortcut(NormalizeOpenPath(text, cwd));
}

std::string ImageFileWildcard() {
    return platform::CaseInsensitiveWildcard(res::kImageFileFilter, res::kImagePatternAliases);
}

std::string SaveAsFileWildcard() {
    std::string filter;
    int index = 1;
    for (const platform::FilterEntry& entry : platform::ParseDialogFilter(res::kImageFileFilter)) {
        const int code = ExtensionCodeForFilter(index++);
        if (code >= 0 && !picobject::IsWritten(picobject::FormatForPath(GetExtention(nullptr, code)))) continue;
        filter += entry.description + "|";
        for (std::size_t i = 0; i < entry.patterns.size(); ++i) filter += (i ? ";" : "") + entry.patterns[i];
        filter += "|";
    }
    return platform::CaseInsensitiveWildcard(filter + "|", res::kImagePatternAliases);
}

std::string ResolveIfShortcut(const std::string& path) {
    if (!EndsWithLnk(path)) return path;
    const platform::ShortcutTarget target = platform::ResolveShortcut(path);
    return target.path.empty() ? path : target.path;
}

}  // namespace document
