#pragma once
// Command, control, resource and string ids of the program. Other programs and stored state never
// see them; they keep the numbering the program's commands have always had.

namespace res {

// The collection menus' lists (folders to scan and play, images to open, collections to choose)
// take one block of commands where nothing else is numbered, clear of wxWidgets' stock ids
// (4999..5999): GTK shows a stock id's label and accelerator beside any item that carries it.
inline constexpr int ID_SCAN_ITEM_FIRST = 12024;        // 1001 commands
inline constexpr int ID_IMAGE_ITEM_FIRST = 14025;       // 1000 commands
inline constexpr int ID_COLLECTION_ITEM_FIRST = 15025;  // 1000 commands
inline constexpr int ID_LIST_ITEM_LAST = 16024;

// wxWidgets keeps menu and window ids below 0x7fff; the commands numbered from 32768 up are
// shifted down by 32000 into that range, where nothing else of the program is numbered.
constexpr int Cmd(int number) {
    const int id = number < 0x7fff ? number : number - 32000;
    // Not a constant then: a command that would land among the lists' fails to compile.
    if (id >= ID_SCAN_ITEM_FIRST && id <= ID_LIST_ITEM_LAST) throw "a command among the collection lists' block";
    return id;
}
static_assert(Cmd(62773) < 0x7fff && Cmd(32768) > 0 && Cmd(32768) < 1000);

// Resources
inline constexpr int IDR_MAINFRAME = 127;  // main menu, toolbar, accelerators, icon
inline constexpr int IDB_COLLECTION = 143;  // "Collection" button, 128 x 22: normal, pressed, focused, disabled
inline constexpr int IDB_COLLECTION_PRESSED = 168;
inline constexpr int IDB_COLLECTION_FOCUSED = 169;
inline constexpr int IDB_COLLECTION_DISABLED = 170;
inline constexpr int IDB_CHOOSE = 144;  // "Choise" button, 16 x 22, the same four states
inline constexpr int IDB_CHOOSE_PRESSED = 165;
inline constexpr int IDB_CHOOSE_FOCUSED = 166;
inline constexpr int IDB_CHOOSE_DISABLED = 167;
inline constexpr int IDB_BANNER = 160;  // link banner strip, 64 x 1024: 32 frames of 64 x 32, 256 colours
inline constexpr int IDB_TYPE_GLYPHS = 177;  // status-bar glyph strip, 150 x 16
inline constexpr int IDD_ABOUTBOX = 180;
inline constexpr int IDR_POPUP01 = 140;  // the view's context menu
inline constexpr int IDD_NEW_COLLECTION = 145;

// About box controls
inline constexpr int IDC_VERSION = 1023;
inline constexpr int IDC_HOMEPAGE = 1021;
inline constexpr int IDC_OPEN_HOMEPAGE = 1007;
inline constexpr int IDC_FILE_SERVER = 1003;
inline constexpr int IDC_OPEN_FILE_SERVER = 1009;
inline constexpr int IDC_MAIL = 1022;
inline constexpr int IDC_OPEN_MAIL = 1008;

// New collection dialog controls
inline constexpr int IDC_COLLECTION_NAME = 1000;

// Framework commands
inline constexpr int ID_FILE_NEW = Cmd(57600);
inline constexpr int ID_FILE_OPEN = Cmd(57601);
inline constexpr int ID_FILE_CLOSE = Cmd(57602);
inline constexpr int ID_FILE_SAVE = Cmd(57603);
inline constexpr int ID_FILE_SAVE_AS = Cmd(57604);
inline constexpr int ID_FILE_PRINT = Cmd(57607);
inline constexpr int ID_FILE_MRU_FILE1 = Cmd(57616);  // 57616..57619: the four recent files
inline constexpr int ID_EDIT_CLEAR = Cmd(57632);  // Delete: the shown file to the Trash
inline constexpr int ID_EDIT_COPY = Cmd(57634);
inline constexpr int ID_EDIT_CUT = Cmd(57635);
inline constexpr int ID_EDIT_PASTE = Cmd(57637);
inline constexpr int ID_EDIT_UNDO = Cmd(57643);
inline constexpr int ID_EDIT_REDO = Cmd(57644);
inline constexpr int ID_APP_ABOUT = Cmd(57664);
inline constexpr int ID_APP_EXIT = Cmd(57665);
inline constexpr int ID_NEXT_PANE = Cmd(57680);
inline constexpr int ID_PREV_PANE = Cmd(57681);
inline constexpr int ID_CANCEL_MODE = Cmd(32768);  // Escape

// Program commands
inline constexpr int ID_INVERT = Cmd(32775);
inline constexpr int ID_REVERSE = Cmd(32777);
inline constexpr int ID_ROTATE = Cmd(32778);
inline constexpr int ID_STRETCH = Cmd(32773);
inline constexpr int ID_COLOR_DEPTH = Cmd(32779);
inline constexpr int ID_PALETTE_TYPE = Cmd(32780);
inline constexpr int ID_NEW_COLLECTION = Cmd(32781);
inline constexpr int ID_BANNER_SLOT = Cmd(32776);
inline constexpr int ID_INTERVAL_SLOT = Cmd(32783);
inline constexpr int ID_NEXT_IMAGE = Cmd(32784);
inline constexpr int ID_SETTINGS = Cmd(32785);
inline constexpr int ID_PAUSE_SLIDESHOW = Cmd(32786);
inline constexpr int ID_ORGANIZE_COLLECTION = Cmd(32787);
inline constexpr int ID_ORGANIZE_SCAN_FOLDER = Cmd(32788);
inline constexpr int ID_SUSPEND_SLIDESHOW = Cmd(32791);
inline constexpr int ID_RESUME_SLIDESHOW = Cmd(32792);
inline constexpr int ID_ADD_TO_FAVOURITES = Cmd(32790);
inline constexpr int ID_DISPLAY_CENTER = Cmd(32793);
inline constexpr int ID_DISPLAY_TILE = Cmd(32794);
inline constexpr int ID_COPY_TO_CLIPBOARD = Cmd(33795);
inline constexpr int ID_COLLECTION_SLOT = Cmd(32802);
inline constexpr int ID_CHOOSE_COLLECTION = Cmd(32803);
inline constexpr int ID_COLLECTION_WIZARD = Cmd(32804);
inline constexpr int ID_IMAGE_TO_FRAME = Cmd(32809);
inline constexpr int ID_BACK_IMAGE = Cmd(42775);
inline constexpr int ID_FORWARD_IMAGE = Cmd(42776);
inline constexpr int ID_SCAN_AND_PLAY = Cmd(42777);
inline constexpr int ID_ADD_TO_COLLECTION = Cmd(62773);
inline constexpr int ID_OPEN_LOADING_FILE = Cmd(60000);  // the single-instance hand-off
inline constexpr int ID_KEYBOARD_SHORTCUTS = Cmd(32850);  // Help, the list of keys (F1)
inline constexpr int ID_DELETE_FOR_GOOD = Cmd(32851);     // Shift+Delete, after a question
inline constexpr int ID_RENAME = Cmd(32852);              // F2
inline constexpr int ID_COPY_TO_FOLDER = Cmd(32853);
inline constexpr int ID_MOVE_TO_FOLDER = Cmd(32854);
inline constexpr int ID_OPEN_WITH = Cmd(32855);
inline constexpr int ID_SHOW_IN_FOLDER = Cmd(32856);
inline constexpr int ID_PROPERTIES = Cmd(32857);          // Alt+Return
inline constexpr int ID_OPEN_SELECTED = Cmd(32880);       // the grid's menu: opens the selected picture

// Status bar panes
inline constexpr int ID_INDICATOR_INFO = 57610;
inline constexpr int ID_INDICATOR_TYPE = 57611;

// Timers
inline constexpr int IDT_SLIDESHOW = 4062;  // the frame's 500 ms slide-show tick
inline constexpr int IDT_BANNER = 4063;         // the banner's frame advance
inline constexpr int IDT_BANNER_SETTLE = 4064;  // the banner's look at the settled toolbar

}  // namespace res
