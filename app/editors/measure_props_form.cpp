#include "editors/measure_props_form.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidgetItem>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/idcontrols.h"
#include "controls/realedit.h"
#include "dialogs/dialog_kit.h"
#include "dialogs/help_contexts.h"
#include "editors/editors.h"
#include "editors/labeled_edit.h"
#include "editors/units_props_form.h"
#include "platform/platform.h"
#include "platform/text.h"

namespace tessarin {

namespace {

// Room for a composite name such as "Килограмм-квадратный метр на секунду в квадрате".
constexpr int kMinimumWidth = 380;

}  // namespace

TMeasurePropsForm::TMeasurePropsForm(QWidget *parent)
    : QDialog(parent),
      model_([](Quantity *&quantity) { return editors().EditQuantity(EditMode::Add, quantity); }) {
    setObjectName(QStringLiteral("MeasurePropsForm"));
    setHelpContext(this, kMeasureDialogContext);
    setMinimumWidth(kMinimumWidth);
    auto *layout = new QVBoxLayout(this);
    MarkLabeledEdit = addLabeledEdit(layout, QStringLiteral("Обозначение:"),
                                     QStringLiteral("MarkLabeledEdit"), sizeof(Measure::Mark) - 1);
    NameLabeledEdit = addLabeledEdit(layout, QStringLiteral("Наименование:"),
                                     QStringLiteral("NameLabeledEdit"), sizeof(Measure::Name) - 1);
    auto *coefficientLabel = new QLabel(QStringLiteral("Коэффициент пересчёта:"));
    CoefficientRealEdit = new TRealEdit;
    CoefficientRealEdit->setObjectName(QStringLiteral("CoefficientRealEdit"));
    CoefficientRealEdit->setValue(1);
    coefficientLabel->setBuddy(CoefficientRealEdit);
    layout->addWidget(coefficientLabel);
    layout->addWidget(CoefficientRealEdit);

    CompoundCheckBox = new QCheckBox(QStringLiteral("С&оставная единица"));
    CompoundCheckBox->setObjectName(QStringLiteral("CompoundCheckBox"));
    CompoundButton = new QPushButton(QStringLiteral("С&войства..."));
    CompoundButton->setObjectName(QStringLiteral("CompoundButton"));
    auto *compound = new QHBoxLayout;
    compound->addWidget(CompoundCheckBox);
    compound->addStretch();
    compound->addWidget(CompoundButton);
    layout->addLayout(compound);

    QuantitiesLabel = new QLabel(QStringLiteral("Применяется в величинах:"));
    QuantitiesIDCheckListBox = new TIDCheckListBox;
    QuantitiesIDCheckListBox->setObjectName(QStringLiteral("QuantitiesIDCheckListBox"));
    QuantitiesIDCheckListBox->setSorted(true);
    QuantitiesLabel->setBuddy(QuantitiesIDCheckListBox);
    layout->addWidget(QuantitiesLabel);
    layout->addWidget(QuantitiesIDCheckListBox);

    const DialogButtons buttons = makeDialogButtons(*this, QStringLiteral("Measure_Edit"));
    layout->addLayout(buttons.row);
    OKButton = buttons.OKButton;
    CancelButton = buttons.CancelButton;
    HelpButton = buttons.HelpButton;
    CancelButton->setText(QStringLiteral("&Отмена"));

    connect(MarkLabeledEdit, &QLineEdit::textChanged, this, &TMeasurePropsForm::MarkLabeledEditChange);
    connect(NameLabeledEdit, &QLineEdit::textChanged, this, &TMeasurePropsForm::NameLabeledEditChange);
    connect(CoefficientRealEdit, &TRealEdit::OnChange, this, &TMeasurePropsForm::CoefficientRealEditChange);
    connect(CompoundCheckBox, &QCheckBox::clicked, this, &TMeasurePropsForm::CompoundCheckBoxClick);
    connect(CompoundButton, &QPushButton::clicked, this, &TMeasurePropsForm::CompoundButtonClick);
    connect(QuantitiesIDCheckListBox, &TIDCheckListBox::OnAddID, this,
            &TMeasurePropsForm::QuantitiesIDCheckListBoxAddID);
    connect(QuantitiesIDCheckListBox, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        QuantitiesIDCheckListBoxClickCheck(QuantitiesIDCheckListBox->row(item));
    });
    refreshRules();
}

void TMeasurePropsForm::Load(const Measure &measure) {
    model_.Load(measure);
    showFields();
    showQuantities();
    refreshRules();
}

void TMeasurePropsForm::LoadQuantity(Quantity *quantity) {
    model_.LoadQuantity(quantity);
    showQuantities();
}

void TMeasurePropsForm::LoadForAdd(Quantity *quantity) {
    model_.LoadForAdd(quantity);
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                   ~(Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint | Qt::WindowContextHelpButtonHint));
    showQuantities();
    refreshRules();
}

void TMeasurePropsForm::reject() {
    if (model_.CancelEnabled()) QDialog::reject();
}

void TMeasurePropsForm::MarkLabeledEditChange(const QString &text) {
    model_.setMark(text);
    refreshRules();
}

void TMeasurePropsForm::NameLabeledEditChange(const QString &text) {
    model_.setName(text);
    refreshRules();
}

void TMeasurePropsForm::CoefficientRealEditChange() {
    model_.setCoefficient(CoefficientRealEdit->Value());
    refreshRules();
}

void TMeasurePropsForm::CompoundCheckBoxClick(bool checked) {
    model_.setCompound(checked);
    showFields();
    showQuantities();
    refreshRules();
}

void TMeasurePropsForm::CompoundButtonClick() {
    if (!model_.composite()) return;
    TUnitsPropsForm units(model_.composite(), model_.mark(), model_.name(), model_.coefficient(), this);
    if (platform().runModal(units) != QDialog::Accepted) return;
    model_.takeComposite(units.model().mark(), units.model().name(), units.model().coefficient());
    showFields();
    refreshRules();
}

void TMeasurePropsForm::QuantitiesIDCheckListBoxClickCheck(int index) {
    if (filling_) return;
    auto *quantity = static_cast<Quantity *>(QuantitiesIDCheckListBox->ID(index));
    if (!quantity) return;
    model_.setChecked(quantity, QuantitiesIDCheckListBox->Checked(index));
    refreshRules();
}

void TMeasurePropsForm::QuantitiesIDCheckListBoxAddID(int index, void *quantity) {
    const auto *record = static_cast<const Quantity *>(quantity);
    QuantitiesIDCheckListBox->item(index)->setText(fromBase(record->Name, sizeof record->Name));
}

// The fields as the model holds them; the edits' own change handling is
// not run, so the model keeps the exact coefficient.
void TMeasurePropsForm::showFields() {
    const QSignalBlocker quietMark(MarkLabeledEdit), quietName(NameLabeledEdit),
        quietValue(CoefficientRealEdit);
    if (MarkLabeledEdit->text() != model_.mark()) MarkLabeledEdit->setText(model_.mark());
    if (NameLabeledEdit->text() != model_.name()) {
        // A long composite name reads from its beginning.
        NameLabeledEdit->setText(model_.name());
        NameLabeledEdit->setCursorPosition(0);
    }
    if (CoefficientRealEdit->Value() != model_.coefficient())
        CoefficientRealEdit->setValue(model_.coefficient());
}

// The list follows the model: refilled when the model refilled it, and the
// marks set afresh.
void TMeasurePropsForm::showQuantities() {
    // Marks set here are not the user's clicks.
    filling_ = true;
    if (shownGeneration_ != model_.quantitiesGeneration()) {
        shownGeneration_ = model_.quantitiesGeneration();
        QuantitiesIDCheckListBox->clear();
        QuantitiesIDCheckListBox->setSorted(false);
        for (const MeasureProps::QuantityItem &item : model_.quantities())
            QuantitiesIDCheckListBox->AddID(item.quantity);
        QuantitiesIDCheckListBox->setSorted(true);
    }
    for (const MeasureProps::QuantityItem &item : model_.quantities())
        QuantitiesIDCheckListBox->CheckID(item.quantity, item.checked);
    filling_ = false;
}

void TMeasurePropsForm::refreshRules() {
    CompoundCheckBox->setChecked(model_.compound());
    CompoundCheckBox->setEnabled(model_.CompoundEnabled());
    CompoundButton->setEnabled(model_.PropertiesEnabled());
    QuantitiesLabel->setEnabled(model_.QuantitiesEnabled());
    QuantitiesIDCheckListBox->setEnabled(model_.QuantitiesEnabled());
    OKButton->setEnabled(model_.OKEnabled());
    CancelButton->setEnabled(model_.CancelEnabled());
}

}  // namespace tessarin
