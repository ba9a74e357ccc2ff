#include "task/task_model.h"

#include <QHash>
#include <QSet>
#include <algorithm>

#include "main/base_lists.h"
#include "platform/text.h"

namespace tessarin {

namespace {

using textbase::CollectionHandle;
using textbase::ExpressionHandle;

// The engine's code for a character it cannot read; a typed value that has
// no Windows-1251 form is refused with it before it reaches the engine.
constexpr uint16_t kInvalidCharacter = 2;

const QString kDimensionsDiffer = QStringLiteral("У переменных \"%1\" и \"%2\" не совпадают размерности");

// ---------------------------------------------------------------- the engine
// Every call into the calculating engine of the wizard is in this section.

template <size_t N>
QString fromField(const char (&field)[N]) {
    return fromBase(field, N);
}

// A record's text as the engine takes it, ended within its field.
template <size_t N>
QByteArray fieldText(const char (&field)[N]) {
    return QByteArray(field, static_cast<qsizetype>(qstrnlen(field, N)));
}

QStringList namesOf(const char *text) {
    QStringList names = fromBase(text).split(QLatin1Char(';'));
    names.removeAll(QString());
    return names;
}

// The parsed formula, or null when its text does not parse.
ExpressionHandle parsed(const QByteArray &text) {
    ExpressionHandle expression(CreateExpression(text.constData()));
    if (SolverLastResult() != 0) expression.reset();
    return expression;
}

QStringList expressionVariables(Expression expression) {
    char *out = textBuffer();
    out[0] = 0;
    ExpressionVariables(expression, &out);
    return namesOf(textBuffer());
}

QStringList collectionVariables(Collection collection) {
    char *out = textBuffer();
    out[0] = 0;
    CollectionVariables(collection, &out);
    return namesOf(textBuffer());
}

QString expressionText(Expression expression) {
    char *out = textBuffer();
    out[0] = 0;
    GetStrExpression(expression, &out);
    return textBufferText();
}

QStringList memberTexts(Collection collection) {
    QStringList texts;
    const int32_t amount = CollectionAmount(collection);
    for (int32_t index = 0; index < amount; ++index)
        texts << expressionText(GetExpressionByIndex(collection, index));
    return texts;
}

// A collection of its own with the same members: values are substituted
// into members in place, and the task's system must stay as it was linked
// for the next calculation.  The text form reads back as the same tree.
CollectionHandle copyOf(Collection collection) {
    CollectionHandle copy(CreateCollection());
    for (const QString &text : memberTexts(collection)) {
        ExpressionHandle member = parsed(toBase(text));
        if (member) AddToCollection(copy.get(), member.release());
    }
    return copy;
}

// Moves every member of `from` to the end of `to`.  Each leaves `from`
// before it joins `to`, so `from` is empty afterwards and its handle
// destroys no member of `to`.
void moveMembers(Collection from, Collection to) {
    while (CollectionAmount(from) > 0) {
        Expression member = GetExpressionByIndex(from, 0);
        DeleteFromCollection(from, member);
        AddToCollection(to, member);
    }
}

struct Split {
    QStringList sources, results;
};

Split collectionSplit(Collection collection) {
    char *vars = textBuffer();
    char *results = resultTextBuffer();
    vars[0] = results[0] = 0;
    CollectionVarsAndResult(collection, &vars, &results);
    return {namesOf(textBuffer()), namesOf(resultTextBuffer())};
}

// The system solved for `wanted` from `given`, with its derivation text;
// null with the code when it cannot be.
CollectionHandle transposed(Collection collection, const QString &given, const QString &wanted,
                            QString &derivation, uint16_t &code) {
    char *out = textBuffer();
    out[0] = 0;
    CollectionHandle solved(
        TransposeCollection(collection, toBase(given).constData(), toBase(wanted).constData(), &out));
    derivation = textBufferText();
    code = SolverLastResult();
    if (code != 0) solved.reset();
    return solved;
}

QString collectionValue(Collection collection, const QString &name) {
    char *out = textBuffer();
    out[0] = 0;
    CollectionVarValue(collection, toBase(name).constData(), &out);
    return textBufferText();
}

// Dimensions compared as the engine compares them; a missing class counts
// as no dimension.
const DimensionClass *tieDimension(const Variable *variable) {
    if (!variable || !variable->Tie || !variable->Tie->Quantity) return nullptr;
    return variable->Tie->Quantity->DimensionClass;
}

Dimension dimensionOf(const DimensionClass *dimension) {
    Dimension result{};
    Dimension *out = &result;
    WithoutDimension(&out);
    if (dimension) std::copy(std::begin(dimension->Exponent), std::end(dimension->Exponent), result.Exponent);
    return result;
}

bool equalDimensions(const Dimension &a, const Dimension &b) {
    return IsEqualDimensions(&a, &b) != 0;
}

// ---------------------------------------------------------------- rows

}  // namespace

// What the chosen rows need of the base, read in one pass per kind: a
// lookup per variable would re-read the whole kind whenever it finds
// nothing, as it does for every variable a formula leaves undescribed.
class ChosenObjects {
  public:
    explicit ChosenObjects(const std::vector<TaskFormulaRow> &rows) {
        QSet<const void *> owners;
        bool complexes = false;
        for (const TaskFormulaRow &row : rows)
            if (row.chosen) {
                owners.insert(row.object);
                complexes = complexes || row.kind == okComplex;
            }
        if (complexes)
            for (void *object : selectAll(okFormula)) {
                auto *formula = static_cast<Formula *>(object);
                if (formula->Complex && owners.contains(formula->Complex))
                    members_[formula->Complex].push_back(formula);
            }
        for (void *object : selectAll(okVariable)) {
            auto *variable = static_cast<Variable *>(object);
            // The base finds a complex's variable with no formula, and a
            // formula's with no complex.
            if (variable->Complex && variable->Formula) continue;
            const void *owner = variable->Complex ? static_cast<const void *>(variable->Complex)
                                                  : static_cast<const void *>(variable->Formula);
            if (!owner || !owners.contains(owner)) continue;
            const Key key{owner, fieldText(variable->Mark)};
            if (!variables_.contains(key)) variables_.insert(key, variable);
        }
    }

    // The formulas of a chosen complex, in the base's order.
    const std::vector<Formula *> &members(const Complex *complex) const {
        static const std::vector<Formula *> none;
        const auto found = members_.constFind(complex);
        return found == members_.cend() ? none : *found;
    }
    // The variable that a chosen complex or formula describes under `name`.
    Variable *variable(const void *owner, const QString &name) const {
        return variables_.value(Key{owner, toBase(name)}, nullptr);
    }

  private:
    using Key = std::pair<const void *, QByteArray>;
    QHash<const void *, std::vector<Formula *>> members_;
    QHash<Key, Variable *> variables_;
};

namespace {

void describe(TaskLinkRow &row) {
    const Variable *variable = row.variable;
    if (!variable) return;
    row.variableDescription = fromField(variable->Description);
    if (variable->Complex) {
        row.ownerDescription = fromField(variable->Complex->Name);
    } else if (variable->Formula) {
        row.ownerDescription = fromField(variable->Formula->Description);
        row.formula = fromField(variable->Formula->Content);
    }
}

long double coefficientOf(const Variable *variable) {
    if (!variable || !variable->Tie || !variable->Tie->Measure) return 1.0L;
    return variable->Tie->Measure->Coefficient;
}

bool tied(const Variable *variable) {
    return variable && variable->Tie;
}

QString unitOf(const Variable *variable) {
    if (!variable || !variable->Tie || !variable->Tie->Measure) return {};
    return fromField(variable->Tie->Measure->Mark);
}

// Rows in the order of their names' bytes, as the grids sort a text column.
void sortByName(std::vector<TaskValueRow> &rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const TaskValueRow &a, const TaskValueRow &b) {
        const QByteArray x = toBase(a.texts.name), y = toBase(b.texts.name);
        return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](char p, char q) {
            return static_cast<unsigned char>(p) < static_cast<unsigned char>(q);
        });
    });
}

QString joinedNames(const std::vector<TaskValueRow> &rows) {
    QStringList names;
    for (const TaskValueRow &row : rows) names << row.texts.name;
    return names.join(QLatin1Char(';'));
}

bool contains(const std::vector<QString> &names, const QString &name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

TaskModel::TaskModel() = default;
TaskModel::~TaskModel() = default;

// ---------------------------------------------------------------- creation

void TaskModel::FormCreate() {
    FormDestroy();
    step_ = kChooseStep;
    checkedFormulas_ = checkedLinks_ = 0;
    splitChanged_ = calculated_ = false;
    formulas_.clear();
    for (void *object : selectAll(okComplex))
        formulas_.push_back({okComplex, object, false, fromField(static_cast<Complex *>(object)->Name), {}});
    for (void *object : selectAll(okFormula)) {
        const auto *formula = static_cast<const Formula *>(object);
        if (formula->Complex) continue;
        formulas_.push_back(
            {okFormula, object, false, fromField(formula->Description), fromField(formula->Content)});
    }
}

void TaskModel::FormDestroy() {
    ClearValues();
    links_.clear();
    checkedLinks_ = 0;
    taskCollection_.reset();
    protocol_.reset();
}

QStringList TaskModel::taskFormulas() const {
    return taskCollection_ ? memberTexts(taskCollection_.get()) : QStringList();
}

// ---------------------------------------------------------------- marks

void TaskModel::toggleFormula(int row) {
    if (row < 0 || row >= static_cast<int>(formulas_.size())) return;
    bool &chosen = formulas_[static_cast<size_t>(row)].chosen;
    chosen = !chosen;
    checkedFormulas_ += chosen ? 1 : -1;
}

void TaskModel::toggleLink(int row) {
    if (row < 0 || row >= static_cast<int>(links_.size())) return;
    bool &chosen = links_[static_cast<size_t>(row)].chosen;
    chosen = !chosen;
    checkedLinks_ += chosen ? 1 : -1;
}

// ---------------------------------------------------------------- steps

QString TaskModel::forwardCaption() const {
    return step_ == kValuesStep ? QStringLiteral("Готово") : QStringLiteral("Далее >>");
}

int TaskModel::forwardHelpContext() const {
    return step_ == kValuesStep ? kDoneHelpContext : kForwardHelpContext;
}

bool TaskModel::forward() {
    if (step_ == kValuesStep) return true;
    // The button is disabled then; a stray click changes nothing.
    if (!forwardEnabled()) return false;
    ++step_;
    if (step_ == kLinkStep)
        BuildLinks();
    else
        BuildValues();
    return false;
}

void TaskModel::back() {
    if (step_ == kChooseStep) return;
    calculated_ = false;
    --step_;
    if (step_ == kChooseStep)
        ClearLinks();
    else
        ClearValues();
}

void TaskModel::ClearLinks() {
    links_.clear();
    checkedLinks_ = 0;
    taskCollection_.reset();
}

void TaskModel::ClearValues() {
    sources_.clear();
    results_.clear();
}

// ---------------------------------------------------------------- links

QString TaskModel::UniqueLinkName(const QString &name, const std::vector<QString> &taken) {
    for (int suffix = 1;; ++suffix) {
        QString candidate = name + QString::number(suffix);
        if (!contains(taken, candidate)) return candidate;
    }
}

void TaskModel::BuildLinks() {
    taskCollection_.reset(CreateCollection());
    links_.clear();
    checkedLinks_ = 0;
    splitChanged_ = false;
    formulaLines_.clear();
    const ChosenObjects chosen(formulas_);
    for (const TaskFormulaRow &row : formulas_) {
        if (!row.chosen) continue;
        if (row.kind == okComplex)
            addComplexLinks(static_cast<Complex *>(row.object), chosen);
        else
            addFormulaLinks(static_cast<Formula *>(row.object), chosen);
    }
}

namespace {

// Gives each of a member's names its task name: the name itself while no
// row has it, else the first free suffixed name.  A suffixed name also
// avoids the member's own names, or renaming x to x1 would merge it with
// the member's own x1.  `rename` renames within the member; `add` makes
// the row.
template <typename Rename, typename Add>
void nameVariables(const QStringList &names, std::vector<QString> &taken, Rename rename, Add add) {
    std::vector<QString> avoided = taken;
    avoided.insert(avoided.end(), names.begin(), names.end());
    for (const QString &name : names) {
        QString taskName = name;
        if (contains(taken, name)) {
            taskName = TaskModel::UniqueLinkName(name, avoided);
            rename(name, taskName);
            avoided.push_back(taskName);
        }
        taken.push_back(taskName);
        add(name, taskName);
    }
}

std::vector<QString> taskNames(const std::vector<TaskLinkRow> &links) {
    std::vector<QString> names;
    names.reserve(links.size());
    for (const TaskLinkRow &row : links) names.push_back(row.taskName);
    return names;
}

}  // namespace

void TaskModel::addComplexLinks(Complex *complex, const ChosenObjects &chosen) {
    // The complex's own collection is only where its names are settled; its
    // members then move into the task's system and the emptied collection
    // is destroyed here.
    CollectionHandle members(CreateCollection());
    for (Formula *child : chosen.members(complex)) {
        appendLine(formulaLines_, formulaLine(fromField(child->Description), fromField(child->Content)));
        ExpressionHandle member = parsed(fieldText(child->Content));
        if (member) AddToCollection(members.get(), member.release());
    }
    std::vector<QString> taken = taskNames(links_);
    nameVariables(
        collectionVariables(members.get()), taken,
        [&](const QString &from, const QString &to) {
            SetCollectionVariable(members.get(), toBase(from).constData(), toBase(to).constData());
        },
        [&](const QString &name, const QString &taskName) {
            TaskLinkRow row{taskName, false, chosen.variable(complex, name), {}, {}, {}};
            describe(row);
            links_.push_back(std::move(row));
        });
    moveMembers(members.get(), taskCollection_.get());
}

void TaskModel::addFormulaLinks(Formula *formula, const ChosenObjects &chosen) {
    appendLine(formulaLines_, formulaLine(fromField(formula->Description), fromField(formula->Content)));
    // A formula that does not parse takes no part: it has no variables.
    ExpressionHandle expression = parsed(fieldText(formula->Content));
    if (!expression) return;
    std::vector<QString> taken = taskNames(links_);
    nameVariables(
        expressionVariables(expression.get()), taken,
        [&](const QString &from, const QString &to) {
            SetExpressionVariable(expression.get(), toBase(from).constData(), toBase(to).constData());
        },
        [&](const QString &name, const QString &taskName) {
            TaskLinkRow row{taskName, false, chosen.variable(formula, name), {}, {}, {}};
            describe(row);
            links_.push_back(std::move(row));
        });
    AddToCollection(taskCollection_.get(), expression.release());
}

std::optional<QString> TaskModel::link() {
    std::optional<QString> taskName;
    Dimension dimension = dimensionOf(nullptr);
    std::vector<size_t> linked;
    for (size_t index = 0; index < links_.size(); ++index) {
        TaskLinkRow &row = links_[index];
        if (!row.chosen) continue;
        if (!taskName) {
            taskName = row.taskName;
            if (tied(row.variable)) dimension = dimensionOf(tieDimension(row.variable));
        } else if (!equalDimensions(dimension, dimensionOf(tieDimension(row.variable)))) {
            return kDimensionsDiffer.arg(*taskName, row.taskName);
        } else {
            linked.push_back(index);
        }
        row.chosen = false;
        --checkedLinks_;
    }
    for (size_t index : linked) renameTaskVariable(links_[index].taskName, *taskName);
    return std::nullopt;
}

void TaskModel::renameTaskVariable(const QString &from, const QString &to) {
    if (from == to) return;
    SetCollectionVariable(taskCollection_.get(), toBase(from).constData(), toBase(to).constData());
    // Every row of that variable follows, not only the chosen one: rows
    // linked earlier share the name, and the system now knows only `to`.
    for (TaskLinkRow &row : links_)
        if (row.taskName == from) row.taskName = to;
}

// ---------------------------------------------------------------- values

TaskValueRow TaskModel::valueRow(const QString &name, const TaskLinkRow *first, const Constants *constants) {
    TaskValueRow row;
    row.texts.name = name;
    if (first) {
        row.texts.description = first->variableDescription;
        row.variable = first->variable;
        row.texts.unit = unitOf(row.variable);
    }
    if (!constants) return row;
    const Constant *constant = constants->value(toBase(name), nullptr);
    if (constant && fromField(constant->Name) == row.texts.description) {
        row.texts.value = ValueToText(constant->Value);
        row.editable = false;
    }
    return row;
}

void TaskModel::BuildValues() {
    ClearValues();
    // The lists show the system's own split again, and the system is
    // always the one linked (values never go into it): nothing to solve.
    splitChanged_ = false;
    if (!taskCollection_) return;
    const Split split = collectionSplit(taskCollection_.get());
    // The constants by mark, read once: the first of a mark, as the base's
    // own lookup gives it, without re-reading the kind for every miss.
    Constants constants;
    for (void *object : selectAll(okConstant)) {
        const auto *constant = static_cast<const Constant *>(object);
        const QByteArray mark = fieldText(constant->Mark);
        if (!constants.contains(mark)) constants.insert(mark, constant);
    }
    // The first links row of each task name describes the variable.
    QHash<QString, const TaskLinkRow *> firstLinks;
    for (const TaskLinkRow &link : links_)
        if (!firstLinks.contains(link.taskName)) firstLinks.insert(link.taskName, &link);
    for (const QString &name : split.sources)
        sources_.push_back(valueRow(name, firstLinks.value(name), &constants));
    for (const QString &name : split.results)
        results_.push_back(valueRow(name, firstLinks.value(name), nullptr));
    sortByName(sources_);
    sortByName(results_);
}

void TaskModel::setSourceValue(int row, const QString &value) {
    if (row < 0 || row >= static_cast<int>(sources_.size())) return;
    TaskValueRow &source = sources_[static_cast<size_t>(row)];
    if (!source.editable || source.texts.value == value) return;
    source.texts.value = value;
    calculated_ = false;
}

void TaskModel::splitChanged() {
    if (taskCollection_) splitChanged_ = true;
    calculated_ = false;
}

namespace {

void moveRow(std::vector<TaskValueRow> &from, int row, std::vector<TaskValueRow> &to) {
    to.push_back(from[static_cast<size_t>(row)]);
    sortByName(to);
    from.erase(from.begin() + row);
}

}  // namespace

void TaskModel::toResult(int sourceRow) {
    if (sourceRow < 0 || sourceRow >= static_cast<int>(sources_.size())) return;
    moveRow(sources_, sourceRow, results_);
    splitChanged();
}

void TaskModel::toSources(int resultRow) {
    if (resultRow < 0 || resultRow >= static_cast<int>(results_.size())) return;
    moveRow(results_, resultRow, sources_);
    splitChanged();
}

void TaskModel::exclude(int resultRow) {
    if (resultRow < 0 || resultRow >= static_cast<int>(results_.size())) return;
    results_.erase(results_.begin() + resultRow);
    splitChanged();
}

// ---------------------------------------------------------------- calculation

bool TaskModel::substituteSources(Collection working, uint16_t &code) {
    for (const TaskValueRow &row : sources_) {
        const QString value = sourceValueText(row.texts, coefficientOf(row.variable));
        if (!isRepresentable(row.texts.name) || !isRepresentable(value)) {
            code = kInvalidCharacter;
            return false;
        }
        SetCollectionVariable(working, toBase(row.texts.name).constData(), toBase(value).constData());
        code = SolverLastResult();
        if (code != 0) return false;
        appendLine(protocol_->InitialData, sourceLine(row.texts));
    }
    return true;
}

uint16_t TaskModel::calculate() {
    protocol_ = std::make_unique<Protocol>();
    calculated_ = false;
    if (!taskCollection_) return 0;

    // The values go into a working system, never into the task's own: the
    // next calculation, with other values or another split, starts again
    // from the system as linked.
    QString derivation;
    uint16_t code = 0;
    CollectionHandle working;
    if (splitChanged_) {
        working =
            transposed(taskCollection_.get(), joinedNames(sources_), joinedNames(results_), derivation, code);
        if (code != 0) return code;
    } else {
        working = copyOf(taskCollection_.get());
    }

    if (!substituteSources(working.get(), code)) return code;
    for (const TaskValueRow &row : results_) appendLine(protocol_->Unknowns, unknownLine(row.texts));
    protocol_->Formulas = formulaLines_;
    protocol_->Derivation = derivation.replace(QLatin1Char(';'), QStringLiteral("\r\n"));
    protocol_->Substitution = memberTexts(working.get()).join(QStringLiteral("\r\n"));

    const CollectionHandle calculated(CalcCollection(working.get()));
    code = SolverLastResult();
    if (code != 0) return code;
    for (TaskValueRow &row : results_) {
        const QString result = collectionValue(calculated.get(), row.texts.name);
        // An empty answer (the engine has no value for the name) stays
        // empty rather than reading as the number 0.
        row.texts.value = result.isEmpty()
                              ? QString()
                              : resultValueText(result, tied(row.variable), coefficientOf(row.variable));
        appendLine(protocol_->Answer, answerLine(row.texts));
    }
    calculated_ = true;
    return 0;
}

}  // namespace tessarin
