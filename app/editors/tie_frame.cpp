#include "editors/tie_frame.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/idcontrols.h"
#include "editors/records.h"

namespace tessarin {

// ---- TieChoice ----

void TieChoice::load(Tie *tie) {
    if (!tie || !tie->Quantity) {
        setRated(false);
        return;
    }
    rated_ = true;
    quantities_ = quantitiesOf(tie->Quantity->DimensionClass);
    quantity_ = tie->Quantity;
    measures_ = measuresOf(quantity_);
    measure_ = tie->Measure;
}

void TieChoice::setRated(bool rated) {
    rated_ = rated;
    if (rated_) {
        useAllQuantities();
        return;
    }
    quantities_.clear();
    measures_.clear();
    quantity_ = nullptr;
    measure_ = nullptr;
}

void TieChoice::useAllQuantities() {
    quantities_ = allQuantities();
    quantity_ = nullptr;
    measures_.clear();
    measure_ = nullptr;
}

void TieChoice::chooseQuantity(Quantity *quantity) {
    quantity_ = quantity;
    measures_ = quantity ? measuresOf(quantity) : std::vector<Measure *>();
    measure_ = nullptr;
}

void TieChoice::chooseMeasure(Measure *measure) {
    measure_ = measure;
}

Tie *TieChoice::selectedTie() const {
    return rated_ ? findTie(quantity_, measure_) : nullptr;
}

// ---- TTieFrame ----

namespace {

// Fills a list the way every list of objects is filled: unsorted while the
// items go in (each gets its text from OnAddID), sorted by text after.
template <class Record>
void fillList(TIDComboBox *list, const std::vector<Record *> &records, Record *chosen) {
    list->clear();
    list->setSorted(false);
    for (Record *record : records) list->AddID(record);
    list->setSorted(true);
    list->setSelectedID(chosen);
}

}  // namespace

TTieFrame::TTieFrame(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TieFrame"));
    RatedCheckBox = new QCheckBox(QStringLiteral("Измеряемая величина"));
    RatedCheckBox->setObjectName(QStringLiteral("RatedCheckBox"));
    DimensionGroupBox = new QGroupBox(QStringLiteral("Размерность"));
    DimensionGroupBox->setObjectName(QStringLiteral("DimensionGroupBox"));
    QuantitiesLabel = new QLabel(QStringLiteral("Величина:"));
    QuantitiesLabel->setObjectName(QStringLiteral("QuantitiesLabel"));
    QuantitiesIDComboBox = new TIDComboBox;
    QuantitiesIDComboBox->setObjectName(QStringLiteral("QuantitiesIDComboBox"));
    MeasuresLabel = new QLabel(QStringLiteral("Единица измерения:"));
    MeasuresLabel->setObjectName(QStringLiteral("MeasuresLabel"));
    MeasuresIDComboBox = new TIDComboBox;
    MeasuresIDComboBox->setObjectName(QStringLiteral("MeasuresIDComboBox"));
    AllQuantitiesButton = new QPushButton(QStringLiteral("&Использовать все величины"));
    AllQuantitiesButton->setObjectName(QStringLiteral("AllQuantitiesButton"));
    QuantitiesLabel->setBuddy(QuantitiesIDComboBox);
    MeasuresLabel->setBuddy(MeasuresIDComboBox);
    for (TIDComboBox *list : {QuantitiesIDComboBox, MeasuresIDComboBox}) {
        list->setMinimumContentsLength(24);
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }

    connect(QuantitiesIDComboBox, &TIDComboBox::OnAddID, this, [this](int index, void *quantity) {
        QuantitiesIDComboBox->setItemText(index, fieldText(static_cast<Quantity *>(quantity)->Name));
    });
    connect(MeasuresIDComboBox, &TIDComboBox::OnAddID, this, [this](int index, void *measure) {
        MeasuresIDComboBox->setItemText(index, fieldText(static_cast<Measure *>(measure)->Name));
    });
    connect(RatedCheckBox, &QCheckBox::clicked, this, [this] { RatedCheckBoxClick(); });
    connect(AllQuantitiesButton, &QPushButton::clicked, this, [this] { AllQuantitiesButtonClick(); });
    connect(QuantitiesIDComboBox, &QComboBox::activated, this, [this] { QuantitiesIDComboBoxChange(); });
    connect(MeasuresIDComboBox, &QComboBox::activated, this, [this] { MeasuresIDComboBoxChange(); });

    auto *grid = new QGridLayout(DimensionGroupBox);
    grid->addWidget(QuantitiesLabel, 0, 0);
    grid->addWidget(QuantitiesIDComboBox, 1, 0);
    grid->addWidget(AllQuantitiesButton, 1, 1);
    grid->addWidget(MeasuresLabel, 2, 0);
    grid->addWidget(MeasuresIDComboBox, 3, 0);
    grid->setColumnStretch(0, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(RatedCheckBox);
    layout->addWidget(DimensionGroupBox);
    updateEnabling();
}

void TTieFrame::load(Tie *tie) {
    choice_.load(tie);
    showRated();
    showQuantities();
    showMeasures();
}

void TTieFrame::setRestricted(bool restricted) {
    restricted_ = restricted;
    updateEnabling();
}

void TTieFrame::setLocked(bool locked) {
    locked_ = locked;
    updateEnabling();
}

void TTieFrame::RatedCheckBoxClick() {
    choice_.setRated(RatedCheckBox->isChecked());
    showRated();
    showQuantities();
    showMeasures();
    emit Changed();
}

void TTieFrame::AllQuantitiesButtonClick() {
    choice_.useAllQuantities();
    showQuantities();
    showMeasures();
    emit Changed();
}

void TTieFrame::QuantitiesIDComboBoxChange() {
    choice_.chooseQuantity(static_cast<Quantity *>(QuantitiesIDComboBox->SelectedID()));
    showMeasures();
    emit Changed();
}

void TTieFrame::MeasuresIDComboBoxChange() {
    choice_.chooseMeasure(static_cast<Measure *>(MeasuresIDComboBox->SelectedID()));
    emit Changed();
}

void TTieFrame::showQuantities() {
    fillList(QuantitiesIDComboBox, choice_.quantities(), choice_.quantity());
}

void TTieFrame::showMeasures() {
    fillList(MeasuresIDComboBox, choice_.measures(), choice_.measure());
}

void TTieFrame::showRated() {
    RatedCheckBox->setChecked(choice_.rated());
    updateEnabling();
}

void TTieFrame::updateEnabling() {
    const bool open = choice_.rated() && !locked_;
    RatedCheckBox->setEnabled(!restricted_ && !locked_);
    DimensionGroupBox->setEnabled(open);
    MeasuresLabel->setEnabled(open);
    MeasuresIDComboBox->setEnabled(open);
    QuantitiesLabel->setEnabled(open && !restricted_);
    QuantitiesIDComboBox->setEnabled(open && !restricted_);
    AllQuantitiesButton->setEnabled(open && !restricted_);
}

}  // namespace tessarin
