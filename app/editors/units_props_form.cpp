#include "editors/units_props_form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base.h"
#include "controls/idcontrols.h"
#include "controls/realedit.h"
#include "dialogs/dialog_kit.h"
#include "dialogs/help_contexts.h"
#include "editors/labeled_edit.h"
#include "platform/platform.h"

namespace tessarin {

namespace {

constexpr int kPrefixColumns = 4;

}  // namespace

TUnitsPropsForm::TUnitsPropsForm(CompositeUnit *unit, const QString &mark, const QString &name,
                                 long double coefficient, QWidget *parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("UnitsPropsForm"));
    setWindowTitle(QStringLiteral("Составная единица"));
    setHelpContext(this, kUnitsDialogContext);
    auto *layout = new QVBoxLayout(this);
    MarkLabeledEdit = addLabeledEdit(layout, QStringLiteral("Обозначение:"),
                                     QStringLiteral("MarkLabeledEdit"), sizeof(Measure::Mark) - 1);
    MarkLabeledEdit->setReadOnly(true);
    NameLabeledEdit = addLabeledEdit(layout, QStringLiteral("Наименование:"),
                                     QStringLiteral("NameLabeledEdit"), sizeof(Measure::Name) - 1);
    NameLabeledEdit->setReadOnly(true);
    auto *coefficientLabel = new QLabel(QStringLiteral("Коэффициент пересчёта:"));
    CoefficientRealEdit = new TRealEdit;
    CoefficientRealEdit->setObjectName(QStringLiteral("CoefficientRealEdit"));
    CoefficientRealEdit->setReadOnly(true);
    CoefficientRealEdit->setValue(1);
    coefficientLabel->setBuddy(CoefficientRealEdit);
    layout->addWidget(coefficientLabel);
    layout->addWidget(CoefficientRealEdit);

    auto *unitsLabel = new QLabel(QStringLiteral("Единицы в составе:"));
    UnitsIDComboBox = new TIDComboBox;
    UnitsIDComboBox->setObjectName(QStringLiteral("UnitsIDComboBox"));
    unitsLabel->setBuddy(UnitsIDComboBox);
    layout->addWidget(unitsLabel);
    layout->addWidget(UnitsIDComboBox);

    PrefixesIDRadioGroup = new TIDRadioGroup;
    PrefixesIDRadioGroup->setObjectName(QStringLiteral("PrefixesIDRadioGroup"));
    PrefixesIDRadioGroup->setTitle(QStringLiteral("Приставки (множители):"));
    PrefixesIDRadioGroup->setColumns(kPrefixColumns);
    PrefixesIDRadioGroup->setItems(prefixItems());
    PrefixesIDRadioGroup->setItemIndex(0);
    layout->addWidget(PrefixesIDRadioGroup);

    const DialogButtons buttons = makeDialogButtons(*this, QStringLiteral("Unit_Edit"));
    layout->addLayout(buttons.row);
    OKButton = buttons.OKButton;
    CancelButton = buttons.CancelButton;
    HelpButton = buttons.HelpButton;
    CancelButton->setText(QStringLiteral("&Отмена"));

    model_.Open(unit, mark, name, coefficient);
    showFields();
    for (const QString &component : model_.units()) UnitsIDComboBox->addItem(component);
    UnitsIDComboBox->setSorted(true);
    UnitsIDComboBox->setCurrentIndex(UnitsIDComboBox->count() > 0 ? 0 : -1);
    UnitsIDComboBoxChange();

    connect(UnitsIDComboBox, &QComboBox::currentIndexChanged, this, &TUnitsPropsForm::UnitsIDComboBoxChange);
    connect(PrefixesIDRadioGroup, &TIDRadioGroup::OnClick, this, &TUnitsPropsForm::PrefixesIDRadioGroupClick);
}

void TUnitsPropsForm::UnitsIDComboBoxChange() {
    model_.selectUnit(UnitsIDComboBox->currentText());
    PrefixesIDRadioGroup->setItemIndex(model_.prefix());
}

void TUnitsPropsForm::PrefixesIDRadioGroupClick() {
    model_.clickPrefix(PrefixesIDRadioGroup->ItemIndex());
    showFields();
}

void TUnitsPropsForm::showFields() {
    MarkLabeledEdit->setText(model_.mark());
    NameLabeledEdit->setText(model_.name());
    const QSignalBlocker quiet(CoefficientRealEdit);
    CoefficientRealEdit->setValue(model_.coefficient());
}

}  // namespace tessarin
