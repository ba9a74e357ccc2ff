#include "editors/formula_props_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "dialogs/dialog_kit.h"
#include "editors/labeled_edit.h"
#include "editors/object_dialog_layout.h"
#include "editors/picture_frame.h"
#include "tools/formula_form.h"

namespace tessarin {

namespace {

// Room for the five columns of the variable list.
constexpr int kMinimumWidth = 640;

}  // namespace

TFormulaPropsForm::TFormulaPropsForm(QWidget *parent)
    : QDialog(parent), VarsFrame(new TVarsFrame), rows_(*VarsFrame), model_(rows_) {
    setObjectName(QStringLiteral("FormulaPropsForm"));
    VarsFrame->setObjectName(QStringLiteral("VarsFrame"));
    setMinimumWidth(kMinimumWidth);
    auto *fields = new QVBoxLayout;
    DescriptionLabeledEdit =
        addLabeledEdit(fields, QStringLiteral("Описание:"), QStringLiteral("DescriptionLabeledEdit"),
                       sizeof(Formula::Description) - 1);
    const LabeledEdit content = labeledEdit(QStringLiteral("Формула:"), QStringLiteral("ContentLabeledEdit"),
                                            sizeof(Formula::Content) - 1);
    ContentLabeledEdit = content.edit;
    FormulaSpeedButton = new QToolButton;
    FormulaSpeedButton->setObjectName(QStringLiteral("FormulaSpeedButton"));
    FormulaSpeedButton->setText(QStringLiteral("..."));
    FormulaSpeedButton->setToolTip(QStringLiteral("Ввод формулы"));
    fields->addWidget(content.label);
    auto *contentRow = new QHBoxLayout;
    contentRow->addWidget(ContentLabeledEdit);
    contentRow->addWidget(FormulaSpeedButton);
    fields->addLayout(contentRow);
    const ObjectDialogParts parts =
        layOutObjectDialog(*this, fields, VarsFrame, QStringLiteral("Formula_Edit"), true);
    VarsButton = parts.VarsButton;
    PictureFrame = parts.PictureFrame;
    OKButton = parts.buttons.OKButton;
    CancelButton = parts.buttons.CancelButton;
    HelpButton = parts.buttons.HelpButton;

    connect(DescriptionLabeledEdit, &QLineEdit::textChanged, this,
            &TFormulaPropsForm::DescriptionLabeledEditChange);
    connect(ContentLabeledEdit, &QLineEdit::textChanged, this, &TFormulaPropsForm::ContentLabeledEditChange);
    connect(FormulaSpeedButton, &QToolButton::clicked, this, &TFormulaPropsForm::FormulaSpeedButtonClick);
    connect(VarsButton, &QPushButton::clicked, this, &TFormulaPropsForm::VarsButtonClick);
    refreshRules();
}

void TFormulaPropsForm::Load(Formula &formula) {
    model_.Load(formula);
    {
        const QSignalBlocker quietDescription(DescriptionLabeledEdit), quietContent(ContentLabeledEdit);
        DescriptionLabeledEdit->setText(model_.description());
        DescriptionLabeledEdit->setCursorPosition(0);
        ContentLabeledEdit->setText(model_.content());
    }
    PictureFrame->load(formula.Picture);
    refreshRules();
}

void TFormulaPropsForm::fillVariables(std::vector<Owned<Variable>> records) {
    VarsFrame->fill(std::move(records));
}

const Picture *TFormulaPropsForm::picture() const {
    return PictureFrame->picture();
}

void TFormulaPropsForm::DescriptionLabeledEditChange(const QString &text) {
    model_.setDescription(text);
    refreshRules();
}

void TFormulaPropsForm::ContentLabeledEditChange(const QString &text) {
    model_.setContent(text);
    refreshRules();
}

void TFormulaPropsForm::FormulaSpeedButtonClick() {
    QString text = ContentLabeledEdit->text();
    // The text returned counts as an edit of the formula text.
    if (RunFormula(text, this)) ContentLabeledEdit->setText(text);
}

bool TFormulaPropsForm::readyToStore() {
    // A list built just now goes without a check.
    const bool ready = !model_.ListBuilt()
                           ? model_.buildList()
                           : VarsFrame->DimensionsChecked() || VarsFrame->DimensionsButtonClick();
    refreshRules();
    return ready;
}

void TFormulaPropsForm::VarsButtonClick() {
    model_.buildList();
    refreshRules();
}

void TFormulaPropsForm::refreshRules() {
    VarsButton->setEnabled(model_.VarsButtonEnabled());
    OKButton->setEnabled(model_.OKEnabled());
}

}  // namespace tessarin
