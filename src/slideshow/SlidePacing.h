#pragma once
// The slide show's pace, as the window thread keeps it: a 500 ms tick counted against the
// interval slider, and Next. The worker waits on g_advanceEvent; these decide when it is set.
#include "platform/AutoResetEvent.h"

namespace slideshow {

inline constexpr int kSlideTickMs = 500;

// Set by the window thread when the worker may open the next image. It runs, and is set, whether
// or not a show runs, so a show that starts after an idle interval would find one signal
// pending: the show's start drops it (RestartSlideInterval).
extern platform::AutoResetEvent g_advanceEvent;

// Set by the window thread once it has opened what a start of the program handed over. A start
// ends as soon as its message is taken, before the window opens it: the walk waits for this
// before it takes the next advance, so that one counted while the start ran (a slow start on a
// busy machine) is dropped by the opening and the picture gets its whole interval.
extern platform::AutoResetEvent g_handOffOpened;

// One tick of the frame's timer with the interval (in ticks) read from the slider. A tick that
// finds the loader busy restarts the count, so the advance comes on the interval's tick after a
// load ends. True when this tick is to signal an advance; never while paused.
bool CountSlideTick(float& ticks, bool paused, bool loaderBusy, int interval);

// The interval starts again now: the show has started, a picture has come, or Pause was
// released. The next timed advance comes a full interval of ticks later, and an advance still
// pending (from ticks counted while nothing was shown) is dropped. The caller restarts its tick
// timer at the same moment, so that the interval's first tick is 500 ms away.
void RestartSlideInterval(float& ticks, platform::AutoResetEvent& advance);

// Next: refused while the loader is busy. Otherwise true (signal now), and the next timed
// advance comes a full interval later. Pause does not hold it back.
bool AdvanceNow(float& ticks, bool loaderBusy);

}  // namespace slideshow
