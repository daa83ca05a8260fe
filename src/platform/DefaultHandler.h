#pragma once
// Opening a link, folder or file with the desktop's default handler for it (the web browser for
// http, the file-transfer client for ftp, the mail program for mailto, the file manager for a
// folder), as the desktop's settings choose. The link is handed over as one argument, never
// through a shell.
#include <string>

namespace platform {

// Starts the default handler of the uri's scheme (or of what it names) on it; does not wait for
// the handler to end. False, with the reason in `error`, when no handler takes it or the
// handler could not be started.
bool OpenWithDefaultHandler(const std::string& uri, std::string& error);

}  // namespace platform
