// The complex dialog's model: a working copy of the complex, its formulas
// as the grid holds them (description and text), the system parsed from
// them, and whether the variable list belongs to the formulas as they stand.
//
// Any change of the formulas (a text handed over, a row added or deleted, a
// text entered with the keypad) makes the list stale; it stays on show, and
// the next build keeps the descriptions given in the dialog, by mark.
#pragma once

#include <QString>
#include <vector>

#include "editors/records.h"
#include "editors/variable_rows.h"
#include "engine/engine.h"

namespace tessarin {

struct FormulaRow {
    QString description, content;
};

class ComplexProps {
  public:
    static constexpr int kDescriptionColumn = 0;
    static constexpr int kContentColumn = 1;

    explicit ComplexProps(VariableRows &rows);
    ~ComplexProps();
    ComplexProps(const ComplexProps &) = delete;
    ComplexProps &operator=(const ComplexProps &) = delete;

    // Copies `complex`, remembers it as the source and takes its stored
    // formulas as the rows; a complex with a name gets its list at once.
    void Load(Complex &complex);
    // Duplicate mode: the rows become the given formulas' (read only), and
    // OK is evaluated for them as on loading.
    void LoadFormulas(const std::vector<const Formula *> &formulas);

    QString description() const;
    // Cut to 127 characters; evaluates OK.
    void setDescription(const QString &text);

    const std::vector<FormulaRow> &rows() const { return rows_; }
    // The grid's hand-over of a cell's text: kept cut to its field (127 or
    // 255 characters); a formula text makes the list stale.  Evaluates OK.
    void handOver(int column, int row, const QString &text);
    // "Добавить формулу", "Удалить формулу": neither evaluates OK.
    void addRow();
    void deleteRow(int row);
    // "Ввод формул" over row `row`.
    void enterFormula(int row, const QString &text);

    // "Список переменных": the system of every row's text, from the first
    // row on; the first text the engine refuses gets its message and stops.
    bool buildList();

    bool ListBuilt() const { return listBuilt_; }
    bool VarsButtonEnabled() const { return !listBuilt_; }
    bool OKEnabled() const { return okEnabled_; }

    const Complex &workingCopy() const { return *working_; }
    Complex *source() const { return source_; }
    Collection collection() const { return collection_.get(); }

  private:
    void evaluateOK();
    void markStale() { listBuilt_ = false; }
    engine::CollectionHandle parseRows();

    VariableRows &list_;
    Owned<Complex> working_;
    Complex *source_ = nullptr;
    std::vector<FormulaRow> rows_;
    // The system the list was built from; kept while the list is stale, as
    // the list still shows and dimensions its variables.
    engine::CollectionHandle collection_;
    bool listBuilt_ = false;
    bool okEnabled_ = false;
};

}  // namespace tessarin
