// The careful write's calls in the short forms the tests make most.
#ifndef ZELVANE_TESTS_SUPPORT_CAREFUL_WRITE_CALLS_H
#define ZELVANE_TESTS_SUPPORT_CAREFUL_WRITE_CALLS_H

#include "carefulwrite/careful_write.h"
#include "carefulwrite/left_backups.h"

#include <string>
#include <vector>

// Lets a test save a file or look for left backups with fewer arguments, by building the
// WriteReport or LeftBackupSearch that the full calls need.
inline bool ReplaceFileContents(const char* path, const std::string& content, WriteProblem& why)
{
    WriteReport report;
    const bool saved = ReplaceFileContents(path, content, report);
    // Copied whether or not the save succeeded, so why never keeps a value from an earlier call.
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
    return LeftBackupSearch(spareFolder).Find(path, tidy);
}

#endif
