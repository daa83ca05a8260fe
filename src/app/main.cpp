#include "app/Launch.h"
#include "app/VantoscopeApp.h"
#include "platform/ExecutablePath.h"
#include "platform/OwnEnvironment.h"

int main(int argc, char** argv) {
    // The viewer draws through cairo alone: loading and probing the GL driver when the display
    // opens was most of the toolkit's start and tens of megabytes of its memory.
    platform::SetForThisProcessOnly("GDK_GL", "disable");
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
