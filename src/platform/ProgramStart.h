#pragma once
// Starting other programs without waiting for them: no shell, one argument, a working folder of
// their own. Their ends are collected as they come, so no zombie stays behind.
#include <cstddef>
#include <string>

namespace platform {

// Starts program with argument as its one argument (passed as it is, never through a shell), in
// workingFolder, with this process's environment. Does not wait for it. False, with errno set,
// when it could not be started (missing program or folder). Its end is collected as soon as it
// comes.
bool StartProgram(const std::string& program, const std::string& argument, const std::string& workingFolder);

// How many of the programs started here still run (collecting those that have ended).
std::size_t ReapStartedPrograms();

}  // namespace platform
