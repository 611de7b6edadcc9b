// The form's changes as steps that can be taken back and done again. Each
// state is a whole set-up, so a step brings back every value and row at
// once, dependent values included.
#ifndef ZELVANE_FORM_FORM_HISTORY_H
#define ZELVANE_FORM_FORM_HISTORY_H

#include "form_inputs.h"
#include "observation_settings.h"

#include <cstddef>
#include <memory>
#include <vector>

// What a step of the history changed: one input, or the whole form at once:
// a file reloaded after a change on disk, or merged with it, or values taken
// from a file compared with the form.
struct FormStep
{
    enum class Kind
    {
        Input,
        Reload,
        Merge,
        Take
    };
    Kind kind = Kind::Input;
    // The input a step of one input changed.
    FormInput input = InputMonth;

    bool Whole() const { return kind != Kind::Input; }
};
bool operator==(const FormStep& a, const FormStep& b);

// The step as the Edit menu names it, "Mask" in "Undo Mask".
wxString StepName(const FormStep& step, const ObservationRecord& settings);

// What a step carries beyond the form, for whoever made it: handed back
// when the step is undone or redone.
struct StepNote
{
    virtual ~StepNote() = default;
};

class FormHistory
{
public:
    // A long session keeps this many steps, the oldest going first.
    static const std::size_t MostSteps = 1000;

    FormHistory();

    // Nothing to take back: the form now shows this.
    void Reset(const ObservationRecord& now);
    // The form changed through the input and now shows this. Typing goes on
    // in the open step while it is typing in the same input; anything else
    // is a step of its own. False when nothing changed.
    bool Note(FormInput input, const ObservationRecord& now, bool typing);
    // The whole form changed at once (any kind but Input): a step of its
    // own, with what it carries besides.
    void NoteWhole(FormStep::Kind kind, const ObservationRecord& now,
                   std::shared_ptr<const StepNote> note = nullptr);
    // The next change starts a step of its own.
    void CloseStep() { open_ = false; }

    bool CanUndo() const { return position_ > 0; }
    bool CanRedo() const { return position_ + 1 < states_.size(); }
    // The step that Undo and Redo would take; valid only when they can.
    FormStep UndoStep() const { return steps_[position_ - 1]; }
    FormStep RedoStep() const { return steps_[position_]; }
    // The input whose typing the next keystroke would continue, if any.
    bool TypingIn(FormInput& input) const;

    // Steps back or forth; returns the set-up to show (its path is not
    // kept), the step taken and what it carries (null for none).
    const ObservationRecord& Undo(FormStep& step, const StepNote** note = nullptr);
    const ObservationRecord& Redo(FormStep& step, const StepNote** note = nullptr);

    // The set-up as the history last saw it.
    const ObservationRecord& Current() const { return states_[position_]; }

private:
    bool NoteStep(const FormStep& step, const ObservationRecord& now, bool typing);

    // states_[i + 1] follows states_[i] by steps_[i].
    std::vector<ObservationRecord> states_;
    std::vector<FormStep> steps_;
    std::vector<std::shared_ptr<const StepNote>> notes_;
    std::size_t position_ = 0;
    bool open_ = false;
};

#endif
