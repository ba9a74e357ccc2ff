/*
 * Keeps the complex dialog's state apart from its widgets. Load or LoadFormulas fills the rows;
 * handOver, addRow, deleteRow and enterFormula change them and mark the list stale; buildList
 * parses every row's content into a new engine system and builds the shared VariableRows from it.
 * evaluateOK recomputes okEnabled_ from the working name and the number of rows.
 */
#include "editors/complex_props.h"

#include "main/base_lists.h"
#include "main/solver_messages.h"
#include "platform/text.h"

namespace tessarin {

namespace {

// The fields a row's cells end up in.
constexpr int kDescriptionLength = sizeof(Formula::Description) - 1;
constexpr int kContentLength = sizeof(Formula::Content) - 1;

}  // namespace

ComplexProps::ComplexProps(VariableRows &rows) : list_(rows), working_(newRecord<Complex>()) {}

ComplexProps::~ComplexProps() {
    // The list shows variables of collection_, which is released after this body, so the list is
    // emptied first.
    list_.clear();
}

void ComplexProps::Load(Complex &complex) {
    *working_ = complex;
    source_ = &complex;
    rows_.clear();
    for (void *object : selectChildren(okComplex, &complex, okFormula)) {
        const auto *formula = static_cast<const Formula *>(object);
        rows_.push_back({fieldText(formula->Description), fieldText(formula->Content)});
    }
    list_.clear();
    // Emptying the list before releasing the system keeps the list from outliving it; with
    // collection_ empty the next buildList uses build, so nothing of an earlier complex is carried
    // over.
    collection_.reset();
    listBuilt_ = false;
    // An unnamed (new) complex waits for "Список переменных"; if parsing fails here the list stays
    // unbuilt and the engine's message is shown.
    if (working_->Name[0] != '\0') buildList();
    evaluateOK();
}

void ComplexProps::LoadFormulas(const std::vector<const Formula *> &formulas) {
    rows_.clear();
    for (const Formula *formula : formulas)
        if (formula) rows_.push_back({fieldText(formula->Description), fieldText(formula->Content)});
    markStale();
    // The duplicate's rows are part of its loading: a copy that needs no
    // change (pasted into another group) can be confirmed as it stands.
    evaluateOK();
}

QString ComplexProps::description() const {
    return fieldText(working_->Name);
}

void ComplexProps::setDescription(const QString &text) {
    setFieldText(working_->Name, text);
    evaluateOK();
}

void ComplexProps::handOver(int column, int row, const QString &text) {
    // An out-of-range row changes nothing, but OK is still evaluated.
    if (row >= 0 && row < static_cast<int>(rows_.size())) {
        FormulaRow &cells = rows_[static_cast<size_t>(row)];
        // Only the content column feeds the system, so a description edit leaves the list built.
        // Example: a 300-character formula text is kept as its first 255.
        if (column == kDescriptionColumn) cells.description = text.left(kDescriptionLength);
        if (column == kContentColumn) {
            cells.content = text.left(kContentLength);
            markStale();
        }
    }
    evaluateOK();
}

void ComplexProps::addRow() {
    rows_.push_back({});
    markStale();
}

void ComplexProps::deleteRow(int row) {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    rows_.erase(rows_.begin() + row);
    markStale();
}

void ComplexProps::enterFormula(int row, const QString &text) {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    rows_[static_cast<size_t>(row)].content = text.left(kContentLength);
    markStale();
}

bool ComplexProps::buildList() {
    engine::CollectionHandle system = parseRows();
    // On a refused text the old system, the list and listBuilt_ are left as they were.
    if (!system) return false;
    // The rows described so far keep their descriptions; only then may the
    // system they were dimensioned in go.
    if (collection_)
        list_.rebuildKeeping(system.get(), source_);
    else
        list_.build(system.get(), source_);
    // The previous system is released here, after the list has moved to the new one.
    collection_ = std::move(system);
    listBuilt_ = true;
    return true;
}

engine::CollectionHandle ComplexProps::parseRows() {
    std::vector<std::string> texts;
    // Every row goes in row order, empty ones included, through toBase and then as UTF-8.
    for (const FormulaRow &row : rows_) texts.push_back(toBase(row.content).toStdString());
    engine::Result<engine::CollectionHandle> system = engine::parseCollection(texts);
    if (!system.ok()) {
        ShowSolverError(system.code);
        return nullptr;
    }
    return std::move(system.value);
}

void ComplexProps::evaluateOK() {
    // Whether the list is stale does not matter here; OK needs only a name and at least one row.
    okEnabled_ = working_->Name[0] != '\0' && !rows_.empty();
}

}  // namespace tessarin
