#pragma once
// How a text handed to the open route becomes the path of the file to show.
#include <string>

namespace document {

// One leading double quote removed, the text cut at its last double quote (so a quoted command
// line yields the bare path), then made absolute against `cwd` with "." and ".." resolved by name.
// An empty text stays empty: it names the empty document.
std::string NormalizeOpenPath(const std::string& text, const std::string& cwd);

// A shortcut file (".lnk", any case) is replaced by its target when it has one.
std::string ResolveIfShortcut(const std::string& path);

}  // namespace document
