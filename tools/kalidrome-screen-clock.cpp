// For tools/viewer-bench.sh: how long a program takes until a colour is on the screen.
//
//   kalidrome-screen-clock runs N PROGRAM [ARG...]        median ms of N runs of a program to its end
//   kalidrome-screen-clock until R,G,B [--keep] PROGRAM [ARG...]
//        starts PROGRAM and prints "MS RSS_KB PID" once R,G,B shows on the screen (MS from the
//        start), RSS_KB the program's resident memory half a second later; ends it unless --keep
// The screen is read by rows of the root window (XGetImage), so polling costs little.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

pid_t Spawn(char** argv) {
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) return -1;
    return pid;
}

int Runs(int n, char** argv) {
    std::vector<double> times;
    for (int i = 0; i < n; ++i) {
        const Clock::time_point start = Clock::now();
        const pid_t pid = Spawn(argv);
        if (pid < 0) return 1;
        int status = 0;
        waitpid(pid, &status, 0);
        times.push_back(Ms(Clock::now() - start));
    }
    std::sort(times.begin(), times.end());
    std::printf("%.2f\n", times[times.size() / 2]);
    return 0;
}

// True when enough sampled pixels are within a small distance of the colour.
bool ColourShown(Display* display, Window root, int width, int height, const int rgb[3]) {
    int hits = 0;
    for (int y = height / 16; y < height; y += height / 16) {
        XImage* row = XGetImage(display, root, 0, y, static_cast<unsigned>(width), 1, AllPlanes, ZPixmap);
        if (!row) continue;
        for (int x = 0; x < width; x += 2) {
            const unsigned long p = XGetPixel(row, x, 0);
            const int c[3] = {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255),
                              static_cast<int>(p & 255)};
            if (std::abs(c[0] - rgb[0]) < 48 && std::abs(c[1] - rgb[1]) < 48 && std::abs(c[2] - rgb[2]) < 48) ++hits;
        }
        XDestroyImage(row);
    }
    return hits >= 16;
}

long ResidentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

int Until(const char* colour, bool keep, char** argv) {
    int rgb[3];
    if (std::sscanf(colour, "%d,%d,%d", &rgb[0], &rgb[1], &rgb[2]) != 3) return 2;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "kalidrome-screen-clock: no display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    const int width = DisplayWidth(display, DefaultScreen(display));
    const int height = DisplayHeight(display, DefaultScreen(display));
    const Clock::time_point start = Clock::now();
    const pid_t pid = Spawn(argv);
    if (pid < 0) return 1;
    const Clock::time_point deadline = start + std::chrono::seconds(20);
    bool shown = false;
    while (!shown && Clock::now() < deadline) {
        shown = ColourShown(display, root, width, height, rgb);
        if (!shown) std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    const double ms = Ms(Clock::now() - start);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const long rss = ResidentKb(pid);
    if (!keep) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    XCloseDisplay(display);
    if (!shown) return 1;
    std::printf("%.1f %ld %ld\n", ms, rss, static_cast<long>(pid));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "runs") == 0) return Runs(std::max(1, std::atoi(argv[2])), argv + 3);
    if (argc >= 4 && std::strcmp(argv[1], "until") == 0) {
        const bool keep = std::strcmp(argv[3], "--keep") == 0;
        if (keep && argc < 5) return 2;
        return Until(argv[2], keep, argv + (keep ? 4 : 3));
    }
    std::fprintf(stderr, "usage: kalidrome-screen-clock runs N PROGRAM [ARG...] | until R,G,B [--keep] PROGRAM [ARG...]\n");
    return 2;
}
