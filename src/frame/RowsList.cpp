#include "frame/RowsList.h"

#include <wx/listctrl.h>

wxListView* CreateRowsList(wxWindow* parent, const wxString& first, const wxString& second,
                           const std::vector<std::pair<wxString, wxString>>& rows, const wxSize& size) {
    auto* list = new wxListView(parent, wxID_ANY, wxDefaultPosition, size, wxLC_REPORT | wxLC_SINGLE_SEL);
    list->AppendColumn(first);
    list->AppendColumn(second);
    long index = 0;
    for (const auto& [name, value] : rows) {
        list->InsertItem(index, name);
        list->SetItem(index, 1, value);
        ++index;
    }
    list->SetColumnWidth(0, wxLIST_AUTOSIZE);
    list->SetColumnWidth(1, wxLIST_AUTOSIZE);
    return list;
}
