#include "platform/OwnEnvironment.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>

extern char** environ;

namespace platform {

namespace {

std::vector<std::string>& Own() {
    static std::vector<std::string> names;
    return names;
}

// setenv keeps the array it made to grow it later, and the next variable added frees it. The
// toolkit adds its own while other threads read the environment, so they are given a copy that
// is never freed, as the array the process started with never is.
void KeepEnvironmentArray() {
    static auto* const kept = new std::vector<std::unique_ptr<char*[]>>;
    std::size_t count = 0;
    while (environ[count]) ++count;
    kept->push_back(std::make_unique<char*[]>(count + 1));
    std::copy(environ, environ + count + 1, kept->back().get());
    environ = kept->back().get();
}

}  // namespace

void SetForThisProcessOnly(const char* name, const char* value) {
    if (std::getenv(name) || ::setenv(name, value, 1) != 0) return;
    Own().emplace_back(name);
    KeepEnvironmentArray();
}

const std::vector<std::string>& VariablesForThisProcessOnly() { return Own(); }

std::vector<std::string> EnvironmentForPrograms() {
    std::vector<std::string> entries;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string_view text(*entry);
        const std::string_view name = text.substr(0, text.find('='));
        if (std::none_of(Own().begin(), Own().end(), [&](const std::string& own) { return own == name; }))
            entries.emplace_back(text);
    }
    return entries;
}

}  // namespace platform
