/*
 * Replaces the record of the file on disk as a whole, and names Undo and Redo steps from the
 * history.
 */
#include "shown_document.h"

bool operator==(const FileOnDisk& a, const FileOnDisk& b)
{
    // The contents, possibly long, are compared only once flags and path agree.
    return a.saved == b.saved && a.taken == b.taken && a.path == b.path && a.content == b.content;
}

void ShownDocument::Remember(const std::string& path, const FileContent& content, bool saved,
                             FileOnDisk::Taken taken)
{
    FileOnDisk onDisk;
    onDisk.saved = saved;
    onDisk.taken = taken;
    onDisk.path = path;
    onDisk.content = content;
    // Moved in last, so path and content may refer into the old onDisk_.
    onDisk_ = std::move(onDisk);
}

wxString ShownDocument::UndoName(const ObservationRecord& settings) const
{
    return history_.CanUndo() ? StepName(history_.UndoStep(), settings) : wxString();
}

wxString ShownDocument::RedoName(const ObservationRecord& settings) const
{
    return history_.CanRedo() ? StepName(history_.RedoStep(), settings) : wxString();
}
