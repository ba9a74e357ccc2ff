// Formulas of the engine's syntax, and the names and units around them, set
// in HTML for a document: variables in italics, powers as superscripts, roots
// under the radical sign.
#pragma once

#include <QString>

namespace tessarin {

// A formula: variables in italics, sqr/pow/pow2/pow10 as superscripts, sqrt
// and root with the radical sign over their argument, "*" as a raised dot,
// minus as a minus sign, pi as the letter.  A text that does not read as a
// formula is set by typesetText.
QString typesetFormula(const QString &text);

// A unit mark, upright: its powers ("^2") raised and "*" as a raised dot.
// A mark is a name ("мм рт. ст.", "фунт-сила"), so nothing else is touched.
QString typesetUnit(const QString &mark);

// Any other text: every character kept, names of Latin letters in italics.
QString typesetText(const QString &text);

// One name in italics.
QString italicName(const QString &name);

}  // namespace tessarin
