// Formatting, parsing and the file round trip of one definition, with the
// write measured beside the plain POSIX floor of the same bytes.
#include "core/utf8_locale.h"
#include "deffile/definition_check.h"
#include "deffile/definition_compare.h"
#include "deffile/definition_files.h"
#include "deffile/definition_format.h"
#include "deffile/definition_parse.h"
#include "form/catalogues.h"
#include "support/examples.h"
#include "support/temp_folder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

static void FormatOneDefinition(benchmark::State& state)
{
    const ObservationRecord settings = OrvexLongExample();
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatDefinition(settings));
}
BENCHMARK(FormatOneDefinition);

static void ParseAndApplyOneDefinition(benchmark::State& state)
{
    const std::string text = OrvexLongFile;
    const ObservationRecord before;
    for (auto _ : state)
        benchmark::DoNotOptimize(OpenDefinition(ParseDefinition(text), before).settings);
}
BENCHMARK(ParseAndApplyOneDefinition);

static void ReadParseAndApplyFile(benchmark::State& state)
{
    TempFolder folder;
    const std::string path = folder / "a.zelset";
    WriteWhole(path, OrvexLongFile);
    const ObservationRecord before;
    for (auto _ : state)
    {
        std::string text;
        ReadReport why;
        ReadDefinitionText(path.c_str(), text, why);
        benchmark::DoNotOptimize(OpenDefinition(ParseDefinition(text), before).settings);
    }
}
BENCHMARK(ReadParseAndApplyFile);

// zelset-check --compare A B against zelset-check A B, less the process:
// both files read, then compared, or each checked.
struct TwoFiles
{
    TempFolder folder;
    const std::string a = folder / "a.zelset", b = folder / "b.zelset";
    TwoFiles()
    {
        WriteWhole(a, OrvexLongFile);
        WriteWhole(b, With(With(OrvexLongFile, "MASK", "othermask"), "GR_ANGLE", "30"));
    }
};

static void CompareTwoFiles(benchmark::State& state)
{
    const TwoFiles files;
    for (auto _ : state)
    {
        ComparedSide a, b;
        wxString why;
        ReadComparedFile(files.a.c_str(), a, why);
        ReadComparedFile(files.b.c_str(), b, why);
        benchmark::DoNotOptimize(CompareSetUps(std::move(a), std::move(b)).same);
    }
}
BENCHMARK(CompareTwoFiles);

static void CheckTwoFiles(benchmark::State& state)
{
    const TwoFiles files;
    const LeftBackupSearch backups = DefinitionBackupSearch();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(CheckDefinitionFile(files.a.c_str(), &backups));
        benchmark::DoNotOptimize(CheckDefinitionFile(files.b.c_str(), &backups));
    }
}
BENCHMARK(CheckTwoFiles);

// The least any durable replacement costs: open, write, fsync, close, rename,
// and an fsync of the folder, without which the rename may not survive a
// power cut.
static bool PosixFloor(const std::string& temporary, const std::string& path,
                       const std::string& folder, const std::string& text)
{
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    bool ok = fd >= 0 && write(fd, text.data(), text.size()) == ssize_t(text.size()) &&
              fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temporary.c_str(), path.c_str()) == 0;
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    ok = ok && dir >= 0 && fsync(dir) == 0;
    return close(dir) == 0 && ok;
}

// Both run in the same loop, alternating, so that they see the same disk.
// The save compares the file with what it last wrote, as the window's does.
static void WriteSideBySide(benchmark::State& state)
{
    TempFolder folder;
    const std::string path = folder / "a.zelset", floor = folder / "floor.zelset";
    const std::string text = FormatDefinition(OrvexLongExample());
    WriteWhole(path, text);
    const FileContent written = FileContent::Of(text);
    double ours = 0, posix = 0;
    for (auto _ : state)
    {
        const auto a = std::chrono::steady_clock::now();
        WriteReport report;
        WriteDefinitionText(path.c_str(), text, report, written);
        const auto b = std::chrono::steady_clock::now();
        PosixFloor(floor + ".tmp", floor, folder.Path(), text);
        const auto c = std::chrono::steady_clock::now();
        ours += std::chrono::duration<double>(b - a).count();
        posix += std::chrono::duration<double>(c - b).count();
        state.SetIterationTime(std::chrono::duration<double>(b - a).count());
    }
    state.counters["zelvane_us"] = 1e6 * ours / state.iterations();
    state.counters["posix_floor_us"] = 1e6 * posix / state.iterations();
    state.counters["ratio"] = ours / posix;
}
BENCHMARK(WriteSideBySide)->UseManualTime()->Iterations(300);

int main(int argc, char** argv)
{
    UseUtf8CharacterType();
    IgnoreFileSizeSignal();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
