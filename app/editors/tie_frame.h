// The tie frame: whether a value is measured, and if so in which quantity
// and which of its measures.  Together the two choices name a stored Tie.
// The variable and constant dialogs host it.
//
// TieChoice is the frame without a screen: the lists it offers, what is
// chosen, and the tie that names.  TTieFrame shows it.
#pragma once

#include <QWidget>
#include <vector>

#include "base.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace tessarin {

class TIDComboBox;

class TieChoice {
  public:
    // Null: not measured, both lists empty.  A tie: measured, the quantities
    // of its quantity's dimension with its quantity chosen, that quantity's
    // measures with its measure chosen.
    void load(Tie *tie);
    // On: every quantity offered, no measure; off: both lists empty.
    void setRated(bool rated);
    // Every quantity of the base offered, none chosen; the measures emptied.
    void useAllQuantities();
    // Offers the measures tied to `quantity`, none chosen.  Null chooses nothing.
    void chooseQuantity(Quantity *quantity);
    void chooseMeasure(Measure *measure);

    bool rated() const { return rated_; }
    // The lists in the base's order.
    const std::vector<Quantity *> &quantities() const { return quantities_; }
    const std::vector<Measure *> &measures() const { return measures_; }
    Quantity *quantity() const { return quantity_; }
    Measure *measure() const { return measure_; }
    // Both lists show a choice.
    bool complete() const { return quantity_ && measure_; }
    // The tie of the chosen quantity and measure when measured and both are
    // chosen; null otherwise, and when the base has no such tie.
    Tie *selectedTie() const;

  private:
    bool rated_ = false;
    std::vector<Quantity *> quantities_;
    std::vector<Measure *> measures_;
    Quantity *quantity_ = nullptr;
    Measure *measure_ = nullptr;
};

class TTieFrame : public QWidget {
    Q_OBJECT
  public:
    explicit TTieFrame(QWidget *parent = nullptr);

    void load(Tie *tie);
    Tie *selectedTie() const { return choice_.selectedTie(); }
    const TieChoice &choice() const { return choice_; }

    // Only another measure of the loaded quantity may be chosen: the check
    // box, the quantity list, its label and the button are disabled.
    void setRestricted(bool restricted);
    // The whole frame is held as loaded (the host decided the unit).
    void setLocked(bool locked);

    void RatedCheckBoxClick();
    void AllQuantitiesButtonClick();
    void QuantitiesIDComboBoxChange();
    void MeasuresIDComboBoxChange();

  signals:
    // The user changed the choice.
    void Changed();

  private:
    // The controls; each carries its name as its object name too.
    QCheckBox *RatedCheckBox;
    QGroupBox *DimensionGroupBox;
    QLabel *QuantitiesLabel, *MeasuresLabel;
    TIDComboBox *QuantitiesIDComboBox, *MeasuresIDComboBox;
    QPushButton *AllQuantitiesButton;

    void showQuantities();
    void showMeasures();
    void showRated();
    void updateEnabling();

    TieChoice choice_;
    bool restricted_ = false;
    bool locked_ = false;
};

}  // namespace tessarin
