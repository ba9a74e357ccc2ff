// The formula dialog's model: a working copy of the formula, the source it
// was loaded from (whose stored variable descriptions the list shows), the
// parsed formula text, and whether the variable list belongs to that text.
#pragma once

#include <QString>

#include "editors/records.h"
#include "editors/variable_rows.h"
#include "engine/engine.h"

namespace tessarin {

class FormulaProps {
  public:
    explicit FormulaProps(VariableRows &rows);
    // The list lets go of the expression before it is destroyed.
    ~FormulaProps();
    FormulaProps(const FormulaProps &) = delete;
    FormulaProps &operator=(const FormulaProps &) = delete;

    // Copies `formula` and remembers it as the source; a formula with a text
    // gets its variable list at once.
    void Load(Formula &formula);

    QString description() const;
    QString content() const;
    // Cut to 127 characters.
    void setDescription(const QString &text);
    // Cut to 255 characters; a changed text drops the list built for the
    // previous one.
    void setContent(const QString &text);

    // "Список переменных": parses the text and builds the list from it; a
    // text the engine refuses gets its message and leaves no list.
    bool buildList();

    bool ListBuilt() const { return listBuilt_; }
    bool VarsButtonEnabled() const { return !listBuilt_; }
    bool OKEnabled() const;

    const Formula &workingCopy() const { return *working_; }
    Formula *source() const { return source_; }
    Expression expression() const { return expression_.get(); }

  private:
    void dropList();

    VariableRows &rows_;
    Owned<Formula> working_;
    Formula *source_ = nullptr;
    engine::ExpressionHandle expression_;
    bool listBuilt_ = false;
};

}  // namespace tessarin
