#pragma once
// What a screen reader reads of a control whose text or state changes while
// its window is open, the same way in every window:
//
// - A label reads as the text it shows now ("Kavren Connected", "+12.3 Nm"),
//   not as the caption it was made with. It keeps no accessible name of its
//   own: the desktop's accessibility then reads the label's text, and tells a
//   screen reader of every change of it. What the text is about ("Bluetooth
//   Status", "Largest Anterior-Posterior Moment") is its description.
// - A control that shows its state only by colour or picture (a lamp, the
//   battery gauge, the link icon) keeps its name and says its state in words
//   ("connected", "57%") as its description, which is told to a screen
//   reader whenever it changes.
// - A text shown on several lines (a message) reads as one line: its line
//   ends, which some screen readers speak as characters, are not read.

class QLabel;
class QString;
class QWidget;

namespace AccessibleText {

// `label` reads as its text from now on, with `about` as its description.
void followText(QLabel& label, const QString& about);

// The state `control` shows, in words.
void setState(QWidget& control, const QString& words);

// `text` as a screen reader is given it: without line ends at its start or
// end, and each line end inside (with the blanks around it) one blank.
QString spoken(const QString& text);

// From now on every message box of the application gives a screen reader
// its texts as spoken() makes them; it shows them as they are.
void speakMessageBoxesWithoutLineEnds();

} // namespace AccessibleText
