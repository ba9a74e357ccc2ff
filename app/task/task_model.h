// The task wizard without its window: the formula list with its marks, the
// links list with the task names, the value lists with their split, the
// task's system of formulas and its calculation with the protocol.  The
// window (task_form.h) shows these lists and forwards the user's clicks;
// tests drive this class directly.
#pragma once

#include <QHash>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "base.h"
#include "dialogs/help_contexts.h"
#include "engine/engine.h"
#include "main/protocol.h"

namespace tessarin {

class ChosenObjects;

enum TaskStep { kChooseStep = 1, kLinkStep = 2, kValuesStep = 3 };

// Pictures of the kind image list in the mark column.
constexpr int kNotChosenMark = 11;
constexpr int kChosenMark = 12;

// One complex or plain formula of the base.
struct TaskFormulaRow {
    ObjectKind kind = okNone;  // okComplex or okFormula: also its kind picture
    void *object = nullptr;
    bool chosen = false;
    QString description;  // a complex's Name, a formula's Description
    QString formula;      // a formula's Content; empty for a complex
};

// One variable of one chosen formula or complex.
struct TaskLinkRow {
    QString taskName;  // the name it has in the task's system
    bool chosen = false;
    Variable *variable = nullptr;  // the record that describes it, if any
    QString variableDescription;
    QString ownerDescription;  // the complex's Name or the formula's Description
    QString formula;           // the formula's Content (not for a complex)
};

// One row of the source or result list of step 3.
struct TaskValueRow {
    VariableRowTexts texts;
    Variable *variable = nullptr;
    bool editable = true;  // false for a constant's fixed value
};

class TaskModel {
  public:
    TaskModel();
    ~TaskModel();
    TaskModel(const TaskModel &) = delete;
    TaskModel &operator=(const TaskModel &) = delete;

    // Clears the state and fills the formula list from the base: complexes,
    // then the formulas outside complexes, in the base's order.
    void FormCreate();
    // Releases the task's system and protocol and empties the lists.
    void FormDestroy();

    int step() const { return step_; }
    const std::vector<TaskFormulaRow> &formulas() const { return formulas_; }
    const std::vector<TaskLinkRow> &links() const { return links_; }
    const std::vector<TaskValueRow> &sources() const { return sources_; }
    const std::vector<TaskValueRow> &results() const { return results_; }
    int CheckedFormulas() const { return checkedFormulas_; }
    int CheckedLinks() const { return checkedLinks_; }
    bool SplitChanged() const { return splitChanged_; }
    bool Calculated() const { return calculated_; }
    // Null until the first calculation.
    const Protocol *TaskProtocol() const { return protocol_.get(); }
    // The members of the task's system as text, in order (empty before step 2).
    QStringList taskFormulas() const;

    // A click on a mark flips it.
    void toggleFormula(int row);
    void toggleLink(int row);

    // "Далее >>": true when it closes the wizard ("Готово" on step 3).
    bool forward();
    // "Назад <<".
    void back();

    // "Связать выбранные переменные": the refusal text when two chosen rows
    // differ in dimension (and the task names then stay as they were).
    std::optional<QString> link();

    // A value typed into the source list.
    void setSourceValue(int row, const QString &value);
    // "Сделать переменную результирующей", "Сделать переменную исходной",
    // "Исключить из расчёта"; a row the list does not have does nothing.
    void toResult(int sourceRow);
    void toSources(int resultRow);
    void exclude(int resultRow);

    // "Расчёт": 0 on success, else the engine's result code, with the
    // protocol as far as it got and the values left as the user typed them.
    uint16_t calculate();
    // What `calculate` answers when the system was solved numerically and
    // no verified solution was found; `numericFailure()` says why.
    static constexpr uint16_t kNumericFailure = 0xFFFF;
    const QString &numericFailure() const { return numericFailure_; }

    // Button rules.
    bool forwardEnabled() const { return checkedFormulas_ > 0 && !formulas_.empty(); }
    bool backEnabled() const { return step_ > kChooseStep; }
    bool linkEnabled() const { return checkedLinks_ >= 2; }
    bool toSourcesEnabled() const { return !results_.empty(); }
    bool excludeEnabled() const { return !results_.empty(); }
    QString forwardCaption() const;
    int forwardHelpContext() const;

    // The first of name1, name2, ... that is not in `taken`.
    static QString UniqueLinkName(const QString &name, const std::vector<QString> &taken);

  private:
    void BuildLinks();
    void ClearLinks();
    void BuildValues();
    void ClearValues();
    void addComplexLinks(Complex *complex, const ChosenObjects &chosen);
    void addFormulaLinks(Formula *formula, const ChosenObjects &chosen);
    void renameTaskVariable(const QString &from, const QString &to);
    using Constants = QHash<QByteArray, const Constant *>;
    // A value row; `first` is the first links row of the name, and only
    // source rows look for a constant of that mark.
    static TaskValueRow valueRow(const QString &name, const TaskLinkRow *first, const Constants *constants);
    void splitChanged();
    bool substituteSources(Collection working, uint16_t &code);
    // The system the engine cannot solve for the results, every source
    // given a number: solved by Newton's method and verified.
    uint16_t calculateNumerically();
    QString numericFailure_;

    int step_ = kChooseStep;
    std::vector<TaskFormulaRow> formulas_;
    // The formula lines of the chosen rows, gathered as the links are built.
    QString formulaLines_;
    std::vector<TaskLinkRow> links_;
    std::vector<TaskValueRow> sources_;
    std::vector<TaskValueRow> results_;
    int checkedFormulas_ = 0;
    int checkedLinks_ = 0;
    bool splitChanged_ = false;
    bool calculated_ = false;
    engine::CollectionHandle taskCollection_;
    std::unique_ptr<Protocol> protocol_;
};

}  // namespace tessarin
