/*
 * The complex dialog's window: a description edit, a two-column formula grid with add, delete and
 * formula-entry buttons, and the common object-dialog layout with the variable frame, picture and
 * button row. Each user action goes to the ComplexProps model first; the grid is then refilled
 * from the model's rows by showRows or patched one cell at a time, and refreshRules copies the
 * model's VarsButtonEnabled and OKEnabled onto the buttons. model_ works on rows_, which wraps
 * *VarsFrame, so each must exist before the next is built.
 */
#include "editors/complex_props_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "controls/idcontrols.h"
#include "dialogs/dialog_kit.h"
#include "editors/labeled_edit.h"
#include "editors/object_dialog_layout.h"
#include "editors/picture_frame.h"
#include "tools/formula_form.h"

namespace tessarin {

namespace {

// Room for the five columns of the variable list.
constexpr int kMinimumWidth = 640;

QToolButton *speedButton(const QString &name, const QString &text, const QString &hint) {
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(hint);
    return button;
}

}  // namespace

TComplexPropsForm::TComplexPropsForm(QWidget *parent)
    : QDialog(parent), VarsFrame(new TVarsFrame), rows_(*VarsFrame), model_(rows_) {
    setObjectName(QStringLiteral("ComplexPropsForm"));
    VarsFrame->setObjectName(QStringLiteral("VarsFrame"));
    setMinimumWidth(kMinimumWidth);
    auto *fields = new QVBoxLayout;
    DescriptionLabeledEdit =
        addLabeledEdit(fields, QStringLiteral("Описание:"), QStringLiteral("DescriptionLabeledEdit"),
                       sizeof(Complex::Name) - 1);
    AddSpeedButton = speedButton(QStringLiteral("AddSpeedButton"), QStringLiteral("+"),
                                 QStringLiteral("Добавить формулу"));
    DeleteSpeedButton = speedButton(QStringLiteral("DeleteSpeedButton"), QStringLiteral("−"),
                                    QStringLiteral("Удалить формулу"));
    FormulaSpeedButton = speedButton(QStringLiteral("FormulaSpeedButton"), QStringLiteral("..."),
                                     QStringLiteral("Ввод формул"));
    auto *formulasRow = new QHBoxLayout;
    formulasRow->addWidget(new QLabel(QStringLiteral("Формулы:")));
    formulasRow->addStretch();
    formulasRow->addWidget(AddSpeedButton);
    formulasRow->addWidget(DeleteSpeedButton);
    formulasRow->addWidget(FormulaSpeedButton);
    fields->addLayout(formulasRow);

    FormulaIDGrid = new TIDGrid;
    FormulaIDGrid->setObjectName(QStringLiteral("FormulaIDGrid"));
    // A new grid already has one string column and one data row, so column 0 exists here; Add
    // makes the formula column 1, matching kDescriptionColumn and kContentColumn.
    FormulaIDGrid->Cols().Items(0).setCaption(QStringLiteral("Описание"));
    FormulaIDGrid->Cols().Items(0).setEdited(true);
    FormulaIDGrid->Cols().Add(QStringLiteral("Формула"), ckString, true);
    // Rows come only from the model, so the grid's starting row is dropped.
    FormulaIDGrid->setRowCount(0);
    FormulaIDGrid->setColumnWidth(ComplexProps::kDescriptionColumn, 160);
    FormulaIDGrid->setColumnWidth(ComplexProps::kContentColumn, 220);
    fields->addWidget(FormulaIDGrid, 1);
    const ObjectDialogParts parts =
        layOutObjectDialog(*this, fields, VarsFrame, QStringLiteral("Complex_Edit"), false);
    VarsButton = parts.VarsButton;
    PictureFrame = parts.PictureFrame;
    OKButton = parts.buttons.OKButton;
    CancelButton = parts.buttons.CancelButton;
    HelpButton = parts.buttons.HelpButton;

    // textChanged fires for programmatic setText as well, which is why Load blocks the edit's
    // signals.
    connect(DescriptionLabeledEdit, &QLineEdit::textChanged, this,
            &TComplexPropsForm::DescriptionLabeledEditChange);
    connect(FormulaIDGrid, &TSpecialGrid::OnSetEditText, this, &TComplexPropsForm::FormulaIDGridSetEditText);
    connect(AddSpeedButton, &QToolButton::clicked, this, &TComplexPropsForm::AddSpeedButtonClick);
    connect(DeleteSpeedButton, &QToolButton::clicked, this, &TComplexPropsForm::DeleteSpeedButtonClick);
    connect(FormulaSpeedButton, &QToolButton::clicked, this, &TComplexPropsForm::FormulaSpeedButtonClick);
    connect(VarsButton, &QPushButton::clicked, this, &TComplexPropsForm::VarsButtonClick);
    // Before any Load the model has no name and no rows: OK is off and the vars button on.
    refreshRules();
}

void TComplexPropsForm::Load(Complex &complex) {
    model_.Load(complex);
    {
        const QSignalBlocker quiet(DescriptionLabeledEdit);
        // With signals blocked, setText does not run DescriptionLabeledEditChange; refreshRules at
        // the end covers the buttons.
        DescriptionLabeledEdit->setText(model_.description());
        // Cursor at 0 shows the start of a long description.
        DescriptionLabeledEdit->setCursorPosition(0);
    }
    showRows();
    PictureFrame->load(complex.Picture);
    refreshRules();
}

void TComplexPropsForm::LoadFormulas(const std::vector<const Formula *> &formulas) {
    model_.LoadFormulas(formulas);
    showRows();
    refreshRules();
}

void TComplexPropsForm::fillVariables(std::vector<Owned<Variable>> records) {
    VarsFrame->fill(std::move(records));
}

const Picture *TComplexPropsForm::picture() const {
    return PictureFrame->picture();
}

void TComplexPropsForm::DescriptionLabeledEditChange(const QString &text) {
    model_.setDescription(text);
    refreshRules();
}

void TComplexPropsForm::FormulaIDGridSetEditText(int column, int row, const QString &text) {
    model_.handOver(column, row, text);
    // A text longer than its field is kept cut.
    const auto &rows = model_.rows();
    if (row >= 0 && row < static_cast<int>(rows.size())) {
        const QString &kept = column == ComplexProps::kContentColumn
                                  ? rows[static_cast<size_t>(row)].content
                                  : rows[static_cast<size_t>(row)].description;
        if (FormulaIDGrid->CellText(column, row) != kept) FormulaIDGrid->setCellText(column, row, kept);
    }
    refreshRules();
}

void TComplexPropsForm::AddSpeedButtonClick() {
    model_.addRow();
    // showRows refills every row; the new empty row is the last.
    showRows();
    FormulaIDGrid->setFocus();
    // Column first, then row, puts the current cell on the new row's description.
    FormulaIDGrid->setCurrentColumn(ComplexProps::kDescriptionColumn);
    FormulaIDGrid->setCurrentRow(FormulaIDGrid->RowCount() - 1);
    // addRow leaves okEnabled_ as it was, so only the vars button changes.
    VarsButton->setEnabled(model_.VarsButtonEnabled());
}

void TComplexPropsForm::DeleteSpeedButtonClick() {
    const int row = FormulaIDGrid->CurrentRow();
    // -1 means the grid has no rows; nothing is deleted.
    if (row < 0) return;
    model_.deleteRow(row);
    // Model and grid drop the same index separately, so the other cells of the grid stay as shown.
    FormulaIDGrid->DeleteRow(row);
    VarsButton->setEnabled(model_.VarsButtonEnabled());
}

void TComplexPropsForm::FormulaSpeedButtonClick() {
    const int row = FormulaIDGrid->CurrentRow();
    if (row < 0) return;
    QString text = FormulaIDGrid->CellText(ComplexProps::kContentColumn, row);
    // When RunFormula returns false the row is left unchanged.
    if (!RunFormula(text, this)) return;
    model_.enterFormula(row, text);
    // The cell shows the model's text, cut to the formula field.
    FormulaIDGrid->setCellText(ComplexProps::kContentColumn, row,
                               model_.rows()[static_cast<size_t>(row)].content);
    VarsButton->setEnabled(model_.VarsButtonEnabled());
}

bool TComplexPropsForm::readyToStore() {
    // A list built just now goes without a check.
    const bool ready = !model_.ListBuilt()
                           ? model_.buildList()
                           : VarsFrame->DimensionsChecked() || VarsFrame->DimensionsButtonClick();
    // buildList may have changed ListBuilt, which the vars button follows.
    refreshRules();
    return ready;
}

void TComplexPropsForm::VarsButtonClick() {
    // On a refused formula the model has shown the message and the button stays enabled.
    model_.buildList();
    refreshRules();
}

void TComplexPropsForm::showRows() {
    const auto &rows = model_.rows();
    // Setting the count first makes every written row exist and drops rows beyond the model's.
    FormulaIDGrid->setRowCount(static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i);
        FormulaIDGrid->setCellText(ComplexProps::kDescriptionColumn, row, rows[i].description);
        FormulaIDGrid->setCellText(ComplexProps::kContentColumn, row, rows[i].content);
    }
}

void TComplexPropsForm::refreshRules() {
    // The vars button is enabled only while the list is stale.
    VarsButton->setEnabled(model_.VarsButtonEnabled());
    OKButton->setEnabled(model_.OKEnabled());
}

}  // namespace tessarin
