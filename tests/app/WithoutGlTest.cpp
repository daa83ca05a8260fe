#include "app/WithoutGl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

std::optional<std::string> Gl() {
    const char* value = std::getenv("GDK_GL");
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// GL is off while the display opens; afterwards the environment the programs started later
// inherit is as it was, a user's own choice included.
TEST(WithoutGl, OffForTheOpeningAndTheEnvironmentAsItWasAfter) {
    const struct {
        std::optional<std::string> before;
        std::string during;
    } cases[] = {{std::nullopt, "disable"}, {"always", "always"}, {"", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before.value_or("(unset)"));
        if (c.before)
            ::setenv("GDK_GL", c.before->c_str(), 1);
        else
            ::unsetenv("GDK_GL");
        {
            const app::WithoutGl noGl;
            EXPECT_EQ(Gl(), c.during);
        }
        EXPECT_EQ(Gl(), c.before);
    }
    ::unsetenv("GDK_GL");
}

}  // namespace
