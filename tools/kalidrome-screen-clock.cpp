// For tools/viewer-bench.sh: how long a program takes until a colour is on the screen.
//
//   kalidrome-screen-clock runs N PROGRAM [ARG...]        median ms of N runs of a program to its end
//   kalidrome-screen-clock until R,G,B [--stripes N] [--keep] PROGRAM [ARG...]
//        starts PROGRAM and prints "MS RSS_KB PID" once R,G,B shows on the screen (MS from the
//        start), RSS_KB the program's resident memory once settled (from half a second later, when
//        it grew by less than 1 MB in a quarter of a second: a viewer that showed a quick look is
//        measured with its full picture); ends it unless --keep
//        (and when the colour never shows).
//        With --stripes, the colour counts only once one row of the screen crosses N separate
//        stripes of it: the whole of a striped picture is shown, as when fitted to the window.
//   kalidrome-screen-clock advances R,G,B R,G,B COUNT [--opened PATH]... PROGRAM [ARG...]
//        starts PROGRAM (ended at the end), waits for either colour, then for COUNT changes from
//        one to the other (a slide show of pictures of the two colours in turn). For each it prints
//        "LATENCY_MS GAP_MS": GAP from the change before, LATENCY from the first opening of a
//        PATH (a file, or any file in a folder, by inotify) since the change before, "nan" when
//        none was seen: what the viewer opens first when an advance is due.
//   kalidrome-screen-clock resize-latency WINDOW WIDTHxHEIGHT WIDTHxHEIGHT STEPS
//        resizes the window (an X id) in STEPS steps from the first size to the second and back,
//        as a window edge is dragged, and meanwhile pings it (_NET_WM_PING, which the toolkit
//        answers from its event loop) every 2 ms; prints "MAX_MS MEDIAN_MS PINGS" of the answers'
//        delays: how long the window's thread was kept from its events.
// The screen is read by rows of the root window (XGetImage), so polling costs little.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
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

void End(pid_t pid) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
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

struct Colour {
    int rgb[3];
    int stripes = 0;  // 0: enough pixels of it anywhere; N: N runs of it across one row

    bool Near(unsigned long p) const {
        const int c[3] = {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255),
                          static_cast<int>(p & 255)};
        return std::abs(c[0] - rgb[0]) < 48 && std::abs(c[1] - rgb[1]) < 48 && std::abs(c[2] - rgb[2]) < 48;
    }
};

std::optional<Colour> ParseColour(const char* text) {
    Colour colour;
    if (std::sscanf(text, "%d,%d,%d", &colour.rgb[0], &colour.rgb[1], &colour.rgb[2]) != 3) return std::nullopt;
    return colour;
}

class Screen {
public:
    Screen() : m_display(XOpenDisplay(nullptr)) {
        if (!m_display) return;
        m_root = DefaultRootWindow(m_display);
        m_width = DisplayWidth(m_display, DefaultScreen(m_display));
        m_height = DisplayHeight(m_display, DefaultScreen(m_display));
    }
    ~Screen() {
        if (m_display) XCloseDisplay(m_display);
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    bool Open() const { return m_display != nullptr; }

    // Rows a sixteenth of the screen apart, every other pixel. A stripe is a run of at least two
    // samples: a stray pixel of the picture's own that comes near the colour is none.
    bool Shows(const Colour& colour) const {
        int hits = 0;
        for (int y = m_height / 16; y < m_height; y += m_height / 16) {
            XImage* row = XGetImage(m_display, m_root, 0, y, static_cast<unsigned>(m_width), 1, AllPlanes, ZPixmap);
            if (!row) continue;
            int stripes = 0, run = 0;
            for (int x = 0; x < m_width; x += 2) {
                if (colour.Near(XGetPixel(row, x, 0))) {
                    ++hits;
                    if (++run == 2) ++stripes;
                } else {
                    run = 0;
                }
            }
            XDestroyImage(row);
            if (colour.stripes > 0 && stripes >= colour.stripes) return true;
        }
        return colour.stripes == 0 && hits >= 16;
    }

    // Polls until the colour shows or the deadline passes.
    bool WaitFor(const Colour& colour, Clock::time_point deadline) const {
        while (Clock::now() < deadline) {
            if (Shows(colour)) return true;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return false;
    }

private:
    Display* m_display;
    Window m_root = 0;
    int m_width = 0, m_height = 0;
};

long ResidentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

int Until(const Colour& colour, bool keep, char** argv) {
    const Screen screen;
    if (!screen.Open()) {
        std::fprintf(stderr, "kalidrome-screen-clock: no display\n");
        return 1;
    }
    const Clock::time_point start = Clock::now();
    const pid_t pid = Spawn(argv);
    if (pid < 0) return 1;
    const bool shown = screen.WaitFor(colour, start + std::chrono::seconds(20));
    const double ms = Ms(Clock::now() - start);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    long rss = ResidentKb(pid);
    for (const Clock::time_point until = Clock::now() + std::chrono::seconds(10); shown && Clock::now() < until;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        const long now = ResidentKb(pid);
        const bool settled = now - rss < 1024;
        rss = now;
        if (settled) break;
    }
    if (!keep || !shown) End(pid);
    if (!shown) return 1;
    std::printf("%.1f %ld %ld\n", ms, rss, static_cast<long>(pid));
    return 0;
}

// The moments files under the watched paths are opened, noted by a thread of its own, so that
// reading the screen does not delay them.
class Openings {
public:
    explicit Openings(const std::vector<const char*>& paths) : m_fd(inotify_init1(IN_CLOEXEC)) {
        for (const char* path : paths)
            if (inotify_add_watch(m_fd, path, IN_OPEN) < 0)
                std::fprintf(stderr, "kalidrome-screen-clock: cannot watch %s\n", path);
        m_thread = std::thread([this] { Note(); });
    }
    ~Openings() {
        m_done = true;
        m_thread.join();
        close(m_fd);
    }
    Openings(const Openings&) = delete;
    Openings& operator=(const Openings&) = delete;

    // The first opening after `since`, if any.
    std::optional<Clock::time_point> FirstAfter(Clock::time_point since) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        for (const Clock::time_point t : m_times)
            if (t > since) return t;
        return std::nullopt;
    }

private:
    void Note() {
        alignas(inotify_event) char buffer[4096];
        pollfd wait{m_fd, POLLIN, 0};
        while (!m_done) {
            if (poll(&wait, 1, 50) <= 0) continue;
            const Clock::time_point now = Clock::now();
            const ssize_t n = read(m_fd, buffer, sizeof buffer);
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // A folder's own opening is a listing, not a picture read.
                if (!(event->mask & IN_ISDIR)) {
                    const std::lock_guard<std::mutex> lock(m_mutex);
                    m_times.push_back(now);
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

    int m_fd;
    std::atomic<bool> m_done{false};
    std::mutex m_mutex;
    std::vector<Clock::time_point> m_times;
    std::thread m_thread;
};

int Advances(const Colour& first, const Colour& second, int count, const std::vector<const char*>& opened,
             char** argv) {
    const Screen screen;
    if (!screen.Open()) {
        std::fprintf(stderr, "kalidrome-screen-clock: no display\n");
        return 1;
    }
    Openings openings(opened);
    const pid_t pid = Spawn(argv);
    if (pid < 0) return 1;
    // The first picture: whichever colour it has, the changes go from it to the other and back.
    const Colour* next = nullptr;
    const Clock::time_point firstDeadline = Clock::now() + std::chrono::seconds(30);
    while (!next && Clock::now() < firstDeadline) {
        if (screen.Shows(first)) next = &second;
        else if (screen.Shows(second)) next = &first;
        else std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    Clock::time_point last = Clock::now();
    int changes = 0;
    for (; next && changes < count; ++changes) {
        if (!screen.WaitFor(*next, last + std::chrono::seconds(20))) break;
        const Clock::time_point now = Clock::now();
        const std::optional<Clock::time_point> due = openings.FirstAfter(last);
        if (due) std::printf("%.1f %.1f\n", Ms(now - *due), Ms(now - last));
        else std::printf("nan %.1f\n", Ms(now - last));
        std::fflush(stdout);
        last = now;
        next = next == &first ? &second : &first;
    }
    End(pid);
    return changes == count ? 0 : 1;
}

// A ping's answer comes to the root window, where every client selecting substructure notices
// gets it.
class Pinger {
public:
    Pinger(Display* display, Window window) : m_display(display), m_window(window) {
        m_protocols = XInternAtom(display, "WM_PROTOCOLS", False);
        m_ping = XInternAtom(display, "_NET_WM_PING", False);
        XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    }

    // The delay of one answer in ms; a negative number when none came within the deadline.
    double Ping(std::chrono::milliseconds deadline) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = m_window;
        event.xclient.message_type = m_protocols;
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(m_ping);
        event.xclient.data.l[1] = ++m_serial;
        event.xclient.data.l[2] = static_cast<long>(m_window);
        const Clock::time_point sent = Clock::now();
        XSendEvent(m_display, m_window, False, NoEventMask, &event);
        XFlush(m_display);
        pollfd wait{ConnectionNumber(m_display), POLLIN, 0};
        while (Clock::now() < sent + deadline) {
            while (XPending(m_display)) {
                XEvent answer;
                XNextEvent(m_display, &answer);
                if (answer.type == ClientMessage && answer.xclient.message_type == m_protocols &&
                    static_cast<Atom>(answer.xclient.data.l[0]) == m_ping && answer.xclient.data.l[1] == m_serial)
                    return Ms(Clock::now() - sent);
            }
            poll(&wait, 1, 1);
        }
        return -1;
    }

private:
    Display* m_display;
    Window m_window;
    Atom m_protocols = 0, m_ping = 0;
    long m_serial = 0;
};

int ResizeLatency(Window window, int w0, int h0, int w1, int h1, int steps) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "kalidrome-screen-clock: no display\n");
        return 1;
    }
    Pinger pinger(display, window);
    if (pinger.Ping(std::chrono::seconds(5)) < 0) {
        std::fprintf(stderr, "kalidrome-screen-clock: the window answers no ping\n");
        XCloseDisplay(display);
        return 1;
    }
    std::vector<double> delays;
    bool lost = false;
    for (int i = 0; i <= 2 * steps && !lost; ++i) {
        const int k = i <= steps ? i : 2 * steps - i;
        XResizeWindow(display, window, static_cast<unsigned>(w0 + (w1 - w0) * k / steps),
                      static_cast<unsigned>(h0 + (h1 - h0) * k / steps));
        XFlush(display);
        // A drag's pace: a new size every 40 ms or so, pinged throughout.
        const Clock::time_point next = Clock::now() + std::chrono::milliseconds(40);
        while (Clock::now() < next) {
            const double delay = pinger.Ping(std::chrono::seconds(5));
            if (delay < 0) {
                lost = true;
                break;
            }
            delays.push_back(delay);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    XCloseDisplay(display);
    if (lost || delays.empty()) return 1;
    const double max = *std::max_element(delays.begin(), delays.end());
    std::nth_element(delays.begin(), delays.begin() + delays.size() / 2, delays.end());
    std::printf("%.1f %.1f %zu\n", max, delays[delays.size() / 2], delays.size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int w0 = 0, h0 = 0, w1 = 0, h1 = 0;
    if (argc == 6 && std::strcmp(argv[1], "resize-latency") == 0 && std::sscanf(argv[3], "%dx%d", &w0, &h0) == 2 &&
        std::sscanf(argv[4], "%dx%d", &w1, &h1) == 2 && std::atoi(argv[5]) > 0)
        return ResizeLatency(static_cast<Window>(std::strtoul(argv[2], nullptr, 0)), w0, h0, w1, h1,
                             std::atoi(argv[5]));
    if (argc >= 4 && std::strcmp(argv[1], "runs") == 0) return Runs(std::max(1, std::atoi(argv[2])), argv + 3);
    const bool until = argc >= 4 && std::strcmp(argv[1], "until") == 0;
    const bool advances = argc >= 6 && std::strcmp(argv[1], "advances") == 0;
    if (until || advances) {
        std::optional<Colour> colour = ParseColour(argv[2]);
        std::optional<Colour> other = advances ? ParseColour(argv[3]) : colour;
        const int count = advances ? std::atoi(argv[4]) : 0;
        std::vector<const char*> opened;
        bool keep = false;
        int at = advances ? 5 : 3;
        for (; at + 1 < argc; ++at) {
            if (until && std::strcmp(argv[at], "--keep") == 0) keep = true;
            else if (until && std::strcmp(argv[at], "--stripes") == 0 && at + 2 < argc && colour)
                colour->stripes = std::atoi(argv[++at]);
            else if (advances && std::strcmp(argv[at], "--opened") == 0 && at + 2 < argc) opened.push_back(argv[++at]);
            else break;
        }
        if (colour && other && at < argc && (until || count > 0))
            return until ? Until(*colour, keep, argv + at) : Advances(*colour, *other, count, opened, argv + at);
    }
    std::fprintf(stderr,
                 "usage: kalidrome-screen-clock runs N PROGRAM [ARG...]\n"
                 "     | until R,G,B [--stripes N] [--keep] PROGRAM [ARG...]\n"
                 "     | advances R,G,B R,G,B COUNT [--opened PATH]... PROGRAM [ARG...]\n"
                 "     | resize-latency WINDOW WIDTHxHEIGHT WIDTHxHEIGHT STEPS\n");
    return 2;
}
