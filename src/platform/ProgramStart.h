#pragma once
// Starting other programs without waiting for them: no shell, one argument, a working folder of
// their own. Their ends are collected later, so no zombies pile up.
#include <cstddef>
#include <string>

namespace platform {

// Starts program with argument as its one argument (passed as it is, never through a shell), in
// workingFolder, with this process's environment. Does not wait for it. False, with errno set,
// when it could not be started (missing program or folder). Collects any earlier start that
// has ended.
bool StartProgram(const std::string& program, const std::string& argument, const std::string& workingFolder);

// Collects the programs started here that have ended; returns how many still run.
std::size_t ReapStartedPrograms();

}  // namespace platform
