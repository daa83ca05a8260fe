#pragma once
// The path chosen in a file or folder dialog, as the file system's bytes: the toolkit's dialogs
// hand over only a name that is UTF-8 (a Latin-1 name came back empty).
#include <wx/dirdlg.h>
#include <wx/filedlg.h>

#include <string>

namespace document {

std::string ChosenPath(const wxFileDialog& dialog);
std::string ChosenPath(const wxDirDialog& dialog);

}  // namespace document
