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

}  // namespace platform
