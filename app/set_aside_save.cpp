// A save cut short between its exchange and the exchange back (a kill, a
// power cut) leaves the text it wrote at the name and the other program's
// save it displaced in its own file beside it. The window then offers
// theirs as it offers a change on disk, rather than its own text.
#include "my_frame.h"

#include "core/texts.h"
#include "deffile/definition_files.h"
#include "deffile/definition_merge.h"

#include <wx/filename.h>
#include <wx/intl.h>

#include <string>

void MyFrame::OfferSetAsideSave()
{
    setAsideSave.clear();
    const wxScopedCharBuffer path = ObservationSettings.currentPath.fn_str();
    if (path.length() == 0 || !document.Knows(path.data()))
        return;
    std::string atName;
    const std::string aside = DefinitionBackupSearch().SetAsideFor(path.data(), atName);
    if (aside.empty())
        return;
    // What stands at the name is the save's own text: no change there.
    watch.Saw(FileContent::Of(atName));
    const FileContent theirs = RegularContentAt(aside.c_str());
    const wxString heading =
        // TRANSLATORS: the first %s is the file's name in quotation marks, the
        // second the name of the hidden file that holds the other program's save.
        wxString::Format(_("A save cut short set another program's save of %s aside in %s; the file "
                           "holds the text that save wrote."),
                         CurlyQuoted(wxFileName(ObservationSettings.currentPath).GetFullName()),
                         FileNameText(aside.substr(aside.rfind('/') + 1)));
    // One that is no set-up has nothing to merge or reload.
    const std::optional<ParsedDefinition> parsed = ParseSetUp(theirs);
    if (!parsed)
    {
        ShowDiskBar(heading, false);
        return;
    }
    OfferChange(theirs, *parsed);
    setAsideSave = aside;
    ShowDiskBar(heading + "\n" + DiskBarText().AfterFirst('\n'), true, DiskBarDetails());
}

void MyFrame::SettleSetAsideSave(bool take)
{
    const std::string aside = setAsideSave;
    setAsideSave.clear();
    // Only while the bar still offers what lies there.
    if (aside.empty() || RegularContentAt(aside.c_str()) != watch.Offered())
        return;
    const wxScopedCharBuffer path = ObservationSettings.currentPath.fn_str();
    const FileContent ours = watch.LastSeen();
    if (ours.kind != FileContent::Kind::Bytes)
        return;
    // Where theirs cannot go back, the next Save finds the file is not what
    // was taken, and asks.
    if (take)
        PutBackSetAside(path.data(), aside, ours.bytes);
    else
    {
        document.Remember(path.data(), ours, false);
        watch.Saw(ours);
    }
}
