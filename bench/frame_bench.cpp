// The form in a real frame: rebuilding the dependent rows, and Open of a
// normal file, of the largest files the reader accepts, and of a huge one.
#include "app/my_app.h"
#include "app/disk_change_bar.h"
#include "app/my_frame.h"
#include "app/recent_files.h"
#include "core/templates.h"
#include "deffile/definition_files.h"
#include "form/catalogues.h"
#include "form/form_controls.h"
#include "form/observation_settings.h"
#include "support/examples.h"
#include "support/temp_folder.h"

#include <benchmark/benchmark.h>

#include <wx/combobox.h>
#include <wx/menu.h>

#include <wx/textctrl.h>

#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <random>

namespace
{
class BenchApp : public MyApp
{
public:
    bool OnInit() override { return true; }
};

MyFrame* frame;

void Pick(int id, const wxString& entry)
{
    wxComboBox* box = dynamic_cast<wxComboBox*>(frame->FindWindow(id));
    box->SetSelection(box->FindString(entry, true));
    wxCommandEvent event(wxEVT_COMBOBOX, id);
    event.SetEventObject(box);
    frame->ProcessWindowEvent(event);
}

long StatusKilobytes(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(std::strlen(key)));
    return 0;
}

// How far the peak resident memory rises above the current one while the
// file is opened once.
double PeakGrowthMiB(const std::string& path)
{
    std::ofstream("/proc/self/clear_refs") << "5"; // resets the peak
    const long before = StatusKilobytes("VmRSS:");
    frame->ReadDefinition(path.c_str());
    return double(StatusKilobytes("VmHWM:") - before) / 1024;
}
} // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

static void RebuildForInstrument(benchmark::State& state)
{
    Pick(ID_MODE, "SPECTROSCOPIC");
    for (auto _ : state)
    {
        Pick(ID_INSTRUMENT, state.iterations() % 2 ? "ORVEX" : "TALM3");
        state.PauseTiming();
        Pick(ID_MODE, "SPECTROSCOPIC");
        state.ResumeTiming();
    }
}
BENCHMARK(RebuildForInstrument)->Unit(benchmark::kMicrosecond);

static void RebuildForCamera(benchmark::State& state)
{
    Pick(ID_INSTRUMENT, "ORVEX");
    Pick(ID_MODE, "SPECTROSCOPIC");
    bool longCamera = false;
    for (auto _ : state)
        Pick(ID_CAMERA, (longCamera = !longCamera) ? "LONG f/4" : "SHORT f/2");
}
BENCHMARK(RebuildForCamera)->Unit(benchmark::kMicrosecond);

static void RebuildForMode(benchmark::State& state)
{
    Pick(ID_INSTRUMENT, "ORVEX");
    Pick(ID_CAMERA, "LONG f/4");
    bool spectroscopic = false;
    for (auto _ : state)
        Pick(ID_MODE, (spectroscopic = !spectroscopic) ? "SPECTROSCOPIC" : "DIRECT");
}
BENCHMARK(RebuildForMode)->Unit(benchmark::kMicrosecond);

static void OpenNormalFile(benchmark::State& state)
{
    TempFolder folder;
    const std::string path = folder / "a.zelset";
    WriteWhole(path, OrvexLongFile);
    for (auto _ : state)
        benchmark::DoNotOptimize(frame->ReadDefinition(path.c_str()));
}
BENCHMARK(OpenNormalFile)->Unit(benchmark::kMicrosecond);

static void SaveToFile(benchmark::State& state)
{
    TempFolder folder;
    const std::string path = folder / "a.zelset";
    const ObservationRecord before = ObservationSettings;
    ObservationSettings = OrvexLongExample();
    for (auto _ : state)
        benchmark::DoNotOptimize(frame->WriteDefinition(path.c_str()));
    ObservationSettings = before;
}
BENCHMARK(SaveToFile)->Unit(benchmark::kMicrosecond);

// The first Open of each file decides the peak memory growth.
static void OpenLargest(benchmark::State& state, bool lineBreaks)
{
    TempFolder folder;
    const std::string path = folder / "large.zelset";
    std::mt19937 random(42);
    std::string bytes(LargestDefinitionFile, '\0');
    for (char& c : bytes)
    {
        c = char(random());
        if (!lineBreaks && c == '\n')
            c = 'x';
    }
    if (!lineBreaks)
        bytes.replace(0, 5, "MASK ");
    WriteWhole(path, bytes);
    bytes = std::string();
    state.counters["peak_growth_MiB"] = PeakGrowthMiB(path);
    for (auto _ : state)
        benchmark::DoNotOptimize(frame->ReadDefinition(path.c_str()));
}
BENCHMARK_CAPTURE(OpenLargest, random_1MiB, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenLargest, one_line_1MiB, false)->Unit(benchmark::kMillisecond);

static void OpenSparse8GiB(benchmark::State& state)
{
    TempFolder folder;
    const std::string path = folder / "image.fits";
    if (!MakeSparseFile(path, 8LL << 30))
        state.SkipWithError("cannot make a sparse file");
    state.counters["peak_growth_MiB"] = PeakGrowthMiB(path);
    for (auto _ : state)
        benchmark::DoNotOptimize(frame->ReadDefinition(path.c_str()));
}
BENCHMARK(OpenSparse8GiB)->Unit(benchmark::kMicrosecond);

// A key typed into the Mask field, its step of the history recorded, with
// what idle time does after it: the
// copy of the unsaved set-up handed to its thread, which writes it (temporary
// file, sync, rename) while the next keys come.
static void KeystrokeInMaskWithTheCopy(benchmark::State& state)
{
    wxTextCtrl* mask = dynamic_cast<wxTextCtrl*>(frame->FindWindow(ID_MASK));
    wxString text = "mask";
    for (auto _ : state)
    {
        text += state.iterations() % 2 ? "a" : "b";
        if (text.length() > 40)
            text = "mask";
        mask->SetValue(text);
        wxIdleEvent idle;
        frame->ProcessWindowEvent(idle);
    }
    frame->KeepCopyNow();
}
BENCHMARK(KeystrokeInMaskWithTheCopy)->Unit(benchmark::kMicrosecond);

// Undo of an instrument picked by mistake: the whole ORVEX set-up with its
// camera row and grating rows built again, the focus moved to the
// instrument. Redo, untimed, makes the next mistake.
static void UndoInstrumentChange(benchmark::State& state)
{
    Pick(ID_INSTRUMENT, "ORVEX");
    Pick(ID_CAMERA, "LONG f/4");
    Pick(ID_MODE, "SPECTROSCOPIC");
    Pick(ID_DISPERSER, "600 Line");
    dynamic_cast<wxTextCtrl*>(frame->FindWindow(ID_GRATING_ANGLE))->SetValue("12.5");
    Pick(ID_INSTRUMENT, "TALM3");
    for (auto _ : state)
    {
        frame->ProcessCommand(wxID_UNDO);
        state.PauseTiming();
        frame->ProcessCommand(wxID_REDO);
        state.ResumeTiming();
    }
}
BENCHMARK(UndoInstrumentChange)->Unit(benchmark::kMicrosecond);

// The same through the frame's accelerator, to the window settled: the
// Ctrl+Z command, the rows rebuilt, and GTK's size allocation and drawing
// of the new rows done before the clock stops.
static void UndoInstrumentChangeSettled(benchmark::State& state)
{
    Pick(ID_INSTRUMENT, "ORVEX");
    Pick(ID_CAMERA, "LONG f/4");
    Pick(ID_MODE, "SPECTROSCOPIC");
    Pick(ID_DISPERSER, "600 Line");
    Pick(ID_INSTRUMENT, "TALM3");
    wxYield();
    for (auto _ : state)
    {
        wxCommandEvent undo(wxEVT_MENU, wxID_UNDO);
        frame->ProcessWindowEvent(undo);
        frame->Update();
        wxYield();
        state.PauseTiming();
        frame->ProcessCommand(wxID_REDO);
        wxYield();
        state.ResumeTiming();
    }
}
BENCHMARK(UndoInstrumentChangeSettled)->Unit(benchmark::kMicrosecond);

// Another program's change of the shown file, seen and taken: with nothing
// unsaved a reload (read, compare, form shown, history step), with a field
// typed here a merge through the bar's Merge button. The two texts take
// turns; the change arriving is untimed. Settled: the bar's and the rows'
// resize and drawing done before the clock stops.
static void ChangeOnDisk(benchmark::State& state, bool merge, bool settled)
{
    TempFolder folder;
    const std::string path = folder / "a.zelset";
    WriteWhole(path, OrvexLongFile);
    frame->OpenDefinitionFile(wxString(path.c_str(), *wxConvFileName));
    const std::string texts[2] = {Replaced(OrvexLongFile, "offsets.txt", "theirs.txt"),
                                  Replaced(OrvexLongFile, "GR_ORDER              1",
                                           "GR_ORDER              3")};
    int turn = 0;
    wxYield();
    for (auto _ : state)
    {
        state.PauseTiming();
        if (merge)
            dynamic_cast<wxTextCtrl*>(frame->FindWindow(ID_MASK))->SetValue(turn ? "one" : "two");
        WriteWhole(path, texts[turn]);
        turn = 1 - turn;
        state.ResumeTiming();
        frame->CheckShownFile();
        if (merge)
        {
            wxWindow* button = frame->DiskBar()->Button("&Merge");
            wxCommandEvent click(wxEVT_BUTTON, button->GetId());
            click.SetEventObject(button);
            button->ProcessWindowEvent(click);
        }
        if (settled)
        {
            frame->Update();
            wxYield();
        }
    }
}
BENCHMARK_CAPTURE(ChangeOnDisk, reload, false, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ChangeOnDisk, merge, true, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ChangeOnDisk, merge_settled, true, true)->Unit(benchmark::kMicrosecond);

// The bar with its three answers coming (the window grown by its height)
// or going (shrunk again), to the window settled; the other half untimed,
// and the X server's answers to the resize let in before the next round
// (one asked before the last is answered may be taken for the last).
static void LetResizeArrive()
{
    for (int i = 0; i < 20; ++i)
    {
        wxYield();
        wxMilliSleep(1);
    }
}

static void DiskBarSettled(benchmark::State& state, bool showing)
{
    const wxString text = wxString::FromUTF8(
        "\xe2\x80\x9cnight.zelset\xe2\x80\x9d has changed on disk.\nChanged there: Dewar Offset "
        "File, Grating Order.");
    LetResizeArrive();
    for (auto _ : state)
    {
        state.PauseTiming();
        if (!showing)
            frame->ShowDiskBar(text, true);
        LetResizeArrive();
        state.ResumeTiming();
        if (showing)
            frame->ShowDiskBar(text, true);
        else
            frame->HideDiskBar();
        frame->Update();
        wxYield();
        state.PauseTiming();
        if (showing)
            frame->HideDiskBar();
        LetResizeArrive();
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(DiskBarSettled, show_and_grow, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(DiskBarSettled, hide_and_shrink, false)->Unit(benchmark::kMicrosecond);

// What opening the File menu costs: both submenus read anew, the templates
// from their folders (as many in the user's folder as the argument, and the
// six the package ships) and the ten newest of the recent files from GTK's
// list. Start-up reads neither (startup_bench).
static void FileMenuOpens(benchmark::State& state)
{
    TempFolder shipped, files;
    const std::string userFolder = UserTemplateFolder();
    const std::string dataHome = userFolder.substr(0, userFolder.rfind("/zelvane/templates"));
    mkdir(dataHome.c_str(), 0700);
    mkdir((dataHome + "/zelvane").c_str(), 0700);
    mkdir(userFolder.c_str(), 0700);
    for (int i = 0; i < state.range(0); ++i)
        WriteWhole(userFolder + "/night " + std::to_string(i) + ".zelset", OrvexLongFile);
    mkdir((shipped / "zelvane").c_str(), 0700);
    symlink(ZELVANE_SOURCE_DIR "/data/templates", (shipped / "zelvane/templates").c_str());
    setenv("XDG_DATA_DIRS", shipped.Path().c_str(), 1);
    for (int i = 0; i < 10; ++i)
    {
        const std::string path = files / ("recent " + std::to_string(i) + ".zelset");
        WriteWhole(path, OrvexLongFile);
        AddToRecentFiles(path);
    }
    wxMenuEvent open(wxEVT_MENU_OPEN, 0, frame->FileMenu());
    open.SetEventObject(frame);
    for (auto _ : state)
        frame->ProcessWindowEvent(open);
    state.counters["templates"] = double(frame->TemplateMenu()->GetMenuItemCount());
    state.counters["recent"] = double(frame->RecentMenu()->GetMenuItemCount());
    ClearRecentFiles();
    TempFolder::RemoveTree(userFolder);
    unsetenv("XDG_DATA_DIRS");
}
BENCHMARK(FileMenuOpens)->Arg(0)->Arg(50)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    IgnoreFileSizeSignal();
    // The copies of unsaved set-ups and the recent files stay in a home of
    // the run's own.
    TempFolder home;
    setenv("XDG_STATE_HOME", (home / "state").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    if (!wxEntryStart(argc, argv))
        return 2;
    wxTheApp->CallOnInit();
    frame = new MyFrame("zelvane");
    frame->Show(true);
    wxYield();
    benchmark::RunSpecifiedBenchmarks();
    frame->Destroy();
    wxYield();
    wxEntryCleanup();
    benchmark::Shutdown();
    return 0;
}
