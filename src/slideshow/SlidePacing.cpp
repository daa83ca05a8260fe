#include "slideshow/SlidePacing.h"

namespace slideshow {

platform::AutoResetEvent g_advanceEvent;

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

bool AdvanceNow(float& ticks, bool loaderBusy) {
    if (loaderBusy) return false;
    ticks = 0.0f;
    return true;
}

}  // namespace slideshow
