/*
 * Keeps the form's past as a row of whole records, with position_ marking the one shown. NoteStep
 * drops what lies after that mark, then overwrites the newest record while typing goes on, or
 * appends one; Undo and Redo only move the mark and close the open step. states_ holds one entry
 * more than steps_ and notes_, whose lengths stay equal.
 */
#include "form_history.h"

#include <wx/translation.h>

namespace
{
// Which file the form belongs to is not an edit.
ObservationRecord Values(const ObservationRecord& record)
{
    ObservationRecord values = record;
    values.currentPath.clear();
    return values;
}
} // namespace

bool operator==(const FormStep& a, const FormStep& b)
{
    return a.kind == b.kind && (a.Whole() || a.input == b.input);
}

wxString StepName(const FormStep& step, const ObservationRecord& settings)
{
    switch (step.kind)
    {
    case FormStep::Kind::Reload:
        return wxGetTranslation("Reload");
    case FormStep::Kind::Merge:
        return wxGetTranslation("Merge");
    case FormStep::Kind::Take:
        // TRANSLATORS: Edit > Undo's step, "Undo Take from File": values
        // taken from a file compared with the form.
        return wxGetTranslation("Take from File");
    case FormStep::Kind::Input:
        break;
    }
    return InputName(step.input, settings);
}

const std::size_t FormHistory::MostSteps;

FormHistory::FormHistory()
{
    Reset(ObservationRecord());
}

void FormHistory::Reset(const ObservationRecord& now)
{
    // Values makes its copy before assign drops the old states, so now may itself refer to one of
    // them.
    states_.assign(1, Values(now));
    steps_.clear();
    notes_.clear();
    position_ = 0;
    open_ = false;
}

bool FormHistory::Note(FormInput input, const ObservationRecord& now, bool typing)
{
    FormStep step;
    step.input = input;
    return NoteStep(step, now, typing);
}

bool FormHistory::NoteStep(const FormStep& step, const ObservationRecord& now, bool typing)
{
    ObservationRecord values = Values(now);
    if (values == states_[position_])
        return false;
    // Typing "A" and then "AB" into an empty mask overwrites the state that held "A", so one Undo
    // goes back to the empty mask.
    const bool goOn = typing && open_ && position_ > 0 && position_ + 1 == states_.size() &&
                      steps_[position_ - 1] == step;
    // What could have been redone is gone with a new change.
    states_.resize(position_ + 1);
    steps_.resize(position_);
    notes_.resize(position_);
    if (goOn)
    {
        states_[position_] = std::move(values);
        return true;
    }
    states_.push_back(std::move(values));
    steps_.push_back(step);
    notes_.push_back(nullptr);
    if (steps_.size() > MostSteps)
    {
        // The oldest state goes with the step that led out of it, so steps_[i] still joins
        // states_[i] and states_[i + 1].
        states_.erase(states_.begin());
        steps_.erase(steps_.begin());
        notes_.erase(notes_.begin());
    }
    position_ = steps_.size();
    open_ = typing;
    return true;
}

bool FormHistory::TypingIn(FormInput& input) const
{
    if (!open_ || position_ == 0)
        return false;
    input = steps_[position_ - 1].input;
    return true;
}

void FormHistory::NoteWhole(FormStep::Kind kind, const ObservationRecord& now,
                            std::shared_ptr<const StepNote> note)
{
    CloseStep();
    FormStep step;
    step.kind = kind;
    // On an unchanged form no step was added, and notes_.back() would belong to an earlier step or
    // not exist.
    if (NoteStep(step, now, false))
        notes_.back() = std::move(note);
    CloseStep();
}

const ObservationRecord& FormHistory::Undo(FormStep& step, const StepNote** note)
{
    open_ = false;
    if (note)
        *note = nullptr;
    if (position_ > 0)
    {
        // The step that led to states_[position_] has the index position_ - 1, so the mark moves
        // before the step is read; Redo reads first and moves after.
        --position_;
        step = steps_[position_];
        if (note)
            *note = notes_[position_].get();
    }
    return states_[position_];
}

const ObservationRecord& FormHistory::Redo(FormStep& step, const StepNote** note)
{
    open_ = false;
    if (note)
        *note = nullptr;
    if (position_ + 1 < states_.size())
    {
        step = steps_[position_];
        if (note)
            *note = notes_[position_].get();
        ++position_;
    }
    return states_[position_];
}
