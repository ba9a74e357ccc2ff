// "Ввод формулы": a formula typed in the formula input dialog.  The keypad
// dialog of the tools takes this place once it is in the program; until
// then a plain edit stands in for it.
#pragma once

#include <QString>

class QWidget;

namespace tessarin {

// Shows the dialog over `text`; on OK `text` takes what the user typed and
// the answer is true, otherwise `text` stays as it was.
bool enterFormulaText(QString &text, QWidget *parent = nullptr);

}  // namespace tessarin
