#include "task/task_model.h"

#include <QHash>
#include <QSet>
#include <algorithm>

#include "engine/engine.h"
#include "main/base_lists.h"
#include "main/numeric_calculation.h"
#include "platform/text.h"

namespace tessarin {

namespace {

using engine::CollectionHandle;
using engine::ExpressionHandle;

// The engine's code for a character it cannot read; a typed value that has
// no Windows-1251 form is refused with it before it reaches the engine.
constexpr uint16_t kInvalidCharacter = 2;

const QString kDimensionsDiffer = QStringLiteral("У переменных \"%1\" и \"%2\" не совпадают размерности");

// ---------------------------------------------------------------- the engine
// The wizard's calls into the engine layer, with the names as the widgets
// hold them.

QStringList namesOf(const std::vector<std::string> &names) {
    QStringList list;
    for (const std::string &name : names)
        if (!name.empty()) list << fromBase(name);
    return list;
}

// The parsed formula, or null when its text does not parse.
ExpressionHandle parsed(const std::string &text) {
    engine::Result<ExpressionHandle> expression = engine::parse(text);
    return expression.ok() ? std::move(expression.value) : nullptr;
}

QString expressionText(Expression expression) {
    return fromBase(engine::text(expression));
}

QStringList memberTexts(Collection collection) {
    QStringList texts;
    const int32_t amount = engine::size(collection);
    for (int32_t index = 0; index < amount; ++index)
        texts << expressionText(engine::member(collection, index));
    return texts;
}

// A collection of its own with the same members: values are substituted
// into members in place, and the task's system must stay as it was linked
// for the next calculation.  The text form reads back as the same tree.
CollectionHandle copyOf(Collection collection) {
    CollectionHandle copy = engine::newCollection();
    for (const QString &text : memberTexts(collection))
        if (ExpressionHandle member = parsed(toBaseString(text))) engine::add(copy.get(), std::move(member));
    return copy;
}

// Moves every member of `from` to the end of `to`.  Each leaves `from`
// before it joins `to`, so `from` is empty afterwards and its handle
// destroys no member of `to`.
void moveMembers(Collection from, Collection to) {
    while (engine::size(from) > 0) engine::add(to, engine::take(from, 0));
}

struct Split {
    QStringList sources, results;
};

Split collectionSplit(Collection collection) {
    const engine::VariableSplit split = engine::variableSplit(collection);
    return {namesOf(split.sources), namesOf(split.results)};
}

// Dimensions compared as the engine compares them; a missing class counts
// as no dimension.
const DimensionClass *tieDimension(const Variable *variable) {
    if (!variable || !variable->Tie || !variable->Tie->Quantity) return nullptr;
    return variable->Tie->Quantity->DimensionClass;
}

Dimension dimensionOf(const DimensionClass *dimension) {
    Dimension result{};
    if (dimension) std::copy(std::begin(dimension->Exponent), std::end(dimension->Exponent), result.Exponent);
    return result;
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
            const Key key{owner, QByteArray::fromStdString(fieldBytes(variable->Mark))};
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
    row.variableDescription = fieldText(variable->Description);
    if (variable->Complex) {
        row.ownerDescription = fieldText(variable->Complex->Name);
    } else if (variable->Formula) {
        row.ownerDescription = fieldText(variable->Formula->Description);
        row.formula = fieldText(variable->Formula->Content);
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
    return fieldText(variable->Tie->Measure->Mark);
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

// The rows' names in list order, as the engine takes them.
std::vector<std::string> rowNames(const std::vector<TaskValueRow> &rows) {
    std::vector<std::string> names;
    for (const TaskValueRow &row : rows) names.push_back(toBaseString(row.texts.name));
    return names;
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
        formulas_.push_back({okComplex, object, false, fieldText(static_cast<Complex *>(object)->Name), {}});
    for (void *object : selectAll(okFormula)) {
        const auto *formula = static_cast<const Formula *>(object);
        if (formula->Complex) continue;
        formulas_.push_back(
            {okFormula, object, false, fieldText(formula->Description), fieldText(formula->Content)});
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
    // "Готово" closes the wizard as OK does, and has OK's help.
    return step_ == kValuesStep ? kOkButtonContext : kForwardButtonContext;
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
    taskCollection_ = engine::newCollection();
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
    CollectionHandle members = engine::newCollection();
    for (Formula *child : chosen.members(complex)) {
        appendLine(formulaLines_, formulaLine(fieldText(child->Description), fieldText(child->Content)));
        ExpressionHandle member = parsed(fieldBytes(child->Content));
        if (member) engine::add(members.get(), std::move(member));
    }
    std::vector<QString> taken = taskNames(links_);
    nameVariables(
        namesOf(engine::variables(members.get())), taken,
        [&](const QString &from, const QString &to) {
            engine::setVariable(members.get(), toBaseString(from), toBaseString(to));
        },
        [&](const QString &name, const QString &taskName) {
            TaskLinkRow row{taskName, false, chosen.variable(complex, name), {}, {}, {}};
            describe(row);
            links_.push_back(std::move(row));
        });
    moveMembers(members.get(), taskCollection_.get());
}

void TaskModel::addFormulaLinks(Formula *formula, const ChosenObjects &chosen) {
    appendLine(formulaLines_, formulaLine(fieldText(formula->Description), fieldText(formula->Content)));
    // A formula that does not parse takes no part: it has no variables.
    ExpressionHandle expression = parsed(fieldBytes(formula->Content));
    if (!expression) return;
    std::vector<QString> taken = taskNames(links_);
    nameVariables(
        namesOf(engine::variables(expression.get())), taken,
        [&](const QString &from, const QString &to) {
            engine::setVariable(expression.get(), toBaseString(from), toBaseString(to));
        },
        [&](const QString &name, const QString &taskName) {
            TaskLinkRow row{taskName, false, chosen.variable(formula, name), {}, {}, {}};
            describe(row);
            links_.push_back(std::move(row));
        });
    engine::add(taskCollection_.get(), std::move(expression));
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
        } else if (!engine::equalDimensions(dimension, dimensionOf(tieDimension(row.variable)))) {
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
    engine::setVariable(taskCollection_.get(), toBaseString(from), toBaseString(to));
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
    if (constant && fieldText(constant->Name) == row.texts.description) {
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
        const QByteArray mark = QByteArray::fromStdString(fieldBytes(constant->Mark));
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
        code = engine::setVariable(working, toBaseString(row.texts.name), toBaseString(value));
        if (code != 0) return false;
        appendLine(protocol_->InitialData, sourceLine(row.texts));
    }
    return true;
}

uint16_t TaskModel::calculateNumerically() {
    uint16_t code = 0;
    CollectionHandle working = copyOf(taskCollection_.get());
    if (!substituteSources(working.get(), code)) return code;
    for (const TaskValueRow &row : results_) appendLine(protocol_->Unknowns, unknownLine(row.texts));
    protocol_->Formulas = formulaLines_;
    protocol_->Derivation = numericSystemDerivationLine();
    protocol_->Substitution = memberTexts(working.get()).join(QStringLiteral("\r\n"));
    std::vector<NumericSource> sources;
    for (const TaskValueRow &row : sources_)
        sources.push_back({row.texts.name, sourceValueText(row.texts, coefficientOf(row.variable))});
    const NumericSystemAnswer answer = solveSystemNumerically(memberTexts(taskCollection_.get()), sources);
    if (!answer.solved) {
        numericFailure_ = answer.message;
        return kNumericFailure;
    }
    for (TaskValueRow &row : results_) {
        const int index = answer.names.indexOf(row.texts.name);
        row.texts.value = index < 0 ? QString()
                                    : resultValueText(answer.values[index], tied(row.variable),
                                                      coefficientOf(row.variable));
        appendLine(protocol_->Answer, answerLine(row.texts));
    }
    calculated_ = true;
    return 0;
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
        engine::Result<engine::Solved> solved =
            engine::transpose(taskCollection_.get(), rowNames(sources_), rowNames(results_));
        if (!solved.ok()) {
            const bool allGiven = std::all_of(sources_.begin(), sources_.end(), [](const TaskValueRow &row) {
                return !row.texts.value.trimmed().isEmpty();
            });
            return allGiven ? calculateNumerically() : solved.code;
        }
        working = std::move(solved.value.collection);
        derivation = fromBase(solved.value.derivation);
    } else {
        working = copyOf(taskCollection_.get());
    }

    if (!substituteSources(working.get(), code)) return code;
    for (const TaskValueRow &row : results_) appendLine(protocol_->Unknowns, unknownLine(row.texts));
    protocol_->Formulas = formulaLines_;
    protocol_->Derivation = derivation.replace(QLatin1Char(';'), QStringLiteral("\r\n"));
    protocol_->Substitution = memberTexts(working.get()).join(QStringLiteral("\r\n"));

    const engine::Result<CollectionHandle> calculated = engine::calculate(working.get());
    if (!calculated.ok()) return calculated.code;
    for (TaskValueRow &row : results_) {
        const QString result = fromBase(engine::value(calculated.value.get(), toBaseString(row.texts.name)));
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
