#include "document/OpenPath.h"

#include <filesystem>

#include "platform/ShellLink.h"

namespace document {
namespace {

bool EndsWithLnk(const std::string& path) {
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".lnk";
}

}  // namespace

std::string NormalizeOpenPath(const std::string& text, const std::string& cwd) {
    std::string path = text;
    if (!path.empty() && path.front() == '"') path.erase(0, 1);
    if (const size_t quote = path.rfind('"'); quote != std::string::npos) path.resize(quote);
    if (path.empty()) return path;
    std::filesystem::path p(path);
    if (p.is_relative()) p = std::filesystem::path(cwd) / p;
    return p.lexically_normal().string();
}

std::string ResolveIfShortcut(const std::string& path) {
    if (!EndsWithLnk(path)) return path;
    const platform::ShortcutTarget target = platform::ResolveShortcut(path);
    return target.path.empty() ? path : target.path;
}

}  // namespace document
