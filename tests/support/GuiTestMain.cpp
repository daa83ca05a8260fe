// main() of the GUI test programs: GoogleTest on a started toolkit with the PNG handler that
// screenshots are read with.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new wxApp);
    int guiArgc = 1;
    char* guiArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(guiArgc, guiArgv)) return 1;
    wxImage::AddHandler(new wxPNGHandler);
    const int result = RUN_ALL_TESTS();
    wxEntryCleanup();
    return result;
}
