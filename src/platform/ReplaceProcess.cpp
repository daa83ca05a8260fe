/*
 * Builds the null-terminated argv that execv() takes from pointers into the caller's strings,
 * which must stay unchanged until the call.
 */
#include "platform/ReplaceProcess.h"

#include <unistd.h>

namespace platform {

void ReplaceProcess(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
}

}  // namespace platform
