#include "form/form_history.h"

#include <gtest/gtest.h>

namespace
{
ObservationRecord WithMask(const wxString& mask)
{
    ObservationRecord record;
    record.mask = mask;
    return record;
}
} // namespace

// Typing goes on in one step until another input or a closed step; the file
// a set-up belongs to is no change; a change after Undo drops Redo.
TEST(FormHistory, StepsAreRunsOfTypingAndSingleChanges)
{
    FormHistory history;
    EXPECT_FALSE(history.CanUndo());
    for (const char* typed : {"M", "MA", "MASK12"})
        history.Note(InputMask, WithMask(typed), true);
    ObservationRecord moved = WithMask("MASK12");
    moved.currentPath = "/nights/a.zelset";
    history.Note(InputMask, moved, true);
    ObservationRecord withOffset = WithMask("MASK12");
    withOffset.dewarOffsetFile = "o";
    history.Note(InputDewarOffset, withOffset, true);
    history.CloseStep();
    withOffset.dewarOffsetFile = "of";
    history.Note(InputDewarOffset, withOffset, true);

    FormStep step;
    EXPECT_EQ(history.Undo(step).dewarOffsetFile, "o");
    EXPECT_EQ(step.input, InputDewarOffset);
    EXPECT_EQ(history.Undo(step).mask, "MASK12");
    EXPECT_EQ(history.Undo(step).mask, "");
    EXPECT_FALSE(step.Whole());
    EXPECT_EQ(step.input, InputMask);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(history.Redo(step).mask, "MASK12");
    history.Note(InputMask, WithMask("other"), true);
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.Current().mask, "other");
}

// A long session keeps the latest steps only, each one set-up in size.
TEST(FormHistory, ALongSessionKeepsTheLatestSteps)
{
    FormHistory history;
    for (std::size_t i = 0; i < 3 * FormHistory::MostSteps; ++i)
        history.Note(i % 2 ? InputMask : InputDewarOffset, WithMask(wxString::Format("%zu", i)), true);
    std::size_t steps = 0;
    FormStep step;
    while (history.CanUndo())
    {
        history.Undo(step);
        ++steps;
    }
    EXPECT_EQ(steps, FormHistory::MostSteps);
    EXPECT_EQ(history.Current().mask, wxString::Format("%zu", 2 * FormHistory::MostSteps - 1));
}

// A whole-form step carries its note both ways; the inputs' own steps
// carry none, and a whole step that changes nothing is no step.
TEST(FormHistory, AWholeStepCarriesItsNote)
{
    struct Marked : StepNote
    {
    };
    FormHistory history;
    auto note = std::make_shared<Marked>();
    history.Note(InputMask, WithMask("typed"), true);
    history.NoteWhole(FormStep::Kind::Reload, WithMask("theirs"), note);
    history.NoteWhole(FormStep::Kind::Merge, WithMask("theirs"), std::make_shared<Marked>());
    FormStep step;
    const StepNote* carried = nullptr;
    EXPECT_EQ(history.Undo(step, &carried).mask, "typed");
    EXPECT_TRUE(step.kind == FormStep::Kind::Reload);
    EXPECT_EQ(carried, note.get());
    history.Undo(step, &carried);
    EXPECT_EQ(carried, nullptr);
    history.Redo(step, &carried);
    EXPECT_EQ(carried, nullptr);
    EXPECT_EQ(history.Redo(step, &carried).mask, "theirs");
    EXPECT_EQ(carried, note.get());
    EXPECT_FALSE(history.CanRedo());
}
