#include "app/Launch.h"
#include "app/VantoscopeApp.h"
#include "platform/ExecutablePath.h"

int main(int argc, char** argv) {
    // Started by the launcher, the program is the launcher: its settings, its desktop entries.
    if (argc > 0) platform::AdoptLauncher(argv[0], app::kViewerFolderFromLauncher);
    // Like the framework's static application object, it exists before start-up begins.
    wxApp::SetInstance(new CVantoscopeApp);
    const int exitCode = wxGetApp().Main(argc, argv);
    // Shutting the GUI down deletes the application; a start that never opened it does it here.
    delete wxApp::GetInstance();
    wxApp::SetInstance(nullptr);
    return exitCode;
}
