#include "form_history.h"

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

const std::size_t FormHistory::MostSteps;

FormHistory::FormHistory()
{
    Reset(ObservationRecord());
}

void FormHistory::Reset(const ObservationRecord& now)
{
    states_.assign(1, Values(now));
    inputs_.clear();
    notes_.clear();
    position_ = 0;
    open_ = false;
}

bool FormHistory::Note(FormInput input, const ObservationRecord& now, bool typing)
{
    ObservationRecord values = Values(now);
    if (values == states_[position_])
        return false;
    const bool goOn = typing && open_ && position_ > 0 && position_ + 1 == states_.size() &&
                      inputs_[position_ - 1] == input;
    // What could have been redone is gone with a new change.
    states_.resize(position_ + 1);
    inputs_.resize(position_);
    notes_.resize(position_);
    if (goOn)
    {
        states_[position_] = std::move(values);
        return true;
    }
    states_.push_back(std::move(values));
    inputs_.push_back(input);
    notes_.push_back(nullptr);
    if (inputs_.size() > MostSteps)
    {
        states_.erase(states_.begin());
        inputs_.erase(inputs_.begin());
        notes_.erase(notes_.begin());
    }
    position_ = inputs_.size();
    open_ = typing;
    return true;
}

bool FormHistory::TypingIn(FormInput& input) const
{
    if (!open_ || position_ == 0)
        return false;
    input = inputs_[position_ - 1];
    return true;
}

void FormHistory::NoteWhole(FormInput step, const ObservationRecord& now,
                            std::shared_ptr<const StepNote> note)
{
    CloseStep();
    if (Note(step, now, false))
        notes_.back() = std::move(note);
    CloseStep();
}

const ObservationRecord& FormHistory::Undo(FormInput& input, const StepNote** note)
{
    open_ = false;
    if (note)
        *note = nullptr;
    if (position_ > 0)
    {
        --position_;
        input = inputs_[position_];
        if (note)
            *note = notes_[position_].get();
    }
    return states_[position_];
}

const ObservationRecord& FormHistory::Redo(FormInput& input, const StepNote** note)
{
    open_ = false;
    if (note)
        *note = nullptr;
    if (position_ + 1 < states_.size())
    {
        input = inputs_[position_];
        if (note)
            *note = notes_[position_].get();
        ++position_;
    }
    return states_[position_];
}
