#pragma once
// Starting other programs: no shell, one argument, a working folder of their own. Their ends are
// always collected, so no zombies pile up.
#include <cstddef>
#include <functional>
#include <string>

namespace platform {

// Starts program with argument as its one argument (passed as it is, never through a shell), in
// workingFolder, with this process's environment. Does not wait for it. False, with errno set,
// when it could not be started (missing program or folder). Collects any earlier start that
// has ended.
bool StartProgram(const std::string& program, const std::string& argument, const std::string& workingFolder);

// Starts program as StartProgram does and waits until it has ended, collecting it. stopped is
// asked every few milliseconds: once it is true the wait gives up and the program, left to run,
// is collected later like those of StartProgram. False, with errno set, when it could not be
// started; true once it ended or the wait gave up.
bool RunProgram(const std::string& program, const std::string& argument, const std::string& workingFolder,
                const std::function<bool()>& stopped);

// Collects the programs started here that have ended; returns how many still run.
std::size_t ReapStartedPrograms();

}  // namespace platform
