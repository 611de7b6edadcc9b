/*
 * Holds whole form states in one vector and the inputs that joined them in another, one shorter,
 * with position_ marking the state now shown. Note drops the redo tail and then rewrites the open
 * step or adds a new one, while Undo and Redo only move position_ and close the step.
 */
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
    position_ = 0;
    open_ = false;
}

void FormHistory::Note(FormInput input, const ObservationRecord& now, bool typing)
{
    ObservationRecord values = Values(now);
    // An unchanged form returns here, before the redo tail is cut.
    if (values == states_[position_])
        return;
    const bool goOn = typing && open_ && position_ > 0 && position_ + 1 == states_.size() &&
                      inputs_[position_ - 1] == input;
    // What could have been redone is gone with a new change.
    states_.resize(position_ + 1);
    inputs_.resize(position_);
    if (goOn)
    {
        states_[position_] = std::move(values);
        return;
    }
    states_.push_back(std::move(values));
    inputs_.push_back(input);
    // Both fronts go together, so inputs_[i] still lies between states_[i] and states_[i + 1];
    // 1001 inputs fall back to 1000.
    if (inputs_.size() > MostSteps)
    {
        states_.erase(states_.begin());
        inputs_.erase(inputs_.begin());
    }
    position_ = inputs_.size();
    open_ = typing;
}

bool FormHistory::TypingIn(FormInput& input) const
{
    if (!open_ || position_ == 0)
        return false;
    input = inputs_[position_ - 1];
    return true;
}

const ObservationRecord& FormHistory::Undo(FormInput& input)
{
    open_ = false;
    // At the oldest state nothing moves and input stays as the caller set it.
    if (position_ > 0)
    {
        --position_;
        input = inputs_[position_];
    }
    return states_[position_];
}

const ObservationRecord& FormHistory::Redo(FormInput& input)
{
    open_ = false;
    if (position_ + 1 < states_.size())
    {
        input = inputs_[position_];
        ++position_;
    }
    return states_[position_];
}
