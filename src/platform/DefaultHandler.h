#pragma once
// Opening a link, folder or file with the desktop's default handler for it (the web browser for
// http, the file-transfer client for ftp, the mail program for mailto, the file manager for a
// folder), as the desktop's settings choose. The link is handed over as one argument, never
// through a shell. And which programs the desktop offers for a kind of file.
#include <string>
#include <vector>

namespace platform {

// Starts the default handler of the uri's scheme (or of what it names) on it; does not wait for
// the handler to end. False, with the reason in `error`, when no handler takes it or the
// handler could not be started.
bool OpenWithDefaultHandler(const std::string& uri, std::string& error);

// The desktop file ids of the programs the desktop offers for a MIME type, in its order of
// preference: its default first, then every other program registered for the type or for a type
// it derives from.
std::vector<std::string> ProgramsFor(const std::string& mimeType);

// A program the desktop offers: its desktop file id and the name it shows.
struct Program {
    std::string id;
    std::string name;
};
// The programs for the file's content type (as the desktop tells it from the name and the first
// bytes), in ProgramsFor's order; empty when the desktop offers none.
std::vector<Program> ProgramsForFile(const std::string& path);
// Starts the program on the file, with the file as its argument and no shell; does not wait.
// False, with the reason, when it could not be started.
bool OpenFileWith(const std::string& programId, const std::string& path, std::string& error);

}  // namespace platform
