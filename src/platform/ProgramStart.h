#pragma once
// Starting other programs, waiting for them or not: no shell, one argument, a working folder of
// their own. Their ends are collected as they come, so no zombie stays behind.
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// Starts program with argument as its one argument (passed as it is, never through a shell), in
// workingFolder, with this process's environment. Does not wait for it. False, with errno set,
// when it could not be started (missing program or folder). Its end is collected as soon as it
// comes.
bool StartProgram(const std::string& program, const std::string& argument, const std::string& workingFolder);

// Runs program (looked up in PATH) with the arguments as they are, no shell, and waits up to
// timeout for its end. True when it ended with status 0; false when it could not be started,
// failed, or still runs at the timeout (it is then left to end by itself, and collected).
bool RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                std::chrono::milliseconds timeout);

// Starts program as StartProgram does and waits for its end, asking stopped() every few
// milliseconds: once it is true the wait gives up and the program, left to run, is collected when
// it ends. False, with errno set, when it could not be started; true once it ended or the wait
// gave up.
bool StartProgramAndWait(const std::string& program, const std::string& argument, const std::string& workingFolder,
                         const std::function<bool()>& stopped);

// How many of the programs started here still run (collecting those that have ended).
std::size_t ReapStartedPrograms();

}  // namespace platform
