#include "frame/KeyboardHelpDlg.h"

#include <wx/listctrl.h>
#include <wx/sizer.h>

#include <algorithm>

#include "frame/FolderKeys.h"
#include "resources/MainMenu.h"
#include "resources/ResourceIds.h"

namespace {

wxString FolderStepText(document::FolderStep step) {
    switch (step) {
        case document::FolderStep::Next: return "Next picture of the folder";
        case document::FolderStep::Previous: return "Previous picture of the folder";
        case document::FolderStep::First: return "First picture of the folder";
        case document::FolderStep::Last: return "Last picture of the folder";
    }
    return {};
}

wxString CommandText(int id) {
    static const struct {
        int id;
        const char* text;
    } kCommands[] = {
        {res::ID_FILE_NEW, "New document"}, {res::ID_FILE_OPEN, "Open"},      {res::ID_FILE_SAVE, "Save"},
        {res::ID_FILE_PRINT, "Print"},      {res::ID_EDIT_UNDO, "Undo"},      {res::ID_EDIT_CUT, "Cut"},
        {res::ID_EDIT_COPY, "Copy"},        {res::ID_EDIT_PASTE, "Paste"},    {res::ID_NEXT_PANE, "Next pane"},
        {res::ID_PREV_PANE, "Previous pane"}, {res::ID_CANCEL_MODE, "Leave full screen"},
    };
    for (const auto& c : kCommands)
        if (c.id == id) return c.text;
    return wxString::Format("Command %d", id);
}

// Appends key to the row of action, or a new row when the action has none yet.
void AddKey(std::vector<std::pair<wxString, wxString>>& rows, const wxString& key, const wxString& action) {
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.second == action; });
    if (row == rows.end())
        rows.emplace_back(key, action);
    else
        row->first += ", " + key;
}

}  // namespace

std::vector<std::pair<wxString, wxString>> KeyboardHelpRows() {
    std::vector<std::pair<wxString, wxString>> rows;
    for (const FolderKey& k : FolderKeyTable())
        AddKey(rows, wxAcceleratorEntry(wxACCEL_NORMAL, k.key).ToString(), FolderStepText(k.step));
    AddKey(rows, "Enter", "The folder as a grid of thumbnails (in it: arrows, Page Up/Down, Home and End move, "
                          "Enter or a double-click opens, Escape goes back)");
    AddKey(rows, "F1", "Keyboard shortcuts");
    AddKey(rows, "+", "Zoom in (Ctrl with the wheel: around the pointer)");
    AddKey(rows, "-", "Zoom out");
    AddKey(rows, "1", "Actual size");
    AddKey(rows, "0", "Image to frame");
    AddKey(rows, "F11", "Full screen on or off (a double-click on the picture too)");
    for (const wxAcceleratorEntry& e : res::MainAcceleratorEntries()) AddKey(rows, e.ToString(), CommandText(e.GetCommand()));
    return rows;
}

CKeyboardHelpDlg::CKeyboardHelpDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Keyboard shortcuts", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    auto* list = new wxListView(this, wxID_ANY, wxDefaultPosition, wxSize(460, 420), wxLC_REPORT | wxLC_SINGLE_SEL);
    list->AppendColumn("Keys");
    list->AppendColumn("Action");
    long index = 0;
    for (const auto& [keys, action] : KeyboardHelpRows()) {
        list->InsertItem(index, keys);
        list->SetItem(index, 1, action);
        ++index;
    }
    list->SetColumnWidth(0, wxLIST_AUTOSIZE);
    list->SetColumnWidth(1, wxLIST_AUTOSIZE);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(list, 1, wxEXPAND | wxALL, 8);
    sizer->Add(CreateStdDialogButtonSizer(wxOK), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizerAndFit(sizer);
    SetEscapeId(wxID_OK);
}

void InstallKeyboardHelp(wxFrame* frame) {
    frame->Bind(wxEVT_MENU, [frame](wxCommandEvent&) { CKeyboardHelpDlg(frame).ShowModal(); },
                res::ID_KEYBOARD_SHORTCUTS);
}
