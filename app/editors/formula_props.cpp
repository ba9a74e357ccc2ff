#include "editors/formula_props.h"

#include "main/solver_messages.h"

namespace tessarin {

FormulaProps::FormulaProps(VariableRows &rows) : rows_(rows), working_(newRecord<Formula>()) {}

FormulaProps::~FormulaProps() {
    rows_.clear();
}

void FormulaProps::Load(Formula &formula) {
    *working_ = formula;
    source_ = &formula;
    dropList();
    // A stored text that does not parse is no list: the button stays on
    // and storing builds the list again.
    if (working_->Content[0] != '\0') buildList();
}

QString FormulaProps::description() const {
    return fieldText(working_->Description);
}

QString FormulaProps::content() const {
    return fieldText(working_->Content);
}

void FormulaProps::setDescription(const QString &text) {
    setFieldText(working_->Description, text);
}

void FormulaProps::setContent(const QString &text) {
    const QString before = content();
    setFieldText(working_->Content, text);
    if (content() != before && expression_) dropList();
}

bool FormulaProps::buildList() {
    dropList();
    engine::ExpressionHandle parsed(CreateExpression(working_->Content));
    if (const uint16_t code = SolverLastResult()) {
        ShowSolverError(code);
        return false;
    }
    expression_ = std::move(parsed);
    rows_.build(expression_.get(), source_);
    listBuilt_ = true;
    return true;
}

bool FormulaProps::OKEnabled() const {
    return working_->Description[0] != '\0' && working_->Content[0] != '\0';
}

void FormulaProps::dropList() {
    rows_.clear();
    expression_.reset();
    listBuilt_ = false;
}

}  // namespace tessarin
