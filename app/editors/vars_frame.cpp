#include "editors/vars_frame.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <cstring>

#include "controls/idcontrols.h"
#include "engine/engine.h"

namespace tessarin {

namespace {

const QString kChecked = QStringLiteral("Размерности проверены. Замечаний нет");

// ---- the engine's side of a list: its names, dimensions and check ----

std::vector<QByteArray> namesOf(const std::vector<std::string> &names) {
    std::vector<QByteArray> split;
    for (const std::string &name : names)
        split.emplace_back(name.data(), static_cast<qsizetype>(name.size()));
    return split;
}

Dimension dimensionOf(const DimensionClass *dimension) {
    Dimension d{};
    if (dimension) std::memcpy(d.Exponent, dimension->Exponent, sizeof d.Exponent);
    return d;
}

// A formula or a system, whichever the list was built from.
struct Source {
    Expression expression = nullptr;
    Collection collection = nullptr;

    void setDimension(const QByteArray &name, const Dimension &dimension) const {
        const std::string_view text(name.constData(), static_cast<size_t>(name.size()));
        if (expression) engine::setVariableDimension(expression, text, dimension);
        if (collection) engine::setVariableDimension(collection, text, dimension);
    }
    Dimension dimension(const QByteArray &name) const {
        const std::string_view text(name.constData(), static_cast<size_t>(name.size()));
        if (expression) return engine::variableDimension(expression, text);
        if (collection) return engine::variableDimension(collection, text);
        return {};
    }
    engine::Code check() const {
        if (expression) return engine::checkDimensions(expression);
        if (collection) return engine::checkDimensions(collection);
        return 0;
    }
};

// The analysis keeps what it inferred in every node, operators included, so
// a second check over the same tree would start from the units of the
// first: such a check reads the text afresh.  A text the engine cannot
// write back whole is checked where it stands.
engine::ExpressionHandle freshCopy(Expression expression) {
    const std::string text = engine::text(expression);
    if (text.size() >= SOLVER_TEXT_BUFFER - 1) return nullptr;
    engine::Result<engine::ExpressionHandle> copy = engine::parse(text);
    return copy.ok() ? std::move(copy.value) : nullptr;
}

engine::CollectionHandle freshCopy(Collection collection) {
    engine::CollectionHandle copy = engine::newCollection();
    const int32_t members = engine::size(collection);
    for (int32_t i = 0; i < members; ++i) {
        engine::ExpressionHandle member = freshCopy(engine::member(collection, i));
        if (!member) return nullptr;
        engine::add(copy.get(), std::move(member));
    }
    return copy;
}

// The marks of stored records are what is looked up, so a name longer than
// a mark is looked up as it is stored: cut.
QByteArray markOf(const QByteArray &name) {
    return name.left(static_cast<qsizetype>(sizeof(Variable::Mark) - 1));
}

bool sameText(const char *a, const char *b, size_t size) {
    return strncmp(a, b, size) == 0;
}

}  // namespace

// ---- VariableList ----

void VariableList::build(Expression expression, Formula *source) {
    clear();
    expression_ = expression;
    if (expression) buildRows(namesOf(engine::variables(expression)), source, nullptr, nullptr);
}

void VariableList::build(Collection collection, Complex *source) {
    clear();
    collection_ = collection;
    if (collection) buildRows(namesOf(engine::variables(collection)), nullptr, source, nullptr);
}

void VariableList::rebuildKeeping(Collection collection, Complex *source) {
    std::vector<Row> kept = std::move(rows_);
    rows_.clear();
    clear();
    collection_ = collection;
    if (collection) buildRows(namesOf(engine::variables(collection)), nullptr, source, &kept);
}

void VariableList::buildRows(const std::vector<QByteArray> &names, Formula *formula, Complex *complex,
                             std::vector<Row> *kept) {
    // A check of the previous text says nothing about this one.
    checked_ = false;
    for (const QByteArray &name : names) {
        Row row{name, nullptr};
        const QByteArray mark = markOf(name);
        if (kept) {
            auto same =
                std::find_if(kept->begin(), kept->end(), [&](const Row &r) { return r.name == name; });
            if (same != kept->end()) row.record = std::move(same->record);
        }
        if (!row.record) {
            auto *stored =
                static_cast<Variable *>(FindUniqueObject(okVariable, mark.constData(), complex, formula));
            row.record = stored ? copyOf(*stored) : newRecord<Variable>();
            if (!stored) std::memcpy(row.record->Mark, mark.constData(), static_cast<size_t>(mark.size()));
        }
        tellDimension(row);
        rows_.push_back(std::move(row));
    }
    sortRows();
}

void VariableList::fill(std::vector<Owned<Variable>> records) {
    for (Owned<Variable> &record : records) {
        if (!record) continue;
        const QByteArray mark(record->Mark,
                              static_cast<qsizetype>(strnlen(record->Mark, sizeof record->Mark)));
        auto same =
            std::find_if(rows_.begin(), rows_.end(), [&](const Row &r) { return markOf(r.name) == mark; });
        if (same != rows_.end()) {
            same->record = std::move(record);
            tellDimension(*same);
        } else {
            rows_.push_back(Row{mark, std::move(record)});
            tellDimension(rows_.back());
        }
    }
    sortRows();
}

void VariableList::clear() {
    rows_.clear();
    analysed_ = false;
    expression_ = nullptr;
    collection_ = nullptr;
}

Variable *VariableList::record(int row) const {
    return row >= 0 && row < count() ? rows_[static_cast<size_t>(row)].record.get() : nullptr;
}

std::vector<Variable *> VariableList::records() const {
    std::vector<Variable *> records;
    for (const Row &row : rows_) records.push_back(row.record.get());
    return records;
}

void VariableList::sortRows() {
    // As the grid sorts a text column: by the Windows-1251 codes.
    std::sort(rows_.begin(), rows_.end(), [](const Row &a, const Row &b) {
        return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                            [](char x, char y) { return uint8_t(x) < uint8_t(y); });
    });
}

void VariableList::tellDimension(const Row &row) {
    const Tie *tie = row.record->Tie;
    const DimensionClass *dimension = tie && tie->Quantity ? tie->Quantity->DimensionClass : nullptr;
    Source{expression_, collection_}.setDimension(row.name, dimensionOf(dimension));
}

QString VariableList::constantText(const Variable &record) {
    char mark[sizeof record.Mark + 1] = {};
    std::memcpy(mark, record.Mark, sizeof record.Mark);
    const Constant *constant = findConstant(mark);
    if (!constant) return {};
    const bool same = sameText(constant->Name, record.Description, sizeof constant->Name) &&
                      strnlen(record.Description, sizeof record.Description) < sizeof constant->Name &&
                      constant->Tie == record.Tie;
    return same ? QStringLiteral("да") : QStringLiteral("нет");
}

QStringList VariableList::rowTexts(const Variable &record) {
    const Tie *tie = record.Tie;
    return {fieldText(record.Mark), fieldText(record.Description),
            tie && tie->Quantity ? fieldText(tie->Quantity->Name) : QString(),
            tie && tie->Measure ? fieldText(tie->Measure->Mark) : QString(), constantText(record)};
}

VariableList::Row *VariableList::rowOf(const Variable *record) {
    auto row =
        std::find_if(rows_.begin(), rows_.end(), [&](const Row &r) { return r.record.get() == record; });
    return row == rows_.end() ? nullptr : &*row;
}

bool VariableList::editProperties(Variable *record) {
    Row *row = rowOf(record);
    if (!row) return false;
    // The entry edits the row's record in place.
    Variable *edited = record;
    const bool confirmed = editors().EditVariable(EditMode::Change, edited);
    if (confirmed) tellDimension(*row);
    checked_ = false;
    return confirmed;
}

VariableList::Outcome VariableList::checkDimensions() {
    // The first check reads the hosting dialog's own tree, which no analysis
    // has touched yet; later ones read the text afresh, where every variable
    // starts open and only the described ones need telling.
    engine::ExpressionHandle expression = expression_ && analysed_ ? freshCopy(expression_) : nullptr;
    engine::CollectionHandle collection = collection_ && analysed_ ? freshCopy(collection_) : nullptr;
    const bool fresh = expression || collection;
    const Source source{expression ? expression.get() : expression_,
                        collection ? collection.get() : collection_};
    analysed_ = true;
    for (const Row &row : rows_) {
        const Tie *tie = row.record->Tie;
        if (fresh && !tie) continue;
        source.setDimension(row.name,
                            dimensionOf(tie && tie->Quantity ? tie->Quantity->DimensionClass : nullptr));
    }
    if (const engine::Code code = source.check()) {
        checked_ = false;
        return {MessageKind::Error, QString::fromUtf8(engine::message(code))};
    }
    for (Row &row : rows_) {
        if (row.record->Tie) continue;
        describe(*row.record, source.dimension(row.name));
        tellDimension(row);
    }
    checked_ = true;
    return {MessageKind::Information, kChecked};
}

void VariableList::describe(Variable &record, const Dimension &deduced) {
    if (IsWithoutDimension(&deduced)) return;
    const std::vector<Quantity *> quantities = quantitiesOf(findDimensionClass(deduced));
    Quantity *quantity = quantities.empty() ? nullptr : quantities.front();
    Measure *measure = nullptr;
    if (quantity) {
        const std::vector<Measure *> measures = measuresOf(quantity);
        auto unit =
            std::find_if(measures.begin(), measures.end(), [](Measure *m) { return m->Coefficient == 1.0L; });
        measure = unit != measures.end() ? *unit : measures.empty() ? nullptr : measures.front();
    } else {
        // No quantity has this dimension: the user names one, and a unit of it.
        Owned<DimensionClass> exponents = newRecord<DimensionClass>();
        std::memcpy(exponents->Exponent, deduced.Exponent, sizeof deduced.Exponent);
        auto *added = static_cast<Quantity *>(NewObject(okQuantity));
        added->DimensionClass = exponents.get();
        if (!editors().EditQuantity(EditMode::Add, added)) {
            void *unstored = added;
            DisposeObject(&unstored);
            return;
        }
        // The entry stores the quantity with a stored class of its own.
        if (added->DimensionClass == exponents.get()) added->DimensionClass = findDimensionClass(deduced);
        quantity = added;
        auto *unit = static_cast<Measure *>(NewObject(okMeasure));
        unit->DimensionClass = quantity->DimensionClass;
        if (!editors().EditMeasure(EditMode::Add, quantity, unit)) {
            void *unstored = unit;
            DisposeObject(&unstored);
            return;
        }
        measure = unit;
    }
    if (Tie *tie = findTie(quantity, measure)) record.Tie = tie;
}

// ---- TVarsFrame ----

TVarsFrame::TVarsFrame(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("VarsFrame"));
    VarsLabel = new QLabel(QStringLiteral("Переменные:"));
    VarsLabel->setObjectName(QStringLiteral("VarsLabel"));
    VarPropsButton = new QPushButton(QStringLiteral("Свойства переменной"));
    VarPropsButton->setObjectName(QStringLiteral("VarPropsButton"));
    DimensionsButton = new QPushButton(QStringLiteral("Проверить размерности"));
    DimensionsButton->setObjectName(QStringLiteral("DimensionsButton"));
    VarsIDGrid = new TIDGrid;
    VarsIDGrid->setObjectName(QStringLiteral("VarsIDGrid"));
    TColCollection &cols = VarsIDGrid->Cols();
    cols.Clear();
    const struct {
        const char *caption;
        int width;
    } columns[] = {{"Имя", 60}, {"Описание", 200}, {"Величина", 110}, {"Единица", 70}, {"Константа", 75}};
    for (const auto &column : columns) cols.Add(QString::fromUtf8(column.caption), ckString, false);
    for (int i = 0; i < cols.Count(); ++i) VarsIDGrid->setColumnWidth(i, columns[i].width);
    VarsIDGrid->setRowCount(0);

    connect(VarsIDGrid, &TIDGrid::OnSetID, this,
            [this](int index, void *sender) { VarsIDGridSetID(index, sender); });
    connect(VarsIDGrid, &TSpecialGrid::OnDblClick, this, [this] { VarPropsButtonClick(); });
    connect(VarPropsButton, &QPushButton::clicked, this, [this] { VarPropsButtonClick(); });
    connect(DimensionsButton, &QPushButton::clicked, this, [this] { DimensionsButtonClick(); });

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(VarsLabel, 0, 0);
    layout->setColumnStretch(1, 1);
    layout->addWidget(VarPropsButton, 0, 2);
    layout->addWidget(DimensionsButton, 0, 3);
    layout->addWidget(VarsIDGrid, 1, 0, 1, 4);
    updateButtons();
}

void TVarsFrame::build(Expression expression, Formula *source) {
    list_.build(expression, source);
    showRows();
}

void TVarsFrame::build(Collection collection, Complex *source) {
    list_.build(collection, source);
    showRows();
}

void TVarsFrame::rebuildKeeping(Collection collection, Complex *source) {
    list_.rebuildKeeping(collection, source);
    showRows();
}

void TVarsFrame::fill(std::vector<Owned<Variable>> records) {
    list_.fill(std::move(records));
    showRows();
}

void TVarsFrame::clear() {
    // The rows' records go with the list; the grid lets go of them first.
    VarsIDGrid->setRowCount(0);
    list_.clear();
    updateButtons();
}

void TVarsFrame::VarsIDGridSetID(int Index, void *Sender) {
    const QStringList texts = VariableList::rowTexts(*static_cast<Variable *>(Sender));
    for (int column = 0; column < texts.size(); ++column)
        VarsIDGrid->setCellText(column, Index, texts[column]);
}

void TVarsFrame::VarPropsButtonClick() {
    auto *record = static_cast<Variable *>(VarsIDGrid->SelectedID());
    if (!record) return;
    if (list_.editProperties(record)) {
        VarsIDGrid->setID(VarsIDGrid->CurrentRow(), record);
        VarsIDGrid->viewport()->update();
    }
    updateButtons();
}

bool TVarsFrame::DimensionsButtonClick() {
    const VariableList::Outcome outcome = list_.checkDimensions();
    refillRows();
    platform().message(outcome.kind, outcome.text);
    updateButtons();
    return outcome.ok();
}

void TVarsFrame::showRows() {
    VarsIDGrid->setRowCount(0);
    VarsIDGrid->setRowCount(list_.count());
    for (int row = 0; row < list_.count(); ++row) VarsIDGrid->setID(row, list_.record(row));
    if (list_.count() > 0) VarsIDGrid->setCurrentRow(0);
    updateButtons();
}

void TVarsFrame::refillRows() {
    for (int row = 0; row < VarsIDGrid->RowCount(); ++row) VarsIDGrid->setID(row, VarsIDGrid->ID(row));
    VarsIDGrid->viewport()->update();
}

void TVarsFrame::updateButtons() {
    VarPropsButton->setEnabled(list_.propertiesEnabled());
    DimensionsButton->setEnabled(list_.checkEnabled());
}

}  // namespace tessarin
