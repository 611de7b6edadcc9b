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

    FormInput input = InputMonth;
    EXPECT_EQ(history.Undo(input).dewarOffsetFile, "o");
    EXPECT_EQ(input, InputDewarOffset);
    EXPECT_EQ(history.Undo(input).mask, "MASK12");
    EXPECT_EQ(history.Undo(input).mask, "");
    EXPECT_EQ(input, InputMask);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(history.Redo(input).mask, "MASK12");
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
    FormInput input = InputMonth;
    while (history.CanUndo())
    {
        history.Undo(input);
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
    history.NoteWhole(StepReload, WithMask("theirs"), note);
    history.NoteWhole(StepMerge, WithMask("theirs"), std::make_shared<Marked>());
    FormInput input = InputMonth;
    const StepNote* carried = nullptr;
    EXPECT_EQ(history.Undo(input, &carried).mask, "typed");
    EXPECT_EQ(input, StepReload);
    EXPECT_EQ(carried, note.get());
    history.Undo(input, &carried);
    EXPECT_EQ(carried, nullptr);
    history.Redo(input, &carried);
    EXPECT_EQ(carried, nullptr);
    EXPECT_EQ(history.Redo(input, &carried).mask, "theirs");
    EXPECT_EQ(carried, note.get());
    EXPECT_FALSE(history.CanRedo());
}
