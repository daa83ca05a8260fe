#pragma once
// How a text handed to the open route becomes the path of the file to show.
#include <string>

namespace document {

// The path a command line names (the program's own, or one a later start handed over). It is
// taken as it is unless it starts with a double quote and names nothing as it stands (relative
// to `cwd`): then the quotes are the shell's, so the first is removed and the text is cut at its
// last one. Every other route passes its path as it is: a name may hold quotes.
std::string CommandLinePath(const std::string& text, const std::string& cwd);

// Made absolute against `cwd`, with "." and ".." resolved by name. An empty text stays empty: it
// names the empty document.
std::string NormalizeOpenPath(const std::string& text, const std::string& cwd);

// The file the open route shows for a text (a command line's path or a chosen one): made
// absolute against `cwd`, a shortcut replaced by its target. Empty for an empty text.
std::string OpenedFile(const std::string& text, const std::string& cwd);

// The wildcard of the Open dialog: the program's filter list, matching names in any case and the
// other spellings of JPEG, TIFF and SVG names (.jpeg, .jpe, .tiff, .svgz).
std::string ImageFileWildcard();
// The same for Save As: without the formats that are only read (AVIF, HEIC), which come last, so
// that each filter keeps its index.
std::string SaveAsFileWildcard();

// A shortcut file (".lnk", any case) is replaced by its target when it has one.
std::string ResolveIfShortcut(const std::string& path);

}  // namespace document
