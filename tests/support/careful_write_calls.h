// The careful write's calls in the short forms the tests make most.
#ifndef ZELVANE_TESTS_SUPPORT_CAREFUL_WRITE_CALLS_H
#define ZELVANE_TESTS_SUPPORT_CAREFUL_WRITE_CALLS_H

#include "carefulwrite/careful_write.h"
#include "carefulwrite/left_backups.h"
#include "deffile/definition_files.h"

#include <optional>
#include <string>
#include <vector>

// As zelvane saves, with the spare folder given and what the file must
// still hold.
inline bool ReplaceFileContents(const char* path, const std::string& content, WriteReport& report,
                                const std::string& spareFolder = std::string(),
                                const std::optional<FileContent>& expected = std::nullopt)
{
    WriteOptions options = DefinitionWriteOptions(expected);
    options.spareFolder = spareFolder;
    return ReplaceFileContents(path, content, report, options);
}

inline bool ReplaceFileContents(const char* path, const std::string& content, WriteProblem& why)
{
    WriteReport report;
    const bool saved = ReplaceFileContents(path, content, report);
    why = report.problem;
    return saved;
}

inline bool ReplaceFileContents(const char* path, const std::string& content)
{
    WriteReport report;
    return ReplaceFileContents(path, content, report);
}

inline std::vector<std::string> LeftBackups(const char* path, const std::string& spareFolder = std::string(),
                                            bool tidy = false)
{
    return LeftBackupSearch(spareFolder, OwnBackupEnding).Find(path, tidy);
}

#endif
