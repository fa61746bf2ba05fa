#pragma once
// How the dialogs and the editor mark what would not work: a field framed in red, and the red
// line under the fields that names the fault.

class QAbstractButton;
class QLabel;
class QLineEdit;

namespace zrt {

// Frames field in red while wrong, and takes the frame off again.
void markField(QLineEdit* field, bool wrong);
// Writes the text of button in red while what it names is wrong, and black again.
void markButton(QAbstractButton* button, bool wrong);
// Makes label the red line that names a fault; it keeps one line's height while empty, so that
// the fields around it do not jump as one types.
void makeFaultLine(QLabel* label);

}  // namespace zrt
