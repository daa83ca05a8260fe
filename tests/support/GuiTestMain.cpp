// main() of the GUI test programs: GoogleTest on a started toolkit with the PNG handler that
// screenshots are read with.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>

namespace {

// A failed toolkit assertion fails the test that made it: its dialog would wait for a click that
// never comes.
void FailTheTest(const wxString& file, int line, const wxString& function, const wxString& condition,
                 const wxString& message) {
    ADD_FAILURE_AT(file.utf8_string().c_str(), line)
        << "wxWidgets assertion \"" << condition.utf8_string() << "\" failed in " << function.utf8_string() << ": "
        << message.utf8_string();
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new wxApp);
    int guiArgc = 1;
    char* guiArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(guiArgc, guiArgv)) return 1;
    wxSetAssertHandler(FailTheTest);
    wxImage::AddHandler(new wxPNGHandler);
    const int result = RUN_ALL_TESTS();
    wxEntryCleanup();
    return result;
}
