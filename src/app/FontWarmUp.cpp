#include "app/FontWarmUp.h"

#include <fontconfig/fontconfig.h>

namespace app {

// FcInit loads the configuration once per process; the toolkit's own call later finds it done.
FontWarmUp::FontWarmUp() : m_thread([] { FcInit(); }) {}

FontWarmUp::~FontWarmUp() { m_thread.join(); }

}  // namespace app
