// Pings a window as a window manager does (_NET_WM_PING, which the toolkit
// answers from its main loop) again and again for a while, and prints how
// many answers came and the longest time the window took to answer: the
// longest it went without taking an event.
// Usage: answer_gaps WINDOW SECONDS
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sys/select.h>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Waits for the answer to ping number serial, until the deadline; false
// when it did not come by then.
bool AnswerCame(Display* display, Atom ping, long serial, Clock::time_point deadline)
{
    for (;;)
    {
        while (XPending(display) > 0)
        {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == ClientMessage && Atom(event.xclient.data.l[0]) == ping &&
                event.xclient.data.l[1] == serial)
                return true;
        }
        const Clock::duration left = deadline - Clock::now();
        if (left <= Clock::duration::zero())
            return false;
        const long us = long(std::chrono::duration_cast<std::chrono::microseconds>(left).count());
        fd_set read;
        FD_ZERO(&read);
        FD_SET(ConnectionNumber(display), &read);
        timeval timeout{us / 1000000, us % 1000000};
        select(ConnectionNumber(display) + 1, &read, nullptr, nullptr, &timeout);
    }
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: answer_gaps WINDOW SECONDS\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display)
    {
        std::fprintf(stderr, "answer_gaps: no X display\n");
        return 1;
    }
    const Window window = Window(std::strtoul(argv[1], nullptr, 0));
    const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(std::atof(argv[2])));
    const Window root = DefaultRootWindow(display);
    // The answer is sent to the root window.
    XSelectInput(display, root, SubstructureNotifyMask);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    std::vector<double> waits;
    long serial = 1;
    bool unanswered = false;
    while (Clock::now() < end)
    {
        XEvent event = {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = protocols;
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(ping);
        event.xclient.data.l[1] = ++serial;
        event.xclient.data.l[2] = long(window);
        const Clock::time_point sent = Clock::now();
        XSendEvent(display, window, False, NoEventMask, &event);
        XFlush(display);
        if (!AnswerCame(display, ping, serial, end))
        {
            unanswered = true;
            waits.push_back(Milliseconds(Clock::now() - sent));
            break;
        }
        waits.push_back(Milliseconds(Clock::now() - sent));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::vector<double> sorted = waits;
    std::sort(sorted.begin(), sorted.end());
    const double longest = sorted.empty() ? 0 : sorted.back();
    const double median = sorted.empty() ? 0 : sorted[sorted.size() / 2];
    // Waits no one would call an answer at once: their number and their sum.
    double slowSum = 0;
    int slow = 0;
    for (double wait : waits)
        if (wait > 100)
        {
            ++slow;
            slowSum += wait;
        }
    std::printf("%zu pings, median answer %.1f ms, longest %s%.0f ms; %d waits over 100 ms, %.1f s in all\n",
                waits.size() - (unanswered ? 1 : 0), median, unanswered ? "(unanswered at the end) " : "", longest,
                slow, slowSum / 1000);
    XCloseDisplay(display);
    return 0;
}
