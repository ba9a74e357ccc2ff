// The variable list of the formula and complex dialogs: every variable of
// the formula text (or of all formulas of a complex) with its description,
// quantity, unit and whether it stands for the stored constant of its mark.
// It tells the engine the dimensions of the described variables, checks the
// formula's dimensions and describes undescribed variables by the dimension
// the check deduces.
//
// VariableList is the list without a screen; TVarsFrame shows it.
//
// How a hosting dialog uses the frame:
//   - after parsing its text, build(expression, source) or
//     build(collection, source): rows for the variables, with the stored
//     descriptions of the source record looked up by mark.  The expression or
//     collection stays the dialog's; the frame only remembers it, so the
//     dialog calls clear() before it destroys it.
//   - rebuildKeeping(collection, source): the same, but a variable already
//     listed keeps the description edited in the dialog.
//   - fill(records): the given records (new copies, duplicate mode) become
//     the rows of their marks.
//   - before storing: DimensionsChecked(), and when it is false,
//     DimensionsButtonClick() (true when the check found nothing); then
//     records() are the rows to store.
#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <vector>

#include "editors/editors.h"
#include "editors/records.h"
#include "platform/platform.h"
#include "solver.h"

class QLabel;
class QPushButton;

namespace tessarin {

class TIDGrid;

class VariableList {
  public:
    // A null expression or collection clears the list.  Rows come in the
    // order of their marks.
    void build(Expression expression, Formula *source);
    void build(Collection collection, Complex *source);
    void rebuildKeeping(Collection collection, Complex *source);
    // The list takes the records over; each replaces the row of its mark,
    // or makes a row of its own when the text has no such variable.
    void fill(std::vector<Owned<Variable>> records);
    void clear();

    int count() const { return static_cast<int>(rows_.size()); }
    // Null for a row the list does not have.
    Variable *record(int row) const;
    std::vector<Variable *> records() const;

    // The five columns of a record's row: mark, description, quantity,
    // measure, and "да"/"нет"/"" for the constant of the same mark.
    static QStringList rowTexts(const Variable &record);
    // "да" when the stored constant of the record's mark is named as the
    // record is described and measured in its tie; "нет" when it is not;
    // empty when there is no such constant.
    static QString constantText(const Variable &record);

    bool propertiesEnabled() const { return !rows_.empty(); }
    bool checkEnabled() const { return !rows_.empty() && !checked_; }
    bool DimensionsChecked() const { return checked_; }

    // The variable dialog over `record`, a row of the list; true when the
    // user confirmed.  Any use clears DimensionsChecked.
    bool editProperties(Variable *record);

    // What a check tells the user.
    struct Outcome {
        MessageKind kind;
        QString text;
        bool ok() const { return kind != MessageKind::Error; }
    };
    // Checks the dimensions with every described variable's dimension told
    // and every other one open, then describes each undescribed variable by
    // its deduced dimension.  The engine keeps what it inferred in every node,
    // so a check after the first reads the text afresh.
    Outcome checkDimensions();

  private:
    struct Row {
        QByteArray name;  // as the engine gives it; the record's mark may be cut
        Owned<Variable> record;
    };
    void buildRows(const std::vector<QByteArray> &names, Formula *formula, Complex *complex,
                   std::vector<Row> *kept);
    void sortRows();
    void tellDimension(const Row &row);
    void describe(Variable &record, const Dimension &deduced);
    Row *rowOf(const Variable *record);

    Expression expression_ = nullptr;
    Collection collection_ = nullptr;
    std::vector<Row> rows_;
    bool checked_ = false;
    bool analysed_ = false;  // a check has run on the expression or collection
};

class TVarsFrame : public QWidget {
    Q_OBJECT
  public:
    explicit TVarsFrame(QWidget *parent = nullptr);

    void build(Expression expression, Formula *source);
    void build(Collection collection, Complex *source);
    void rebuildKeeping(Collection collection, Complex *source);
    void fill(std::vector<Owned<Variable>> records);
    void clear();

    bool DimensionsChecked() const { return list_.DimensionsChecked(); }
    std::vector<Variable *> records() const { return list_.records(); }
    const VariableList &list() const { return list_; }

    void VarPropsButtonClick();
    // Shows what the check found; true when it found nothing.
    bool DimensionsButtonClick();
    void VarsIDGridSetID(int Index, void *Sender);

  private:
    // The controls; each carries its name as its object name too.
    QLabel *VarsLabel;
    QPushButton *VarPropsButton, *DimensionsButton;
    TIDGrid *VarsIDGrid;

    void showRows();
    void refillRows();
    void updateButtons();

    VariableList list_;
};

}  // namespace tessarin
