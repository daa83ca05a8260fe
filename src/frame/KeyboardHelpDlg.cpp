#include "frame/KeyboardHelpDlg.h"

#include <wx/listctrl.h>
#include <wx/sizer.h>

#include <algorithm>

#include "frame/FolderKeys.h"
#include "frame/RowsList.h"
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

// What a command does; empty for the accelerators that do nothing, which the help leaves out.
wxString CommandText(int id) {
    static const struct {
        int id;
        const char* text;
    } kCommands[] = {
        {res::ID_FILE_NEW, "New document"},
        {res::ID_FILE_OPEN, "Open"},
        {res::ID_FILE_SAVE, "Save"},
        {res::ID_FILE_PRINT, "Print"},
        {res::ID_EDIT_UNDO, "Undo"},
        {res::ID_EDIT_REDO, "Redo"},
        {res::ID_EDIT_CLEAR, "Move the file to the Trash"},
        {res::ID_DELETE_FOR_GOOD, "Delete the file for good"},
        {res::ID_RENAME, "Rename the file"},
        {res::ID_PROPERTIES, "Properties of the file"},
        {res::ID_EDIT_COPY, "Copy the picture"},
        {res::ID_EDIT_PASTE, "Paste a picture from the clipboard"},
        {res::ID_CANCEL_MODE, "Leave full screen"},
    };
    for (const auto& c : kCommands)
        if (c.id == id) return c.text;
    return {};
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
                          "Enter or a double-click opens, Escape goes back; Delete, F2 and the file's commands act on "
                          "the selected picture)");
    AddKey(rows, "F1", "Keyboard shortcuts");
    AddKey(rows, "+", "Zoom in (Ctrl with the wheel: around the pointer)");
    AddKey(rows, "-", "Zoom out");
    AddKey(rows, "1", "Actual size");
    AddKey(rows, "0", "Image to frame");
    AddKey(rows, "F11", "Full screen on or off (a double-click on the picture too)");
    for (const wxAcceleratorEntry& e : res::MainAcceleratorEntries())
        if (const wxString text = CommandText(e.GetCommand()); !text.empty()) AddKey(rows, e.ToString(), text);
    return rows;
}

CKeyboardHelpDlg::CKeyboardHelpDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Keyboard shortcuts", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    wxListView* list = CreateRowsList(this, "Keys", "Action", KeyboardHelpRows(), wxSize(460, 420));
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
