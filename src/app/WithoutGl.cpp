#include "app/WithoutGl.h"

#include <cstdlib>

namespace app {

namespace {
constexpr const char* kVariable = "GDK_GL";
}

WithoutGl::WithoutGl() {
    if (std::getenv(kVariable)) return;
    m_set = ::setenv(kVariable, "disable", 1) == 0;
}

WithoutGl::~WithoutGl() {
    if (m_set) ::unsetenv(kVariable);
}

}  // namespace app
