#pragma once
// A read-only list of (name, value) rows under two headings, each column as wide as its text:
// the keyboard help and the file's properties.
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <utility>
#include <vector>

class wxListView;
class wxWindow;

wxListView* CreateRowsList(wxWindow* parent, const wxString& first, const wxString& second,
                           const std::vector<std::pair<wxString, wxString>>& rows, const wxSize& size);
