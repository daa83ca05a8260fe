// The slide show's pace without a display: ticks counted against the interval, a busy loader,
// Pause and Next, and the advance event they set.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/AutoResetEvent.h"
#include "slideshow/SlidePacing.h"

namespace {

using namespace std::chrono_literals;

// Steps: 't' a tick with the loader idle, 'b' a tick while it decodes, 'n' Next with it idle,
// 'N' Next while it decodes, 'p' the Pause button, 'r' the interval restarted (the show starts,
// a picture comes, Pause is released). Per step the result: '1' an advance was signalled, '0'
// none, '-' for Pause and restarts.
struct PaceCase {
    const char* name;
    int interval;
    const char* steps;
    const char* signals;
};

const PaceCase kCases[] = {
    {"position 1: every tick after the first", 1, "ttttt", "01111"},
    {"position 2: every second tick", 2, "tttttt", "001010"},
    {"position 10: every tenth tick", 10, "ttttttttttttttttttttt", "000000000010000000001"},
    {"a busy loader holds the advance; the count restarts after it", 3, "ttbbbtttt", "000000010"},
    {"busy at the very tick that was due", 2, "ttbttt", "000010"},
    {"paused: the timer is silent until Pause again", 1, "ttptttpt", "01-000-1"},
    {"Next advances now and the next timed one is a full interval later", 4, "ttntttttt", "001000010"},
    {"Next is refused while the loader decodes and leaves the count", 2, "tNtt", "0001"},
    {"Next works while paused, once per click", 1, "pnntt", "-1100"},
    // The count since the last advance must not shorten the picture that comes next.
    {"a restart just before the due tick puts the advance a whole interval off", 2, "tttrtrtt", "001-0-01"},
    {"position 1 after a restart: the very next tick", 1, "rtt", "-11"},
    {"position 3 after a restart: the third tick", 3, "tttttrttt", "00010-001"},
    {"Pause released with a restart: a whole interval, not at once", 2, "pttttprtt", "-0000--01"},
};

TEST(SlidePacing, TickSequences) {
    for (const PaceCase& c : kCases) {
        SCOPED_TRACE(c.name);
        float ticks = 0.0f;
        bool paused = false;
        platform::AutoResetEvent event;
        std::string signals;
        for (const char* step = c.steps; *step; ++step) {
            switch (*step) {
                case 't': signals += slideshow::CountSlideTick(ticks, paused, false, c.interval) ? '1' : '0'; break;
                case 'b': signals += slideshow::CountSlideTick(ticks, paused, true, c.interval) ? '1' : '0'; break;
                case 'n': signals += slideshow::AdvanceNow(ticks, false) ? '1' : '0'; break;
                case 'N': signals += slideshow::AdvanceNow(ticks, true) ? '1' : '0'; break;
                case 'p': paused = !paused; signals += '-'; break;
                case 'r': slideshow::RestartSlideInterval(ticks, event); signals += '-'; break;
            }
        }
        EXPECT_EQ(signals, c.signals);
    }
}

// Several advances while nobody waits count as one; a wait that succeeds clears the event.
TEST(AdvanceEvent, HoldsAtMostOneSignal) {
    platform::AutoResetEvent event;
    EXPECT_FALSE(event.WaitFor(0ms)) << "not signalled at start";
    event.Set();
    event.Set();
    event.Set();
    EXPECT_TRUE(event.WaitFor(0ms));
    EXPECT_FALSE(event.WaitFor(0ms)) << "the wait cleared it";
}

TEST(AdvanceEvent, OneSignalReleasesOneWaiter) {
    platform::AutoResetEvent event;
    std::atomic<int> released{0};
    std::thread a([&] { released += event.WaitFor(2s); });
    std::thread b([&] { released += event.WaitFor(300ms); });
    std::this_thread::sleep_for(50ms);
    event.Set();
    a.join();
    b.join();
    EXPECT_EQ(released, 1);
    EXPECT_FALSE(event.WaitFor(0ms));
}

// The timer runs whether or not a show runs: after an idle interval a signal is pending, and it
// stays pending (once) for the worker that starts next.
TEST(AdvanceEvent, IdleTicksLeaveOneSignalForTheNextShow) {
    platform::AutoResetEvent event;
    float ticks = 0.0f;
    for (int i = 0; i < 12; ++i)
        if (slideshow::CountSlideTick(ticks, false, false, 2)) event.Set();
    EXPECT_TRUE(event.WaitFor(0ms));
    EXPECT_FALSE(event.WaitFor(0ms));
}

// The show's first picture: the advance the idle timer left is gone when the show starts.
TEST(AdvanceEvent, ARestartDropsThePendingAdvance) {
    platform::AutoResetEvent event;
    float ticks = 0.0f;
    for (int i = 0; i < 12; ++i)
        if (slideshow::CountSlideTick(ticks, false, false, 2)) event.Set();
    slideshow::RestartSlideInterval(ticks, event);
    EXPECT_FALSE(event.WaitFor(0ms));
    EXPECT_FALSE(slideshow::CountSlideTick(ticks, false, false, 2));
    EXPECT_TRUE(slideshow::CountSlideTick(ticks, false, false, 2));
}

}  // namespace
