#include "resources/MainMenu.h"

#include "resources/ResourceIds.h"
#include "resources/Strings.h"

namespace res {

namespace {

wxString CommandString(int id) {
    for (const Text& t : kCommandPrompts)
        if (t.id == id) return wxString::FromUTF8(t.text);
    return {};
}

}  // namespace

wxString CommandPrompt(int id) { return CommandString(id).BeforeFirst('\n'); }

wxString CommandTooltip(int id) { return CommandString(id).AfterFirst('\n'); }

namespace {

void Append(wxMenu* menu, int id, const char* label) {
    menu->Append(id, wxString::FromUTF8(label), CommandPrompt(id));
}

}  // namespace

wxMenuBar* CreateMainMenu() {
    auto* file = new wxMenu;
    Append(file, ID_FILE_OPEN, "&Open...\tCtrl+O");
    Append(file, ID_FILE_CLOSE, "&Close");
    Append(file, ID_FILE_SAVE_AS, "Save &As...");
    file->AppendSeparator();
    Append(file, ID_EDIT_CLEAR, "&Delete\tDel");
    Append(file, ID_DELETE_FOR_GOOD, "Delete &permanently\tShift+Del");
    Append(file, ID_RENAME, "Re&name...\tF2");
    Append(file, ID_COPY_TO_FOLDER, "Cop&y to...");
    Append(file, ID_MOVE_TO_FOLDER, "&Move to...");
    Append(file, ID_OPEN_WITH, "Open &With...");
    Append(file, ID_SHOW_IN_FOLDER, "Show in &folder");
    Append(file, ID_PROPERTIES, "Prope&rties\tAlt+Return");
    file->AppendSeparator();
    Append(file, ID_FILE_MRU_FILE1, "Recent File");
    file->Enable(ID_FILE_MRU_FILE1, false);
    file->AppendSeparator();
    Append(file, ID_APP_EXIT, "E&xit");

    auto* operations = new wxMenu;
    // A check item: the mark says whether the picture is fitted to the window.
    operations->AppendCheckItem(ID_IMAGE_TO_FRAME, "Image to frame", CommandPrompt(ID_IMAGE_TO_FRAME));
    operations->Enable(ID_IMAGE_TO_FRAME, false);
    operations->AppendSeparator();
    Append(operations, ID_COLOR_DEPTH, "Change Image Color &Depth");
    Append(operations, ID_REVERSE, "&Reverse");
    Append(operations, ID_INVERT, "&Invert");
    Append(operations, ID_ROTATE, "&Rotate");
    Append(operations, ID_STRETCH, "S&tretch");
    operations->AppendSeparator();
    Append(operations, ID_PALETTE_TYPE, "Set &Palette Creation Type");
    operations->AppendSeparator();
    Append(operations, ID_EDIT_UNDO, "&Undo\tCtrl+Z");
    Append(operations, ID_EDIT_REDO, "R&edo\tCtrl+Y");
    Append(operations, ID_EDIT_COPY, "&Copy\tCtrl+C");
    Append(operations, ID_EDIT_PASTE, "&Paste\tCtrl+V");

    auto* services = new wxMenu;
    Append(services, ID_SETTINGS, "Fo&rmats");
    Append(services, ID_COLLECTION_WIZARD, "Collection &wizard");
    services->Enable(ID_COLLECTION_WIZARD, false);
    services->AppendSeparator();

    auto* help = new wxMenu;
    Append(help, ID_APP_ABOUT, "&About Kalidrome...");
    Append(help, ID_KEYBOARD_SHORTCUTS, "&Keyboard shortcuts\tF1");

    auto* bar = new wxMenuBar;
    bar->Append(file, "&File");
    bar->Append(operations, "&Operations");
    bar->Append(services, "Services");
    bar->Append(help, "&Help");
    return bar;
}

std::span<const wxAcceleratorEntry> MainAcceleratorEntries() {
    static const wxAcceleratorEntry entries[] = {
        {wxACCEL_CTRL, 'N', ID_FILE_NEW},
        {wxACCEL_CTRL, 'O', ID_FILE_OPEN},
        {wxACCEL_CTRL, 'S', ID_FILE_SAVE},
        {wxACCEL_CTRL, 'P', ID_FILE_PRINT},
        {wxACCEL_CTRL, 'Z', ID_EDIT_UNDO},
        {wxACCEL_ALT, WXK_BACK, ID_EDIT_UNDO},
        {wxACCEL_CTRL, 'Y', ID_EDIT_REDO},
        {wxACCEL_CTRL | wxACCEL_SHIFT, 'Z', ID_EDIT_REDO},
        {wxACCEL_CTRL, 'X', ID_EDIT_CUT},
        {wxACCEL_NORMAL, WXK_DELETE, ID_EDIT_CLEAR},
        {wxACCEL_SHIFT, WXK_DELETE, ID_DELETE_FOR_GOOD},
        {wxACCEL_NORMAL, WXK_F2, ID_RENAME},
        {wxACCEL_ALT, WXK_RETURN, ID_PROPERTIES},
        {wxACCEL_CTRL, 'C', ID_EDIT_COPY},
        {wxACCEL_CTRL, WXK_INSERT, ID_EDIT_COPY},
        {wxACCEL_CTRL, 'V', ID_EDIT_PASTE},
        {wxACCEL_SHIFT, WXK_INSERT, ID_EDIT_PASTE},
        {wxACCEL_NORMAL, WXK_F6, ID_NEXT_PANE},
        {wxACCEL_SHIFT, WXK_F6, ID_PREV_PANE},
        {wxACCEL_NORMAL, WXK_ESCAPE, ID_CANCEL_MODE},
    };
    return entries;
}

wxAcceleratorTable CreateMainAccelerators() {
    const std::span<const wxAcceleratorEntry> entries = MainAcceleratorEntries();
    return wxAcceleratorTable(static_cast<int>(entries.size()), entries.data());
}

}  // namespace res
