#pragma once
// Turning this process into another program (exec), as a launcher does.
#include <string>
#include <vector>

namespace platform {

// Runs program in place of this process with arguments (the first is the name it sees itself
// started as), this environment and the same process id. Returns only when that failed, with
// errno set.
void ReplaceProcess(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace platform
