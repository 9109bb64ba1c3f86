#pragma once
// The question asked before a trial is written over a file that changed
// since it was opened (or last saved) here: what became of the file, and
// Save Elsewhere..., Replace or Cancel. Cancel is the default, and Escape's.
// It belongs to the trial's window: should that window be closed or deleted
// while it is up, it ends as Cancel would, and nothing is written.

#include <string>

#include "shell/FileAsRead.h"

class QMessageBox;
class QWidget;

namespace OverReadQuestion {

inline constexpr const char* kSaveElsewhere = "Save Elsewhere...";
inline constexpr const char* kReplace = "Replace";

// Asks `text` (a message of shell/FileAsRead.h's kind) over `window`; it
// ends as Cancel also should `alsoFor` (the window whose command asks, the
// batch window of a review) go.
OverReadAnswer ask(QWidget& window, const std::string& text, QWidget* alsoFor = nullptr);

// The question's box, not yet shown (for a look at it).
QMessageBox* make(QWidget& window, const std::string& text);

} // namespace OverReadQuestion
