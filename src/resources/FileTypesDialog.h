#pragma once
// Dialog 139, the file-types dialog: its texts and controls.
namespace res {

inline constexpr int IDD_FILE_TYPES = 139;
inline constexpr const char* kFileTypesTitle = "Extention tunning";
inline constexpr const char* kFileTypesPrompt =
    "Choose, what types of files will be execute with Kalidrome program.";

// The check boxes, top to bottom, with the profile name of the type each one sets.
struct FileTypeCheckBox {
    int id;
    const char* text;
    const char* typeName;
};
inline constexpr FileTypeCheckBox kFileTypeCheckBoxes[] = {
    {1001, "BMP file type executed with Kalidrome", "BMP"},
    {1002, "JPG file type executed with Kalidrome", "JPG"},
    {1003, "GIF file type executed with Kalidrome (betta)", "GIF"},
    {1004, "TIF file type executed with Kalidrome (betta)", "TIF"},
    {1005, "PCX file type executed with Kalidrome (betta)", "PCX"},
    {1006, "TGA file type executed with Kalidrome (betta)", "TGA"},
    {1007, "PNG file type executed with Kalidrome", "PNG"},
    {1008, "WEBP file type executed with Kalidrome", "WEBP"},
    {1009, "AVIF file type executed with Kalidrome", "AVIF"},
    {1010, "HEIC file type executed with Kalidrome", "HEIC"},
    {1011, "JXL file type executed with Kalidrome", "JXL"},
    {1012, "SVG file type executed with Kalidrome", "SVG"},
};
inline constexpr int IDC_FILE_TYPE_FIRST = 1001;
inline constexpr int IDC_FILE_TYPE_LAST = 1012;

// The dialog's own OK and Cancel.
inline constexpr int IDOK_FILE_TYPES = 1;
inline constexpr int IDCANCEL_FILE_TYPES = 2;

}  // namespace res
