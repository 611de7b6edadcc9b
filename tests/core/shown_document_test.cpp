#include "core/shown_document.h"

#include "support/wx_print.h"

#include <gtest/gtest.h>

// What is on disk is known of one path only, as it was read or written,
// until forgotten; a step's before and after come back whole.
TEST(ShownDocument, KnowsWhatIsOnDiskOfOnePath)
{
    ShownDocument document;
    EXPECT_FALSE(document.OnDisk());
    EXPECT_FALSE(document.Knows("/nights/a.zelset"));

    document.Remember("/nights/a.zelset", FileContent::Of("ours"), true);
    EXPECT_TRUE(document.Knows("/nights/a.zelset"));
    EXPECT_FALSE(document.Knows("/nights/b.zelset"));
    EXPECT_TRUE(document.OnDisk()->saved);
    EXPECT_TRUE(document.OnDisk()->taken == FileOnDisk::Taken::Opened);
    const std::optional<FileOnDisk> saved = document.OnDisk();

    document.Remember("/nights/a.zelset", FileContent::Of("theirs"), false, FileOnDisk::Taken::Merged);
    EXPECT_NE(document.OnDisk(), saved);
    EXPECT_TRUE(document.OnDisk()->content == FileContent::Of("theirs"));
    EXPECT_TRUE(document.OnDisk()->taken == FileOnDisk::Taken::Merged);
    document.RememberAgain(saved);
    EXPECT_EQ(document.OnDisk(), saved);

    document.Forget();
    EXPECT_FALSE(document.Knows("/nights/a.zelset"));
}

// Unsaved is anything but what was last saved; a set-up never saved, or
// restored from a copy, is unsaved whatever it holds.
TEST(ShownDocument, TheSavedMarkSaysWhatIsUnsaved)
{
    ShownDocument document;
    EXPECT_TRUE(document.Unsaved(""));
    document.MarkSaved("MASK a\n");
    EXPECT_FALSE(document.Unsaved("MASK a\n"));
    EXPECT_TRUE(document.Unsaved("MASK b\n"));
    document.MarkNeverSaved();
    EXPECT_TRUE(document.Unsaved("MASK a\n"));
}

// The Edit menu's names follow the history: an input by its name, a
// reload or a merge by its own, nothing where there is no step.
TEST(ShownDocument, NamesTheStepsUndoAndRedoWouldTake)
{
    ShownDocument document;
    const ObservationRecord now;
    EXPECT_EQ(document.UndoName(now), "");
    EXPECT_EQ(document.RedoName(now), "");
    ObservationRecord changed;
    changed.mask = "typed";
    document.History().Note(InputMask, changed, true);
    EXPECT_EQ(document.UndoName(now), "Mask");
    changed.gratingOrder = "2";
    document.History().NoteWhole(FormStep::Kind::Reload, changed);
    EXPECT_EQ(document.UndoName(now), "Reload");
    changed.dewarOffsetFile = "theirs.txt";
    document.History().NoteWhole(FormStep::Kind::Merge, changed);
    EXPECT_EQ(document.UndoName(now), "Merge");
    FormStep step;
    document.History().Undo(step);
    EXPECT_TRUE(step.kind == FormStep::Kind::Merge);
    EXPECT_EQ(document.RedoName(now), "Merge");
    EXPECT_EQ(document.UndoName(now), "Reload");
}
