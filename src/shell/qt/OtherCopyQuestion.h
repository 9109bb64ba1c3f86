#pragma once
// The question put when a save finds that another copy of Kavren changed,
// since this window showed them, settings this window changes too: this
// copy's values replace the other copy's only when the user says so.

#include <string>

class QWidget;

namespace OtherCopyQuestion {

// Asks `question` over `owner` with the buttons "Save Mine" and "Keep
// Theirs" (the default, and Escape). True only for "Save Mine": Keep Theirs,
// the close box and the owner going while it is asked keep the other copy's.
bool askToReplace(const std::string& question, QWidget* owner);

} // namespace OtherCopyQuestion
