// Start-up to a mapped window, zelvane against the same form with nothing
// else (no command line, no offer of set-ups left unsaved) and against a bare
// frame with the same menu bar and status bar, started in turn so that both
// of a pair see the same machine.
// Peak memory and the processor time of all its threads are read when the
// window has been mapped.
#include <benchmark/benchmark.h>

#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <dirent.h>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
std::string zelvane, formOnly, bare;

struct Start
{
    double seconds = 0;
    double cpuSeconds = 0;
    long peakKilobytes = 0;
};

// The time every thread of the program has run on a processor, from the
// scheduler's own count in nanoseconds.
double CpuOf(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    double seconds = 0;
    if (DIR* folder = opendir(tasks.c_str()))
    {
        while (dirent* task = readdir(folder))
        {
            if (task->d_name[0] == '.')
                continue;
            std::ifstream stat(tasks + "/" + task->d_name + "/schedstat");
            double ran = 0;
            if (stat >> ran)
                seconds += ran / 1e9;
        }
        closedir(folder);
    }
    return seconds;
}

long PeakOf(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// Without a window manager, a program's top-level window is a child of the
// root window, and its mapping is reported to whoever listens there.
Start StartAndWaitForWindow(const std::string& program)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
    {
        fprintf(stderr, "cannot open the display\n");
        exit(2);
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, True);
    Start start;
    const auto begin = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0)
    {
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    for (;;)
    {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && event.xmap.event == DefaultRootWindow(display))
            break;
    }
    start.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    start.peakKilobytes = PeakOf(pid);
    start.cpuSeconds = CpuOf(pid);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(display);
    return start;
}

// Start-up and peak memory of ours against a floor, as ratios.
void StartUpAgainst(benchmark::State& state, const std::string& against)
{
    double ours = 0, floor = 0, oursCpu = 0, floorCpu = 0;
    long oursPeak = 0, floorPeak = 0;
    for (auto _ : state)
    {
        const Start a = StartAndWaitForWindow(zelvane);
        const Start b = StartAndWaitForWindow(against);
        ours += a.seconds;
        floor += b.seconds;
        oursCpu += a.cpuSeconds;
        floorCpu += b.cpuSeconds;
        oursPeak += a.peakKilobytes;
        floorPeak += b.peakKilobytes;
        state.SetIterationTime(a.seconds);
    }
    const double n = double(state.iterations());
    state.counters["zelvane_ms"] = 1e3 * ours / n;
    state.counters["floor_ms"] = 1e3 * floor / n;
    state.counters["time_ratio"] = ours / floor;
    state.counters["zelvane_cpu_ms"] = 1e3 * oursCpu / n;
    state.counters["floor_cpu_ms"] = 1e3 * floorCpu / n;
    state.counters["cpu_ratio"] = oursCpu / floorCpu;
    state.counters["zelvane_peak_MiB"] = oursPeak / n / 1024;
    state.counters["floor_peak_MiB"] = floorPeak / n / 1024;
    state.counters["peak_ratio"] = double(oursPeak) / double(floorPeak);
}
} // namespace

static void StartUpAgainstTheFormAlone(benchmark::State& state)
{
    StartUpAgainst(state, formOnly);
}
BENCHMARK(StartUpAgainstTheFormAlone)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

static void StartUpAgainstBareFrame(benchmark::State& state)
{
    StartUpAgainst(state, bare);
}
BENCHMARK(StartUpAgainstBareFrame)->UseManualTime()->Iterations(21)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (argc != 4)
    {
        fprintf(stderr, "usage: startup_bench ZELVANE FORM_ONLY BARE_FRAME\n");
        return 2;
    }
    zelvane = argv[1];
    formOnly = argv[2];
    bare = argv[3];
    // The first GTK program on an X server asks GL for the best visuals and
    // leaves the answer on the root window for every later one. That cost
    // is the server's, once, and stays out of the pairs.
    StartAndWaitForWindow(bare);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
