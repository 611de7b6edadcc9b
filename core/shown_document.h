// The set-up a window shows, as a document: what is on disk in the file it
// was last read from or written to, the set-up a Save would have written
// right after (its saved mark), and the history Undo walks with the names
// the Edit menu gives its steps. No window in it: the window keeps the
// program-wide record and the controls.
#ifndef ZELVANE_CORE_SHOWN_DOCUMENT_H
#define ZELVANE_CORE_SHOWN_DOCUMENT_H

#include "carefulwrite/file_content.h"
#include "form/form_history.h"

#include <wx/string.h>

#include <optional>
#include <string>

// What this window last read from or wrote to a file: a Save asks before
// writing over anything else found there.
struct FileOnDisk
{
    bool saved = false; // written by a Save, else read by an Open
    // How what was read was taken: by Open, or from a change made elsewhere,
    // reloaded or merged with the form.
    enum class Taken
    {
        Opened,
        Reloaded,
        Merged
    };
    Taken taken = Taken::Opened;
    std::string path;
    FileContent content;
};
bool operator==(const FileOnDisk& a, const FileOnDisk& b);
inline bool operator!=(const FileOnDisk& a, const FileOnDisk& b)
{
    return !(a == b);
}

class ShownDocument
{
public:
    // What this window knows to be on disk; nothing while no file is known
    // to be its own.
    const std::optional<FileOnDisk>& OnDisk() const { return onDisk_; }
    // Whether that is of the file at path (narrow bytes).
    bool Knows(const char* path) const { return onDisk_ && onDisk_->path == path; }
    // The file at path holds content, as written by a Save or else read.
    void Remember(const std::string& path, const FileContent& content, bool saved,
                  FileOnDisk::Taken taken = FileOnDisk::Taken::Opened);
    // As it was before a step that changed it, or after it again.
    void RememberAgain(const std::optional<FileOnDisk>& onDisk) { onDisk_ = onDisk; }
    // No file is known to be this window's.
    void Forget() { onDisk_.reset(); }

    // setUp, as a Save writes it, is what the file holds or was saved; until
    // then any set-up is unsaved.
    void MarkSaved(const std::string& setUp) { savedSetUp_ = setUp; }
    // Unsaved whatever it holds: a set-up restored from a copy.
    void MarkNeverSaved() { savedSetUp_.reset(); }
    // Whether a Save of setUp would write something else than right after
    // the last Open or Save.
    bool Unsaved(const std::string& setUp) const { return !savedSetUp_ || *savedSetUp_ != setUp; }

    FormHistory& History() { return history_; }
    const FormHistory& History() const { return history_; }
    // The steps Undo and Redo would take, as the Edit menu names them;
    // empty where there is none.
    wxString UndoName(const ObservationRecord& settings) const;
    wxString RedoName(const ObservationRecord& settings) const;

private:
    std::optional<FileOnDisk> onDisk_;
    std::optional<std::string> savedSetUp_;
    FormHistory history_;
};

#endif
