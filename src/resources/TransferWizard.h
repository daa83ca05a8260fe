/*
 * Holds only compile-time constants, no state or logic, for a three-step copy or move of a
 * collection, grouped in the order choice, progress, end rather than by page number.
 */
#pragma once
// The collection wizard, pages 148 (choice), 150 (progress) and 149 (end): texts and controls.
namespace res {

inline constexpr const char* kCollectionWizardCaption = "Collection wizard";
inline constexpr const char* kFileWizardTitle = "File wizard";

// Page 1, the choice.
inline constexpr int IDD_FILE_TRANSFER = 148;
// Control ids are unique only within their own page: 1001 is this box here and the total size on
// the progress page, so look a control up from its page. The range 1000 to 1013 also stays clear
// of the shifted menu commands, which run from 768 to 880 and resume at 1795.
inline constexpr int IDC_INCLUDE_SUBFOLDERS = 1001;
inline constexpr int IDC_MOVE_FILES = 1006;
// Its number is higher than the move button's, so create the buttons by group order, not by id:
// wxWidgets starts a radio group at the button carrying wxRB_GROUP.
inline constexpr int IDC_COPY_FILES = 1007;  // first of the mode's radio group
inline constexpr int IDC_BROWSE_TARGET = 1009;
inline constexpr int IDC_BROWSE_COLLECTION = 1010;
inline constexpr int IDC_COLLECTION = 1011;
inline constexpr int IDC_TARGET_FOLDER = 1012;
inline constexpr const char* kChooseCollectionPrompt = "Choose cory/move a collection";
inline constexpr const char* kBrowseCollectionText = "Collection";
inline constexpr const char* kIncludeSubfoldersText = "Include subfolders";
inline constexpr const char* kCopyFilesText = "Copy all file from choosen collection to target folder.";
inline constexpr const char* kMoveFilesText =
    "Move all files from chosen collections. \nAttention! Source files and the collection will be removed.";
inline constexpr const char* kChooseTargetPrompt = "Please choose a target directory for copy/move the collection.";
inline constexpr const char* kBrowseButtonText = "Browse";
inline constexpr const char* kChooseCollectionTitle = "Chooose a collection.";
inline constexpr const char* kChooseTargetTitle = "Choose destination folder";

// Page 2, the progress.
inline constexpr int IDD_FILE_PROGRESS = 150;
inline constexpr int IDC_FILE_COUNT = 1000;
inline constexpr int IDC_TOTAL_SIZE = 1001;
inline constexpr int IDC_AVAILABLE_SPACE = 1002;
inline constexpr int IDC_TOTAL_SPACE = 1004;
inline constexpr int IDC_TRANSFER_PROGRESS = 1013;
// Differs from the timers 4062 to 4064 in ResourceIds.h, so a handler can tell them apart by id.
inline constexpr int IDT_TRANSFER_PROGRESS = 4058;
inline constexpr int kTransferRefreshMs = 100;
inline constexpr const char* kAvailableSpaceLabel = "Avialable disk space";
inline constexpr const char* kFileCountLabel = "Number of files: /All file's size";
inline constexpr const char* kTotalSpaceLabel = "Total space";
inline constexpr const char* kProgressLabel = "Transfer progres:";

// Page 3, the end, with what became of the files.
inline constexpr int IDD_FILE_FINISHED = 149;
inline constexpr const char* kTransferFinished = "File transfer fininshed.";
// %llu reads an unsigned long long, so cast a count of another type, such as std::size_t, before
// formatting.
inline constexpr const char* kTransferredFormat = "Transferred files: %llu";
inline constexpr const char* kFailedFormat = "Failed files: %llu";
inline constexpr int kFailuresListed = 5;

}  // namespace res
