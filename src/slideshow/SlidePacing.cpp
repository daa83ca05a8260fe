#include "slideshow/SlidePacing.h"

namespace slideshow {

platform::AutoResetEvent g_advanceEvent;
platform::AutoResetEvent g_handOffOpened;

bool CountSlideTick(float& ticks, bool paused, bool loaderBusy, int interval) {
    if (loaderBusy) ticks = 0.0f;
    bool advance = false;
    if (static_cast<float>(interval) <= ticks && !paused) {
        advance = true;
        ticks = 0.0f;
    }
    ticks += 1.0f;
    return advance;
}

// As a timed advance leaves the count: the N-th tick from now is the next advance.
void RestartSlideInterval(float& ticks, platform::AutoResetEvent& advance) {
    ticks = 1.0f;
    advance.Reset();
}

bool AdvanceNow(float& ticks, bool loaderBusy) {
    if (loaderBusy) return false;
    ticks = 0.0f;
    return true;
}

}  // namespace slideshow
