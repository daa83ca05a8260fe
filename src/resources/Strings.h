#pragma once
// The program's own texts, with the string ids they are known by.
#include <utility>

#include "resources/ResourceIds.h"

namespace res {

struct Text {
    int id;
    const char* text;
};

inline constexpr Text IDS_APP_TITLE{57344, "Kalidrome"};
inline constexpr Text IDS_COLLECTION_FOLDER{57608, "Collection"};
inline constexpr Text IDS_FAVOURITES_FOLDER{57638, "Favourites"};
inline constexpr Text IDS_SCAN_HISTORY_FOLDER{57346, "Scan and play history"};

// Status bar's idle message, and the captions of the collection buttons (not drawn).
inline constexpr const char* kIdleMessage = "Ready";
// An operation on an animation acts on the frame shown and stops the playback.
inline constexpr const char* kAnimationStopped = "Animation stopped";
inline constexpr const char* kCollectionButtonText = "Collection";
inline constexpr const char* kChooseButtonText = "Choise";

// The root folder's own name, inside the program's data folder.
inline constexpr const char* kRootDirName = "RootDir";
// The framework's name for a new document, and what this program calls it.
inline constexpr const char* kUntitled = "Untitled";
inline constexpr const char* kZeroTitle = "Zero";
// A picture pasted from the clipboard, until Save As names it; what Ctrl+V says when it cannot.
inline constexpr const char* kPastedTitle = "Pasted picture";
inline constexpr const char* kPastedMessage = "Pasted picture, not saved yet: Save As writes it";
inline constexpr const char* kNothingToPaste = "Nothing to paste: the clipboard holds no picture";
inline constexpr const char* kPasteUnreadable = "The clipboard's picture could not be read: %s";

// Settings profile: sections and entries.
inline constexpr const char* kProfileFile = "Kalidrome.ini";
inline constexpr const char* kSectionPaths = "Paths";
inline constexpr const char* kEntryRootDir = "RootDir";
inline constexpr const char* kSectionFrame = "Frame";
inline constexpr const char* kEntryClassName = "ClassName";
inline constexpr const char* kEntryLoadingFile = "LoadingFile";
inline constexpr const char* kSectionTypes = "Types";
inline constexpr const char* kSectionRecentFiles = "Recent File List";
inline constexpr const char* kSectionLinks = "Links";
inline constexpr const char* kEntryHomepage = "Homepage";
inline constexpr const char* kEntryFileServer = "FileServer";
inline constexpr const char* kEntryMail = "Mail";
// The wallpaper as the desktop settings record it.
inline constexpr const char* kSectionDesktop = "Desktop";
inline constexpr const char* kEntryWallpaper = "Wallpaper";
inline constexpr const char* kEntryWallpaperStyle = "WallpaperStyle";
inline constexpr const char* kEntryTileWallpaper = "TileWallpaper";

// The program's own links (the banner and the About box), unless the profile's "Links" section
// names others.
inline constexpr const char* kDefaultHomepage = "https://kalidrome.example.org/";
inline constexpr const char* kDefaultFileServer = "ftp://ftp.kalidrome.example.org/pub/kalidrome/";
inline constexpr const char* kDefaultMail = "mailto:kalidrome@example.org";

// About box: the title, the version line made from the version number, the buttons.
inline constexpr const char* kAboutTitle = "About";
// "Kalidrome version " and the version number with three decimals, whatever the locale.
inline constexpr const char* kVersionPrefix = "Kalidrome version ";
inline constexpr double kVersionNumber = 2.5;
inline constexpr int kVersionDecimals = 3;
inline constexpr const char* kHomepageButton = "www";
inline constexpr const char* kFileServerButton = "ftp";
inline constexpr const char* kMailButton = "E-mail";
inline constexpr const char* kCloseButton = "Close";
// A link that no program takes (%s: the link, then the reason).
inline constexpr const char* kLinkNotOpened = "No program could open\n%s\n\n%s";

// Open dialog (and Save As, without the formats only read): description and pattern pairs; a later
// format's pair follows the first six, so that each filter's index still names its library format
// code.
inline constexpr const char* kImageFileFilter =
    "Supported files(*.bmp;*.gif;*.jpg;*.tga;*.pcx;*.tif;*.png;*.webp;*.avif;*.heic;*.jxl;*.svg)|"
    "*.bmp; *.gif; *.jpg; *.tga; *.pcx; *.tif; *.png; *.webp; *.avif; *.heic; *.jxl; *.svg|"
    "BMP Files(*.BMP)|*.BMP|GIF Files(*.GIF)|*.GIF|PCX Files(*.PCX)|*.PCX|Targa Files(*.TGA)|*.TGA|"
    "Jpeg Files(*.JPG)|*.JPG|Tif Files(*.TIF)|*.TIF|PNG Files(*.PNG)|*.PNG|WebP Files(*.WEBP)|*.WEBP|"
    "AVIF Files(*.AVIF)|*.AVIF|HEIC Files(*.HEIC)|*.HEIC|JPEG XL Files(*.JXL)|*.JXL|SVG Files(*.SVG)|*.SVG||";
// Other names the same files go by, matched beside the filter's own patterns.
inline constexpr std::pair<const char*, const char*> kImagePatternAliases[] = {
    {"*.jpg", "*.jpeg"}, {"*.jpg", "*.jpe"}, {"*.tif", "*.tiff"}, {"*.heic", "*.heif"}, {"*.svg", "*.svgz"}};

// The framework's file-open messages (%1 is the path).
inline constexpr const char* kFileNotFound = "%1 was not found.";
inline constexpr const char* kFileAccessDenied = "Access to %1 was denied.";
inline constexpr const char* kFailedToOpenDoc = "Failed to open document.";
// A pipe, device, socket or folder given as a picture.
inline constexpr const char* kNotAPictureFile = "%1 is not a picture file.";

// Scan and play: the folder chooser's title, the status line, the end of a walk.
inline constexpr const char* kChooseScanFolderTitle = "Choise sliding folder and press OK button";
inline constexpr const char* kScanStatusFormat = "Scaning folder: %s";
inline constexpr const char* kScanFinishedMessage = "Scan and play procedure finished";
inline constexpr const char* kInformationCaption = "Information";

// The Services menu's collection part and the collection chooser.
inline constexpr const char* kNewCollectionItem = "Create new collection";
inline constexpr const char* kOrganizeCollectionItem = "Organize collection folder";
inline constexpr const char* kStartScanItem = "Start scan and play";
inline constexpr const char* kOrganizeScanFolderItem = "Organize scan folder";
inline constexpr const char* kCollectionsPopup = "Collections";
// The last item of a list longer than its commands reach.
inline constexpr const char* kMoreItems = "...";
// A folder that no program could show (%s: the folder, then the reason).
inline constexpr const char* kFolderNotOpened = "No program could open\n%s\n\n%s";
// Why "Collection" added nothing, in the status bar (%s: the collection's name, then the reason).
inline constexpr const char* kNotAddedFormat = "Not added to %s: %s";
inline constexpr const char* kNoPictureShown = "no picture is shown";
inline constexpr const char* kCollectionGone = "the collection is gone; Favourites is chosen now";

// The "New collection" dialog.
inline constexpr const char* kNewCollectionTitle = "New collection";
inline constexpr const char* kNewCollectionLabel = "New collection:";
inline constexpr const char* kNewCollectionRefused = "Impossible create collection with such name.";
inline constexpr const char* kWarningCaption = "Warning";

// Menu prompts and tooltips ("prompt\ntooltip"), by command id.
inline constexpr Text kCommandPrompts[] = {
    {ID_FILE_NEW, "Create a new document\nNew"},
    {ID_FILE_OPEN, "Open an existing document\nOpen"},
    {ID_FILE_CLOSE, "Close the active document\nClose"},
    {ID_FILE_SAVE, "Save the active document\nSave"},
    {ID_FILE_SAVE_AS, "Save the active document with a new name\nSave As"},
    {ID_APP_ABOUT, "About Kalidrome\nAbout"},
    {ID_APP_EXIT, "Quit the application; prompts to save documents\nExit"},
    {ID_BACK_IMAGE, "Back image\nBack"},
    {ID_FORWARD_IMAGE, "Forward image\nForward"},
    {ID_SCAN_AND_PLAY, "Scan and play choosed folder and subfolders\nScan and play"},
    {ID_NEXT_IMAGE, "Find next image\nNext"},
    {ID_PAUSE_SLIDESHOW, "Pause slide show\nPause"},
    {ID_INTERVAL_SLOT, "Set interval update\nInterval update"},
    {ID_SETTINGS, "Settings\nSettings"},
    {ID_EDIT_CLEAR, "Move the shown file to the Trash\nDelete"},
    {ID_DELETE_FOR_GOOD, "Delete the shown file for good\nDelete permanently"},
    {ID_RENAME, "Give the shown file another name\nRename"},
    {ID_COPY_TO_FOLDER, "Copy the shown file into another folder\nCopy to"},
    {ID_MOVE_TO_FOLDER, "Move the shown file into another folder\nMove to"},
    {ID_OPEN_WITH, "Open the shown file with another program\nOpen With"},
    {ID_SHOW_IN_FOLDER, "Show the shown file in the file manager\nShow in folder"},
    {ID_PROPERTIES, "What the shown file says about itself\nProperties"},
    {ID_EDIT_UNDO, "Undo the last action\nUndo"},
    {ID_EDIT_REDO, "Redo the action undone last\nRedo"},
    {ID_EDIT_COPY, "Copy the picture to the clipboard\nCopy"},
};

// Actions on the shown file (%s: its path, then the reason).
inline constexpr const char* kNotTrashed = "%s could not be moved to the Trash: %s.";
inline constexpr const char* kNotRestored = "%s could not be put back: %s.";
inline constexpr const char* kNotDeleted = "%s could not be deleted: %s.";
inline constexpr const char* kNotRenamed = "%s cannot be the file's name: %s.";
inline constexpr const char* kNotMoved = "%s could not be renamed: %s.";
inline constexpr const char* kNotShownNow = "it is not the file shown now";
inline constexpr const char* kNameTakenNow = "another file has its old name now";
inline constexpr const char* kRenameTitle = "Rename";
inline constexpr const char* kPropertiesTitle = "Properties";
// Copy to... and Move to...: the folder chooser's titles, what the first pane says after it (%s:
// where the file arrived), and a failure (%s: the file, then the reason).
inline constexpr const char* kCopyToTitle = "Copy to folder";
inline constexpr const char* kMoveToTitle = "Move to folder";
inline constexpr const char* kCopiedTo = "Copied to %s";
inline constexpr const char* kMovedTo = "Moved to %s";
inline constexpr const char* kNotCopied = "%s could not be copied: %s.";
inline constexpr const char* kNotMovedTo = "%s could not be moved: %s.";
// Open With...: the chooser (%s: the file's name), no program for it, a start that failed (%s: the
// program, then the reason).
inline constexpr const char* kOpenWithTitle = "Open With";
inline constexpr const char* kOpenWithPrompt = "Open \"%s\" with:";
inline constexpr const char* kNoProgramFor = "No program of the desktop opens %s.";
inline constexpr const char* kNotStarted = "%s could not be started: %s.";
inline constexpr const char* kRenameLabel = "New name:";
// Saving a turned JPEG whose edge is not a whole number of blocks.
inline constexpr const char* kPartialBlocksQuestion =
    "The picture's width or height is not a whole number of JPEG blocks, so it cannot be turned "
    "without loss as it is.\n\nTrim cuts the partial blocks off its edge (at most 15 pixels) and turns "
    "the rest without loss; Encode again keeps every pixel and encodes the picture once more.";
inline constexpr const char* kTrimButton = "&Trim";
inline constexpr const char* kEncodeAgainButton = "&Encode again";
// Shift+Delete's question (%s: the file's name).
inline constexpr const char* kDeleteForGoodQuestion = "Delete \"%s\" for good?\nIt will not go to the Trash.";

}  // namespace res
