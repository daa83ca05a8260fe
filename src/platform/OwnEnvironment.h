#pragma once
// Variables the viewer sets for itself alone: set once at the very start, before any thread
// exists (the environment is shared by every thread and not safe to change later), left readable
// by threads while the toolkit adds variables of its own later, and taken out
// of the environment of every program it starts, so those find it as the user left it.
#include <string>
#include <vector>

namespace platform {

// Sets name=value for this process, unless the user has set the variable already.
void SetForThisProcessOnly(const char* name, const char* value);

// The variables set by SetForThisProcessOnly.
const std::vector<std::string>& VariablesForThisProcessOnly();

// This process's environment ("NAME=value" entries) without them: what a started program gets.
std::vector<std::string> EnvironmentForPrograms();

}  // namespace platform
