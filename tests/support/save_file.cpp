// save_file PATH NEW_CONTENT_FILE [SPARE_FOLDER [EXPECTED_FILE | -]]: one
// careful save, as the window makes it, for the tests that cut it short
// from outside. Given EXPECTED_FILE, what PATH must still hold ("-": that
// nothing is there). Prints what the save reported and exits 0 when saved,
// 3 when saved but not made permanent, 1 when it failed.
#include "carefulwrite/careful_write.h"
#include "core/own_backups.h"

#include <cstdio>
#include <fstream>
#include <sstream>

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 5)
    {
        std::fprintf(stderr, "usage: save_file PATH NEW_CONTENT_FILE [SPARE_FOLDER [EXPECTED_FILE | -]]\n");
        return 2;
    }
    IgnoreFileSizeSignal();
    std::ifstream in(argv[2], std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    WriteOptions options;
    options.backupEnding = OwnBackupEnding;
    options.spareFolderName = SpareFolderName;
    options.spareFolder = argc >= 4 ? argv[3] : "";
    if (argc == 5)
    {
        options.expected = FileContent::None();
        if (std::string(argv[4]) != "-")
        {
            std::ifstream was(argv[4], std::ios::binary);
            std::ostringstream bytes;
            bytes << was.rdbuf();
            options.expected = FileContent::Of(bytes.str());
        }
    }
    WriteReport report;
    const bool saved = ReplaceFileContents(argv[1], content.str(), report, options);
    if (report.outcome == WriteOutcome::SavedNotPermanent)
    {
        std::printf("saved, not permanent: %s\n", DescribeWriteReport(report).c_str());
        return 3;
    }
    if (saved && !report.displaced.empty())
        std::printf("saved, theirs kept: %s\n", report.displaced.c_str());
    else if (saved && report.backupLeft != 0)
        std::printf("saved, backup left: %s\n", report.backup.c_str());
    else
        std::printf("%s\n", saved ? "saved" : ("failed: " + DescribeWriteReport(report)).c_str());
    return saved ? 0 : 1;
}
