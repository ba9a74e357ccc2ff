// A variable the engine cannot isolate (it occurs more than once in its
// formula) found as a number: the rules and the protocol texts, shared by
// the main window and the task wizard and tested without a screen.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace tessarin {

// A given variable: its name and the text the engine is given for it (in
// base units, as `sourceValueText` writes it).
struct NumericSource {
    QString name;
    QString value;
};

struct NumericFormulaAnswer {
    enum class Outcome { Solved, NeedsValues, Failed } outcome = Outcome::Failed;
    QStringList roots;  // every verified root in base units, ascending (engine texts)
    int shown = 0;      // the root to show
    QString message;    // what the user is told when not solved
};

// Whether `name` needs numeric solving in `content`: the engine refuses to
// isolate it because it occurs more than once.
bool needsNumericSolution(const QString &content, const QString &name);

// Finds `name` in the stored formula `content` (its own text, in which the
// engine cannot isolate it) from the given values.
NumericFormulaAnswer solveFormulaNumerically(const QString &content, const QString &name,
                                             const std::vector<NumericSource> &sources);

// The protocol's "Вывод формул:" line of a numeric answer.
QString numericDerivationLine(const QString &name, const QString &content);
// The answer's line of all the roots, each in the row's unit, when there
// are several; empty for one.
QString numericRootsLine(const QString &name, const QStringList &roots, long double coefficient,
                         const QString &unit);

// A system solved numerically: the protocol's line and the texts of failure.
struct NumericSystemAnswer {
    bool solved = false;
    QStringList names;   // every variable found, in order of first appearance
    QStringList values;  // their values in base units (engine texts)
    QString message;     // what the user is told when not solved
};

// Solves the members `formulas` together for every variable without a
// value in `sources` (a source whose value is its own name has none).
NumericSystemAnswer solveSystemNumerically(const QStringList &formulas, const std::vector<NumericSource> &sources);

// The protocol's "Вывод формул:" line of a system solved numerically.
QString numericSystemDerivationLine();

}  // namespace tessarin
